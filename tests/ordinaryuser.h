// Runs a piece of a test as a user who is not root. Root may write every
// file whatever its permissions, so a test of what an ordinary user may not
// do runs that part as user nobody, in a child process, when the tests run as
// root (as they do in CI); otherwise the test's own user is ordinary already.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testuser {

struct ids {
    uid_t uid;
    gid_t gid;
};

// User nobody and its group.
inline ids nobody() {
    const passwd* pw = getpwnam("nobody");
    return pw ? ids{pw->pw_uid, pw->pw_gid} : ids{65534, 65534};
}

// Gives the file to nobody when this process is root, so that as nobody
// the test acts on a file of its own; elsewhere the file is ours already.
inline bool givetoordinaryuser(const char* path) {
    if (geteuid() != 0) return true;
    const ids n = nobody();
    return chown(path, n.uid, n.gid) == 0;
}

// The body's result (0 to 125), run as nobody in a child process when this
// process is root, else right here; 126 when the child could not become
// nobody, 127 when it did not end by itself.
inline int asordinaryuser(const std::function<int()>& body) {
    if (geteuid() != 0) return body();
    const pid_t child = fork();
    if (child < 0) return 126;
    if (child == 0) {
        const ids n = nobody();
        if (setgroups(0, nullptr) != 0 || setgid(n.gid) != 0 || setuid(n.uid) != 0) _exit(126);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 127;
    return WEXITSTATUS(status);
}

}  // namespace testuser
