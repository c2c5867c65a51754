/*
 * Forks children that run a function and report its result as their exit code, and lets a child
 * give up root.
 */
#include "ProcessHelpers.h"

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

namespace velquor::test {

pid_t StartChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = body();
        } catch (...) {
            rc = 99;
        }
        // Skips the exit handlers and static destructors inherited from the parent.
        _exit(rc);
    }
    return pid;
}

int WaitChild(pid_t pid) {
    if (pid < 0) return -1;
    int status = 0;
    // A signal may interrupt the wait; only other errors end it.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunInChild(const std::function<int()>& body) { return WaitChild(StartChild(body)); }

bool RunningAsRoot() { return geteuid() == 0; }

bool DropRootInChild() {
    if (geteuid() != 0) return true;
    // Group first: after setuid the process may no longer change it.
    return setgid(NobodyId) == 0 && setuid(NobodyId) == 0;
}

}  // namespace velquor::test
