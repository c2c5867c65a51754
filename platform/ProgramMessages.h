#pragma once
// Messages between programs of one user (Velquor and Telvoke).
//
// A program's handle, as published in "Shared"/"MainHandle" or
// "Shared"/"RemoteHandle", is its process id. Each program receives on a Unix
// datagram socket in RuntimeFolder() (0700), mode 0600, named from the id
// alone. A datagram is exactly ProgramMessageSize bytes: the message number
// (uint32), wParam and lParam (int64 each), all little-endian.
//
// An unconnected datagram socket has no peer for SO_PEERCRED, so the receiver
// checks each datagram: SO_PASSCRED is set before binding, and the uid of the
// datagram's SCM_CREDENTIALS must be the receiver's own. A datagram that fails
// any check, or that the receiver's filter does not accept, is refused: one
// line on standard error, and nothing else happens.
// Threads: the receiver lives on the GUI thread; PostProgramMessage may be
// called from any thread.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/WindowHandle.h"

class QSocketNotifier;

namespace velquor {

using ProgramId = std::int64_t;

struct ProgramMessage {
    std::uint32_t message = 0;
    std::int64_t wParam = 0, lParam = 0;
};

constexpr std::size_t ProgramMessageSize = 20;

void EncodeProgramMessage(const ProgramMessage& m, unsigned char (&out)[ProgramMessageSize]);
// Empty unless size is exactly ProgramMessageSize.
std::optional<ProgramMessage> DecodeProgramMessage(const void* data, std::size_t size);

// The socket of program id: RuntimeFolder()/"msg-<id>".
std::filesystem::path ProgramSocketPath(ProgramId id);

// Sends one datagram without waiting. False when id is not a positive process
// id, no program listens under it, or its queue is full: no reply is awaited,
// so a false result is the only sign that the other program is not there.
bool PostProgramMessage(ProgramId program, std::uint32_t message, std::int64_t wParam, std::int64_t lParam);

// Whether a program listens under id now, found by connecting without sending anything. The socket of a process
// that died (a kill, a crash) refuses the connection. True when it cannot be told (no descriptor left, say), so
// that a caller never gives up on a program that may still be there.
bool ProgramListening(ProgramId program);

using ProgramMessageFilter = std::function<bool(const ProgramMessage&)>;

// The protocol between Velquor and Telvoke; both recognise a message by wParam.
constexpr std::uint32_t RemoteCommandMessage = 0x0430;        // Telvoke to Velquor
constexpr std::int64_t StartSyncRecPlay = 10, SaveImpulseTxt = 11, SaveImpulseWav = 12;
constexpr std::uint32_t MeasurementFinishedMessage = 0x0440;  // Velquor to Telvoke
constexpr std::int64_t MeasurementFinishedCode = 128;
// Velquor also tells the remote program of a cycle that will not finish, with the same message: the start command
// could not start one, or a running cycle ended before its last pass (stopped, halted, or stopped by a start
// command that found it running). A remote program that knows only 128 refuses these.
constexpr std::int64_t MeasurementNotStartedCode = 129, MeasurementStoppedCode = 130;
// Velquor answers each save command with the same message, before any box that says why a file was not written:
// a command-line Telvoke ends only when its export is on disk or is known to have failed.
constexpr std::int64_t ImpulseSavedCode = 131, ImpulseNotSavedCode = 132;

// What each program takes from outside: Velquor the three remote commands,
// Telvoke Velquor's notices.
bool IsRemoteCommand(const ProgramMessage& m);
bool IsFinishedNotice(const ProgramMessage& m);
// The finished notice and the two notices of a cycle that will not finish.
bool IsCycleNotice(const ProgramMessage& m);
// What Telvoke takes: the cycle notices and the two answers to a save command.
bool IsRemoteNotice(const ProgramMessage& m);

// The checks of one received datagram, apart from the socket: empty when it
// is accepted, otherwise why not. senderUid is empty when the datagram came
// without credentials.
std::string RefusalReason(const void* data, std::size_t size, std::optional<uid_t> senderUid, uid_t ownUid,
                          const ProgramMessageFilter& accept);

// The receiving socket of this process. Accepted messages are posted, in
// arrival order, to an in-process window with the message number set to
// wParam (receivers recognise a message by wParam), so they queue behind the
// window's own messages. Binding clears sockets that no live process owns.
class ProgramMessageReceiver {
public:
    ProgramMessageReceiver(std::string programName, WindowHandle target, ProgramMessageFilter accept);
    ~ProgramMessageReceiver();
    ProgramMessageReceiver(const ProgramMessageReceiver&) = delete;
    ProgramMessageReceiver& operator=(const ProgramMessageReceiver&) = delete;

    // False when the socket could not be made (the reason went to standard error).
    bool listening() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // Reads every datagram waiting now (a socket notifier calls it; tests too).
    void ReadPending();

private:
    void refuse(const std::string& reason) const;

    std::string programName_;
    WindowHandle target_;
    ProgramMessageFilter accept_;
    std::filesystem::path path_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velquor
