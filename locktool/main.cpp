// The KEB lock tool program: starts the backend (no sound) and runs the tool.
#include <cstdio>
#include <string>

#include "locktool.h"
#include "platform/core.h"

int main(int argc, char** argv) {
    const std::string failure = plat::initbackend(argc, argv, false);
    if (!failure.empty()) {
        std::fprintf(stderr, "keblocker: %s\n", failure.c_str());
        return keblocker::EXIT_NODISPLAY;
    }
    return keblocker::lockmain();
}
