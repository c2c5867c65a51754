/*
 * Forks a child that binds a datagram socket under its own process id and appends every message it
 * can decode to the log file. The file is the only way back: the parent reads it anew on each
 * query. The constructor returns once the socket exists or the wait runs out, and the destructor
 * kills the child and clears up after it.
 */
#include "tests/support/FakeProgram.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/Paths.h"
#include "platform/ProgramMessages.h"

namespace velquor::test {

FakeProgram::FakeProgram(std::filesystem::path log) : log_(std::move(log)) {
    // Empties a log left from before and makes sure the file exists ahead of the first message.
    std::ofstream(log_).flush();
    const std::filesystem::path folder = RuntimeFolder();
    pid_ = ::fork();
    if (pid_ == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder / ("msg-" + std::to_string(::getpid()))).string();
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // _exit skips the exit handlers and stream buffers that the child inherited from the test
        // process.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
        for (;;) {
            unsigned char data[64];
            const ssize_t got = ::recv(fd, data, sizeof data, 0);
            // A failed receive counts as zero bytes, so it is dropped like any datagram that does
            // not decode.
            const auto m = DecodeProgramMessage(data, got > 0 ? static_cast<std::size_t>(got) : 0);
            if (!m) continue;
            // The stream is a temporary, closed at the end of the statement, so each line reaches
            // the file at once and survives the SIGKILL.
            std::ofstream(log_, std::ios::app) << m->wParam << ' ' << m->lParam << '\n';
        }
    }
    const auto socket = ProgramSocketPath(pid_);
    // At most 500 waits of 2 ms, about a second; without them an early datagram could find no
    // socket.
    for (int i = 0; i < 500 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

FakeProgram::~FakeProgram() {
    // After a failed fork the id is -1, and kill(-1) would signal every process the user may
    // signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // A killed child cannot remove its own socket file.
    std::filesystem::remove(ProgramSocketPath(pid_));
}

std::vector<std::pair<long long, long long>> FakeProgram::received() const {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::vector<std::pair<long long, long long>> out;
    std::ifstream in(log_);
    long long w = 0, l = 0;
    while (in >> w >> l) out.emplace_back(w, l);
    return out;
}

std::vector<std::pair<long long, long long>> FakeProgram::receivedAtLeast(std::size_t count) const {
    auto out = received();
    for (int i = 0; i < 100 && out.size() < count; ++i) out = received();
    return out;
}

}  // namespace velquor::test
