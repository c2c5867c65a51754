// Messages between programs: the datagram layout, the socket and its checks.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/ProgramMessages.h"
#include "platform/WindowMessages.h"
#include "tests/platform/ProcessHelpers.h"
#include "tests/support/Datagrams.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {
namespace {

// Keeps what the window is handed, in order of arrival. Posted messages get here only when
// ProcessPostedMessages runs, so the tests call that before they look at received.
class Recorder : public MessageWindow {
public:
    std::vector<ProgramMessage> received;

protected:
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override {
        received.push_back({message, wParam, lParam});
    }
};

class ProgramMessagesTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        TestApp();
    }
};

TEST_F(ProgramMessagesTest, DatagramIsNumberThenTwoInt64LittleEndian) {
    unsigned char bytes[ProgramMessageSize];
    // The layout is 4 bytes of number, then 8 of wParam and 8 of lParam with no padding between
    // them, 20 in all. The -2 shows the sign extension over the full width: FE followed by seven
    // FF.
    EncodeProgramMessage({0x0430, 0x0430, -2}, bytes);
    const unsigned char expected[ProgramMessageSize] = {0x30, 0x04, 0, 0, 0x30, 0x04, 0, 0, 0, 0, 0, 0,
                                                        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 20), std::vector<unsigned char>(expected, expected + 20));
    const auto back = DecodeProgramMessage(bytes, sizeof bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->message, 0x0430u);
    EXPECT_EQ(back->wParam, 0x0430);
    EXPECT_EQ(back->lParam, -2);
    // The length has to match exactly; one byte less or more is refused, not padded or cut.
    EXPECT_FALSE(DecodeProgramMessage(bytes, 19));
    EXPECT_FALSE(DecodeProgramMessage(bytes, 21));
}

TEST_F(ProgramMessagesTest, RefusalReasonsCheckCredentialsSizeAndFilter) {
    // The message number is 1 on purpose: a command is recognised by its wParam, 0x0430.
    const std::string good = MessageBytes(1, 0x0430, 10);
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<uid_t> uid;
        bool accepted;
    };
    // A made-up id, passed in as the receiver's own, so the outcome does not depend on who runs
    // the tests.
    const uid_t own = 1000;
    // Each refused row departs from the good one in a single respect, either the sender, the
    // length or the content, so a refusal can be traced to one check. Being root earns no
    // exception: uid 0 is refused like other foreign ids.
    const std::vector<Case> cases = {
        {"own uid, a command", good, own, true},
        {"another uid", good, own + 1, false},
        {"root is another user too", good, 0u, false},
        {"no credentials", good, std::nullopt, false},
        {"short", good.substr(0, 19), own, false},
        {"long", good + "x", own, false},
        {"start code 13", MessageBytes(0x0430, 0x0430, 13), own, false},
        {"close request", MessageBytes(0x0420, 0x0420, 10), own, false},
        {"finished notice", MessageBytes(0x0440, 0x0440, 128), own, false},
    };
    // An empty reason means the datagram is accepted.
    for (const Case& c : cases)
        EXPECT_EQ(RefusalReason(c.bytes.data(), c.bytes.size(), c.uid, own, IsRemoteCommand).empty(), c.accepted)
            << c.what;
    const std::string notice = MessageBytes(0, 0x0440, 128);
    // The same kind of notice was refused in the table under IsRemoteCommand; the filter passed in
    // decides. The code matters too: 128 passes and 127 does not.
    EXPECT_TRUE(RefusalReason(notice.data(), notice.size(), own, own, IsFinishedNotice).empty());
    const std::string otherCode = MessageBytes(0, 0x0440, 127);
    EXPECT_FALSE(RefusalReason(otherCode.data(), otherCode.size(), own, own, IsFinishedNotice).empty());
}

