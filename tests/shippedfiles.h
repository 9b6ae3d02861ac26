// The shipped run-time files (data, levels, language and settings files) for a
// test's own run folder. They come from the source tree's runtime/, not from
// the copies beside the programs: a player may have changed those (a level
// file saved under its own name, settings edited by hand), and a build keeps
// the player's changes.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// Copies them into folder; empty on success, else what could not be copied.
inline std::string copyshippedfiles(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(VB_SOURCE_DIR) / "runtime";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(shipped, error)) {
        fs::copy(entry.path(), fs::path(folder) / entry.path().filename(), fs::copy_options::recursive, error);
        if (error) return "cannot copy " + entry.path().string() + ": " + error.message();
    }
    if (error) return "cannot read " + shipped.string() + ": " + error.message();
    return "";
}
