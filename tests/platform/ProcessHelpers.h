#pragma once
// Child processes for the tests that need a second program (locks, shared files).

#include <functional>

#include <sys/types.h>

namespace velquor::test {

// Runs body in a forked child and waits for it; returns the child's exit code
// (body's result), or -1 when the child died of a signal. Exceptions give 99.
int RunInChild(const std::function<int()>& body);

// Starts body in a forked child without waiting; the child exits with body's result.
pid_t StartChild(const std::function<int()>& body);
// Waits for a child of StartChild; its exit code or -1.
int WaitChild(pid_t pid);

// The user id of "nobody" (65534): root ignores file permissions, so the
// permission tests drop to this user in a child when they run as root.
constexpr uid_t NobodyId = 65534;
bool RunningAsRoot();
// In a child: drops to NobodyId when root; false when that fails.
bool DropRootInChild();

}  // namespace velquor::test
