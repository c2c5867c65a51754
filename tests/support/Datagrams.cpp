/*
 * Builds protocol messages as bytes and sends raw bytes to a Unix datagram socket. The two are
 * separate, so a test can alter or shorten a message before sending it.
 */
#include "tests/support/Datagrams.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/ProgramMessages.h"

namespace velquor::test {

bool SendDatagram(const std::filesystem::path& path, const std::string& bytes, std::optional<uid_t> asUid) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the field, which was zeroed above, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    iovec io{const_cast<char*>(bytes.data()), bytes.size()};
    msghdr msg{};
    msg.msg_name = &address;
    msg.msg_namelen = sizeof address;
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    // Aligned because CMSG_FIRSTHDR reads the buffer as a cmsghdr.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
    if (asUid) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_CREDENTIALS;
        c->cmsg_len = CMSG_LEN(sizeof(ucred));
        // The process id stays the sender's own; the one number serves as both user and group id.
        const ucred cred{::getpid(), *asUid, *asUid};
        std::memcpy(CMSG_DATA(c), &cred, sizeof cred);
    }
    // With MSG_DONTWAIT a full receive queue makes the send fail instead of blocking the test.
    const ssize_t sent = ::sendmsg(fd, &msg, MSG_DONTWAIT);
    ::close(fd);
    return sent == static_cast<ssize_t>(bytes.size());
}

std::string MessageBytes(unsigned message, long long wParam, long long lParam) {
    unsigned char bytes[ProgramMessageSize];
    EncodeProgramMessage({message, wParam, lParam}, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace velquor::test
