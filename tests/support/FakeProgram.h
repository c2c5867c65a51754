#pragma once
// A stand-in for the other program (Velquor or Telvoke): a child process that listens on its own
// message socket and writes "wParam lParam" of every datagram, one a line,
// to a file. No Qt in the child.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

namespace velquor::test {

class FakeProgram {
public:
    explicit FakeProgram(std::filesystem::path log);
    ~FakeProgram();  // ends the child
    pid_t id() const { return pid_; }
    // (wParam, lParam) of every datagram received so far, after a short wait for stragglers.
    std::vector<std::pair<long long, long long>> received() const;
    // The same, once at least count have arrived or after about three seconds.
    std::vector<std::pair<long long, long long>> receivedAtLeast(std::size_t count) const;

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
};

}  // namespace velquor::test
