// Program identity: application title, the program file's path and folder,
// and the hot-key label both backends show in their menus.

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/gui.h"

namespace plat {

namespace {

// pathknown separates "not looked up yet" from an empty path: once set, even a failed lookup's ""
// is kept and never retried.
struct programstate {
    std::string title;
    std::string path;
    bool pathknown = false;
};

// Created on first use and shared by every function below; setprogrampath before the first
// programospath call wins over the system lookup.
programstate& prog() {
    static programstate s;
    return s;
}

// readlink neither ends the text with a zero nor reports a cut, so a result that fills the whole
// buffer may be cut off. The buffer then doubles (4096 up to 131072 over six tries); an error or a
// path still too long gives "".
std::string readexelink() {
    std::vector<char> buf(4096);
    for (int attempt = 0; attempt < 6; ++attempt) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return "";
        if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<std::size_t>(n));
        buf.resize(buf.size() * 2);
    }
    return "";
}

}  // namespace

void setapptitle(const std::string& title) { prog().title = title; }

const std::string& apptitle() { return prog().title; }

void setprogrampath(const std::string& ospath) {
    prog().path = ospath;
    prog().pathknown = true;
}

const std::string& programospath() {
    auto& p = prog();
    if (!p.pathknown) {
        p.path = readexelink();
        p.pathknown = true;
    }
    return p.path;
}

bool enterprogramdirectory() {
    const std::string& path = programospath();
    // Everything before the last slash is the folder: "/a/b/prog" enters "/a/b", "/prog" enters
    // "/". A path with no slash, including "", fails without changing the directory.
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return false;
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    return chdir(folder.c_str()) == 0;
}

std::string hotkeylabel(int key, int mods) {
    std::string label;
    if (mods & MOD_SHIFT) label += "Shift+";
    if (mods & MOD_CTRL) label += "Ctrl+";
    if (mods & MOD_ALT) label += "Alt+";
    // Modifiers always come in the order Shift, Ctrl, Alt. Keys 112..123 become F1..F12 (112 - 111
    // = 1), so Ctrl with 'S' gives "Ctrl+S". Any other key adds nothing, which leaves only the
    // prefix such as "Ctrl+".
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        label += static_cast<char>(key);
    } else if (key >= 112 && key <= 123) {
        label += "F" + std::to_string(key - 111);
    } else if (key == 27) {
        label += "Esc";
    }
    return label;
}

}  // namespace plat