TEST_F(ProgramMessagesTest, APostedMessageReachesTheWindowByItsWParam) {
    Recorder window;
    {
        // The inner scope ends the receiver's life before the checks below, which expect its
        // socket file to be gone. The window is declared outside it, so its handle stays valid for
        // as long as the receiver uses it.
        ProgramMessageReceiver receiver("test", window.handle(), IsRemoteCommand);
        ASSERT_TRUE(receiver.listening());
        EXPECT_EQ(receiver.path(), ProgramSocketPath(::getpid()));
        struct stat st {};
        ASSERT_EQ(::stat(receiver.path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        // Sent with number 7 but delivered as message 0x0430, the wParam.
        ASSERT_TRUE(PostProgramMessage(::getpid(), 7, 0x0430, 11));  // any number: wParam decides
        ASSERT_TRUE(PostProgramMessage(::getpid(), 0x0430, 0x0430, 10));
        // No event loop runs here, so both steps are made by hand: the first takes the datagrams
        // off the socket, the second delivers them to the window. Without either one received
        // would stay empty.
        receiver.ReadPending();
        ProcessPostedMessages();
        ASSERT_EQ(window.received.size(), 2u);
        EXPECT_EQ(window.received[0].message, 0x0430u);
        EXPECT_EQ(window.received[0].lParam, 11);  // in the order sent
        EXPECT_EQ(window.received[1].lParam, 10);
    }
    // Gone with its receiver: a send then fails to its sender.
    EXPECT_FALSE(std::filesystem::exists(ProgramSocketPath(::getpid())));
    EXPECT_FALSE(PostProgramMessage(::getpid(), 0x0430, 0x0430, 10));
    // None of these can be the id of a single process. 1 << 40 does not fit a 32-bit pid_t and
    // would turn into 0 if it were cut to that size.
    for (ProgramId bad : {ProgramId{-1}, ProgramId{0}, ProgramId{1} << 40})
        EXPECT_FALSE(PostProgramMessage(bad, 0x0430, 0x0430, 10)) << bad;
}

TEST_F(ProgramMessagesTest, ForeignDatagramsOnTheSocketAreRefusedWithALine) {
    Recorder window;
    ProgramMessageReceiver receiver("test", window.handle(), IsRemoteCommand);
    ASSERT_TRUE(receiver.listening());
    // The three are wrong in turn by length (12 bytes), by length again (25 bytes) and by code (13
    // is not a command).
    std::vector<std::pair<std::string, std::optional<uid_t>>> sends = {
        {MessageBytes(0x0430, 0x0430, 10).substr(0, 12), std::nullopt},
        {MessageBytes(0x0430, 0x0430, 10) + "extra", std::nullopt},
        {MessageBytes(0x0430, 0x0430, 13), std::nullopt},
    };
    // Sending under another user's id takes root. The bytes are a valid command, so only the
    // sender can be the reason for refusal.
    if (RunningAsRoot()) sends.push_back({MessageBytes(0x0430, 0x0430, 10), NobodyId});
    for (const auto& [bytes, uid] : sends) ASSERT_TRUE(SendDatagram(receiver.path(), bytes, uid));
    ::testing::internal::CaptureStderr();
    receiver.ReadPending();
    ProcessPostedMessages();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(window.received.empty());
    std::size_t lines = 0;
    // Counts newlines, one for each refused datagram; other output to stderr during the capture
    // would upset the count.
    for (char ch : log) lines += ch == '\n';
    EXPECT_EQ(lines, sends.size()) << log;
    if (RunningAsRoot()) {
        EXPECT_NE(log.find("uid 65534"), std::string::npos) << log;
    }
}

TEST_F(ProgramMessagesTest, SocketsOfDeadProcessesAreClearedLiveOnesKept) {
    const pid_t dead = StartChild([] { return 0; });
    // Waiting also reaps the child. Until then it would remain as a zombie whose id still counts
    // as existing.
    ASSERT_EQ(WaitChild(dead), 0);
    Recorder window;
    const auto staleSocket = [](ProgramId id) {
        // A socket file left behind: bound, then the descriptor closed without unlinking.
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        // Zero-filled, and strncpy leaves the last byte alone, so the path is terminated even if
        // it were cut.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, ProgramSocketPath(id).c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    };
    staleSocket(dead);
    staleSocket(1);  // init never dies
    // Creating the receiver is what clears the stale sockets, so both files must be in place
    // before this line. The test for removal is whether the process lives, not whether somebody
    // reads the socket: the file of process 1 stays although its descriptor is closed.
    ProgramMessageReceiver receiver("test", window.handle(), IsRemoteCommand);
    EXPECT_FALSE(std::filesystem::exists(ProgramSocketPath(dead)));
    EXPECT_TRUE(std::filesystem::exists(ProgramSocketPath(1)));
    // A socket nobody reads refuses the send.
    EXPECT_FALSE(PostProgramMessage(1, 0x0430, 0x0430, 10));
}

}  // namespace
}  // namespace velquor::test
