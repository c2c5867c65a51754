/*
 * Carries small fixed-size messages between programs of one user over Unix datagram sockets named
 * by process id. A sender encodes a message and sends it to the socket path derived from the
 * receiver's id. The receiver binds its own path, and its socket notifier or its owner calls
 * ReadPending, which checks each datagram's credentials, size and content and posts what passes to
 * a window of its process. Both sides derive the path with the same function, so they meet only
 * when they resolve the same runtime folder.
 */
#include "platform/ProgramMessages.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/Paths.h"
#include "platform/WindowMessages.h"

namespace velquor {

namespace {

constexpr const char* SocketPrefix = "msg-";

void PutLittleEndian(unsigned char* at, std::uint64_t v, int bytes) {
    // The lowest byte goes first, whatever the machine's byte order: 0x0430 in 4 bytes becomes 30
    // 04 00 00.
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint64_t GetLittleEndian(const unsigned char* at, int bytes) {
    std::uint64_t v = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: 30 04 00 00
    // gives 0, 0, 0x04, then 0x0430.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}

// False when the path does not fit a socket address.
bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // An equal length is refused as well, because the terminating zero needs the last byte of
    // sun_path.
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Sockets of processes that died without removing theirs (a crash, a kill).
void ClearStaleSockets(const std::filesystem::path& folder) {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(SocketPrefix, 0) != 0 || !entry.is_socket(ec)) continue;
        char* end = nullptr;
        const long long pid = std::strtoll(name.c_str() + std::strlen(SocketPrefix), &end, 10);
        // The rest of the name must be a positive number: "msg-12x" stops at the x and "msg-"
        // gives 0, so both are left alone.
        if (*end != '\0' || pid <= 0) continue;
        // Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH proves
        // that it is gone; another error, such as EPERM, keeps the file.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), ec);
    }
}

// A bound datagram socket at path that receives its senders' credentials, or
// -1 with the failing step in failure.
int BindReceivingSocket(const std::filesystem::path& path, std::string& failure) {
    sockaddr_un address{};
    if (!FillAddress(path, address)) {
        failure = "the path is too long";
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        failure = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    // Names the first step that failed. Once it is set the later steps are skipped, and the
    // descriptor is closed at the end.
    const char* step = nullptr;
    // SO_PASSCRED before bind: then every datagram carries its sender's credentials.
    if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) step = "SO_PASSCRED";
    // bind fails with EADDRINUSE when the path exists, even if no process holds that socket any
    // more. ClearStaleSockets keeps this file, since the id in its name is alive again: it is
    // ours.
    if (!step) ::unlink(path.c_str());  // a socket of an earlier process with this id
    if (!step && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) step = "bind";
    if (!step && ::chmod(path.c_str(), 0600) != 0) {
        step = "chmod";
        ::unlink(path.c_str());
    }
    if (!step) return fd;
    failure = std::string(step) + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
}

}  // namespace

void EncodeProgramMessage(const ProgramMessage& m, unsigned char (&out)[ProgramMessageSize]) {
    PutLittleEndian(out, m.message, 4);
    // The fields lie at offsets 0, 4 and 12 without padding, 4 + 8 + 8 = 20 bytes. A negative
    // parameter travels as its two's complement bits, so -1 is eight bytes of ff and decodes to -1
    // again.
    PutLittleEndian(out + 4, static_cast<std::uint64_t>(m.wParam), 8);
    PutLittleEndian(out + 12, static_cast<std::uint64_t>(m.lParam), 8);
}

std::optional<ProgramMessage> DecodeProgramMessage(const void* data, std::size_t size) {
    if (size != ProgramMessageSize) return std::nullopt;
    const auto* b = static_cast<const unsigned char*>(data);
    ProgramMessage m;
    m.message = static_cast<std::uint32_t>(GetLittleEndian(b, 4));
    m.wParam = static_cast<std::int64_t>(GetLittleEndian(b + 4, 8));
    m.lParam = static_cast<std::int64_t>(GetLittleEndian(b + 12, 8));
    return m;
}

std::filesystem::path ProgramSocketPath(ProgramId id) {
    return RuntimeFolder() / (SocketPrefix + std::to_string(id));
}

bool PostProgramMessage(ProgramId program, std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    // Only a process id: never a path or a name from the settings.
    if (program <= 0 || program > 0x7fffffff) return false;
    sockaddr_un address{};
    if (!FillAddress(ProgramSocketPath(program), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    unsigned char bytes[ProgramMessageSize];
    EncodeProgramMessage({message, wParam, lParam}, bytes);
    // MSG_DONTWAIT makes a full queue fail at once instead of blocking the caller, which may be
    // the GUI thread.
    const ssize_t sent = ::sendto(fd, bytes, sizeof bytes, MSG_DONTWAIT | MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    return sent == static_cast<ssize_t>(sizeof bytes);
}

bool ProgramListening(ProgramId program) {
    if (program <= 0 || program > 0x7fffffff) return false;
    sockaddr_un address{};
    try {
        if (!FillAddress(ProgramSocketPath(program), address)) return false;
    } catch (const std::exception&) {
        return true;  // the runtime folder cannot be read just now
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    // ECONNREFUSED means a socket file that no process holds, ENOENT no file at all. Other errors
    // leave the question open and count as listening.
    return connected || (error != ECONNREFUSED && error != ENOENT);
}

bool IsRemoteCommand(const ProgramMessage& m) {
    // The range test relies on the three command codes being consecutive, 10 to 12. A new command
    // outside that range would be refused until this test is changed.
    return m.wParam == RemoteCommandMessage && m.lParam >= StartSyncRecPlay && m.lParam <= SaveImpulseWav;
}

bool IsFinishedNotice(const ProgramMessage& m) {
    return m.wParam == MeasurementFinishedMessage && m.lParam == MeasurementFinishedCode;
}

bool IsCycleNotice(const ProgramMessage& m) {
    // Covers 128, 129 and 130, which must stay consecutive; the save answers 131 and 132 lie just
    // outside.
    return m.wParam == MeasurementFinishedMessage && m.lParam >= MeasurementFinishedCode &&
           m.lParam <= MeasurementStoppedCode;
}

bool IsRemoteNotice(const ProgramMessage& m) {
    return IsCycleNotice(m) ||
           (m.wParam == MeasurementFinishedMessage && (m.lParam == ImpulseSavedCode || m.lParam == ImpulseNotSavedCode));
}

std::string RefusalReason(const void* data, std::size_t size, std::optional<uid_t> senderUid, uid_t ownUid,
                          const ProgramMessageFilter& accept) {
    // The sender is judged before the content, so a datagram from another user is neither decoded
    // nor shown to the filter.
    if (!senderUid) return "no sender credentials";
    if (*senderUid != ownUid) return "sender uid " + std::to_string(*senderUid) + " is not this user's";
    const auto m = DecodeProgramMessage(data, size);
    if (!m) return "wrong size (" + std::to_string(size) + " bytes)";
    // An empty filter refuses every message; calling it would throw.
    if (!accept || !accept(*m))
        return "message " + std::to_string(m->message) + " wParam " + std::to_string(m->wParam) + " lParam " +
               std::to_string(m->lParam) + " is not accepted";
    return {};
}

ProgramMessageReceiver::ProgramMessageReceiver(std::string programName, WindowHandle target,
                                               ProgramMessageFilter accept)
    : programName_(std::move(programName)), target_(target), accept_(std::move(accept)) {
    // An unusable runtime folder must not stop the program: the error is printed, fd_ stays -1 and
    // listening() tells the owner.
    try {
        const std::filesystem::path folder = RuntimeFolder();
        ClearStaleSockets(folder);
        path_ = ProgramSocketPath(::getpid());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: no message socket: %s\n", programName_.c_str(), e.what());
        return;
    }
    std::string failure;
    fd_ = BindReceivingSocket(path_, failure);
    if (fd_ < 0) {
        std::fprintf(stderr, "%s: no message socket at %s: %s\n", programName_.c_str(), path_.c_str(),
                     failure.c_str());
        return;
    }
    // Without an event loop the owner calls ReadPending itself.
    if (!QCoreApplication::instance()) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadPending(); });
}

ProgramMessageReceiver::~ProgramMessageReceiver() {
    // The notifier goes first, because it must not watch a descriptor that is already closed. The
    // socket file is removed only if this object bound it.
    notifier_.reset();
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
}

void ProgramMessageReceiver::ReadPending() {
    if (fd_ < 0) return;
    // Drains the queue until recvmsg finds nothing, so one activation may handle several
    // datagrams. A refused one is skipped and does not hold up those behind it.
    for (;;) {
        // One byte more than a message, so that a longer datagram shows as wrong in size.
        unsigned char data[ProgramMessageSize + 1];
        iovec io{data, sizeof data};
        // Room for one credentials record, aligned as a cmsghdr because the CMSG macros read it as
        // one.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(fd_, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (got < 0) {
            if (errno == EINTR) continue;
            return;  // EAGAIN: nothing more waiting
        }
        std::optional<uid_t> uid;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
                c->cmsg_len == CMSG_LEN(sizeof(ucred))) {
                ucred cred{};
                // Copied out, because the payload of a control message need not be aligned for a
                // ucred.
                std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
                uid = cred.uid;
            }
        }
        // A datagram of 20 bytes gives 20 and passes; one of 21 or more gives 21 and is refused.
        // An empty datagram gives 0 and is refused for its size, not taken as the end of the
        // stream.
        const std::size_t size = (msg.msg_flags & MSG_TRUNC) ? sizeof data : static_cast<std::size_t>(got);
        const std::string reason = RefusalReason(data, size, uid, ::getuid(), accept_);
        if (!reason.empty()) {
            refuse(reason);
            continue;
        }
        // The dereference is sound because an empty reason means that the same bytes have already
        // been decoded.
        const ProgramMessage m = *DecodeProgramMessage(data, size);
        // wParam serves as both the window message number and its first parameter; the datagram's
        // own message field is not passed on.
        if (!PostMessage(target_, static_cast<unsigned>(m.wParam), static_cast<std::intptr_t>(m.wParam),
                         static_cast<std::intptr_t>(m.lParam)))
            refuse("its window is gone");
    }
}

void ProgramMessageReceiver::refuse(const std::string& reason) const {
    std::fprintf(stderr, "%s: refused a message from another program: %s\n", programName_.c_str(), reason.c_str());
}

}  // namespace velquor
