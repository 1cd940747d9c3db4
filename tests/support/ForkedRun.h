#pragma once
// Runs test code in a child process: for code that must end the way a crash or a killed app
// ends (no clean-up of its own), or that must run as another user.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace zef::test {

// Runs `body` in a forked child, which then ends with _exit(0) unless `body` ended it first;
// gives how it ended (waitpid status).
inline int RunForked(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// In a forked child: when running as root, which may write anything, becomes nobody, so a
// read-only file or folder is read-only. False when that failed.
inline bool DropRootForReadOnlyFiles() {
    constexpr uid_t kNobody = 65534;
    return geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

}  // namespace zef::test
