/*
 * Routes the wave calls to one of two cards, the simulated one or the PortAudio one, and turns bad
 * arguments into result codes before a card is touched. The out and in calls are thin wrappers
 * that add a direction to shared helpers. An open claims the card first, then opens the side of
 * its duplex stream under a new handle; later calls find the card again by searching for that
 * handle. Calls that alter the queue or the recording state work on the stream first and then tell
 * the card, which reacts to the new state.
 */
#include "platform/wave/WaveApi.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/SampleRates.h"
#include "platform/wave/PortAudioCard.h"
#include "platform/wave/SampleCodec.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveCard.h"

namespace velquor {

namespace {

constexpr std::uint32_t SimulatedDriverVersion = 0x0100;

// Starts at 1 because 0 is NoWaveHandle. The plain static counter relies on the calls staying on
// the GUI thread.
std::uint32_t NextHandle() {
    static std::uint32_t next = 1;
    return next++;
}

// The card that has `handle` open in direction `dir`, or nullptr.
WaveCard* CardOf(std::uint32_t handle, WaveDirection dir) {
    // Refused before the search, so 0 cannot match whatever a side without a handle reports.
    if (handle == NoWaveHandle) return nullptr;
    // Handle and direction must both match: an output handle given to a wave-in call finds no card
    // and ends as MMSYSERR_INVALHANDLE.
    for (WaveCard* card : {&SimulatedCardDevice(), &PortAudioCardDevice()})
        if (card->stream().handleOf(dir) == handle) return card;
    return nullptr;
}

// The derived fields must agree with the basic ones. For 44100 Hz, 2 channels and 16 bits,
// BlockAlign must be 2 * 16 / 8 = 4 and AvgBytesPerSec 44100 * 4 = 176400.
bool FormatIsValid(const WaveFormat& f) {
    return f.FormatTag == WAVE_FORMAT_PCM && f.Channels >= 1 && f.Channels <= 2 &&
           IsSupportedSampleWidth(f.BitsPerSample) && f.BlockAlign == f.Channels * f.BitsPerSample / 8 &&
           SampleRateAllowed(f.SamplesPerSec) &&
           f.AvgBytesPerSec == f.SamplesPerSec * f.BlockAlign;
}

// Once both pointers are known to be set, the caller's handle is cleared, so every later failure
// leaves NoWaveHandle in it. The checks run from cheap argument tests to the claim of the device,
// and nothing is opened until they have passed.
MMResult Open(WaveDirection dir, std::uint32_t* handle, unsigned device, const WaveFormat* format,
              WindowHandle callback, std::uint32_t flags) {
    if (!handle || !format) return MMSYSERR_INVALPARAM;
    *handle = NoWaveHandle;
    // Any bit outside the two known flags is refused; neither of the two is required.
    if (flags & ~(CALLBACK_WINDOW | WAVE_ALLOWSYNC)) return MMSYSERR_INVALFLAG;
    // Device 0 never wakes PortAudio: the simulated card works without it.
    if (device != 0) {
        // The list as the caller last saw it: no new scan may renumber the devices here.
        const unsigned count = 1 + (dir == WaveDirection::Output ? PortAudioOutputCount() : PortAudioInputCount());
        // The count includes the simulated card. With two PortAudio outputs it is 3, so devices 1
        // and 2 pass and 3 is refused.
        if (device >= count) return MMSYSERR_BADDEVICEID;
    }
    if (!FormatIsValid(*format)) return WAVERR_BADFORMAT;
    WaveCard& card = device == 0 ? SimulatedCardDevice() : PortAudioCardDevice();
    // One side per direction and card. All PortAudio devices share one card object, so a second
    // output is refused even on a different PortAudio device, while an input may still be opened
    // beside an output.
    if (card.stream().isOpen(dir)) return MMSYSERR_ALLOCATED;
    // The card sees its own numbering: device 1 of the list is PortAudio's index 0. On failure the
    // stream side has not been opened yet, so there is nothing to undo here.
    if (MMResult r = card.open(dir, device == 0 ? 0 : device - 1, *format)) return r;
    const std::uint32_t h = NextHandle();
    // Only after the card has accepted the format; from here on CardOf can find the handle.
    card.stream().openSide(dir, h, *format, callback);
    *handle = h;
    return MMSYSERR_NOERROR;
}

// Common path of prepare, unprepare and queue. The handle is checked before the header, so a call
// with both wrong reports the handle.
MMResult HeaderCall(WaveDirection dir, WaveCall call, std::uint32_t handle, WaveHeader* header, unsigned size) {
    WaveCard* card = CardOf(handle, dir);
    if (!card) return MMSYSERR_INVALHANDLE;
    if (!header || size != sizeof(WaveHeader)) return MMSYSERR_INVALPARAM;
    // An injected fault replaces the call: the stream and the header are not touched.
    if (MMResult fault = card->injectedFault(call, dir)) return fault;
    MMResult r = MMSYSERR_NOERROR;
    switch (call) {
    case WaveCall::Prepare: r = card->stream().prepare(dir, header); break;
    case WaveCall::Unprepare: r = card->stream().unprepare(dir, header); break;
    case WaveCall::Queue:
        r = card->stream().enqueue(dir, header);
        if (r == MMSYSERR_NOERROR) {
            // The card hears only of headers that were accepted. Its reaction may be to start the
            // device, so the start error is fetched straight afterwards. The header has joined the
            // queue by then and is not taken out here when an error is returned.
            card->changed();
            r = card->takeDeviceError();
        }
        break;
    // The remaining calls of the enum take no header.
    default: r = MMSYSERR_INVALPARAM;
    }
    return r;
}

MMResult Reset(WaveDirection dir, std::uint32_t handle) {
    WaveCard* card = CardOf(handle, dir);
    if (!card) return MMSYSERR_INVALHANDLE;
    if (MMResult fault = card->injectedFault(WaveCall::Reset, dir)) return fault;
    card->stream().reset(dir);
    // After the stream's reset, so that the card acts on the state the reset left behind.
    card->changed();
    return MMSYSERR_NOERROR;
}

MMResult Close(WaveDirection dir, std::uint32_t handle) {
    WaveCard* card = CardOf(handle, dir);
    if (!card) return MMSYSERR_INVALHANDLE;
    if (MMResult fault = card->injectedFault(WaveCall::Close, dir)) return fault;
    // A refusal, such as WAVERR_STILLPLAYING, returns before the card is told, and the side stays
    // open under the same handle. The card's closed() may count on the stream side being closed
    // already.
    if (MMResult r = card->stream().closeSide(dir)) return r;
    card->closed(dir);
    return MMSYSERR_NOERROR;
}

MMResult Position(WaveDirection dir, std::uint32_t handle, MMTime* time, unsigned size) {
    WaveCard* card = CardOf(handle, dir);
    if (!card) return MMSYSERR_INVALHANDLE;
    if (!time || size != sizeof(MMTime)) return MMSYSERR_INVALPARAM;
    // Overwrites whatever unit the caller asked for, since bytes are the only one provided.
    time->Type = TIME_BYTES;
    // Asked of the card and not of its stream, because a card may override how the position is
    // found.
    time->Bytes = card->positionBytes(dir);
    return MMSYSERR_NOERROR;
}

MMResult DataLoss(WaveDirection dir, std::uint32_t handle, WaveDataLoss* loss, unsigned size) {
    WaveCard* card = CardOf(handle, dir);
    if (!card) return MMSYSERR_INVALHANDLE;
    if (!loss || size != sizeof(WaveDataLoss)) return MMSYSERR_INVALPARAM;
    *loss = card->stream().loss(dir);
    return MMSYSERR_NOERROR;
}

// Looks the handle up first, so a message that outlived its handle is dropped before its header
// pointer is used. Handles are not reused, so such a message cannot be taken for one of a later
// open.
bool CompletionIsLive(WaveDirection dir, std::intptr_t wParam, std::intptr_t lParam) {
    const auto handle = static_cast<std::uint32_t>(wParam);
    WaveCard* card = CardOf(handle, dir);
    return card && card->stream().completionIsLive(dir, handle, reinterpret_cast<const WaveHeader*>(lParam));
}

// Returns nullptr for a code without a text; the caller then builds one from the number.
const char* ErrorText(MMResult code) {
    switch (code) {
    case MMSYSERR_NOERROR: return "The command was carried out.";
    case MMSYSERR_ERROR: return "Unspecified error.";
    case MMSYSERR_BADDEVICEID: return "The device identifier is out of range.";
    case MMSYSERR_ALLOCATED: return "The device is already in use.";
    case MMSYSERR_INVALHANDLE: return "The device handle is invalid.";
    case MMSYSERR_NODRIVER: return "No audio driver is available.";
    case MMSYSERR_NOMEM: return "Not enough memory.";
    case MMSYSERR_INVALFLAG: return "An invalid flag was passed.";
    case MMSYSERR_INVALPARAM: return "An invalid parameter was passed.";
    case WAVERR_BADFORMAT: return "The device does not support this format.";
    case WAVERR_STILLPLAYING: return "Buffers are still queued on the device.";
    case WAVERR_UNPREPARED: return "The buffer header was not prepared.";
    case WAVERR_STARTFAILED: return "The audio device could not be started.";
    case WAVERR_DATALOST: return "The audio device lost samples: its buffers ran empty or overflowed.";
    default: return nullptr;
    }
}

// Uses just the fields that both capability records have. The assignment of an empty record first
// leaves the others, such as Mid, Pid and Formats, at 0.
template <typename Caps>
void FillCaps(Caps* caps, const std::string& name, int channels, std::uint32_t version) {
    *caps = Caps{};
    caps->DriverVersion = version;
    // Keeps the cast from wrapping: -1 becomes 0 and 70000 becomes 65535.
    caps->Channels = static_cast<std::uint16_t>(std::clamp(channels, 0, 0xFFFF));
    // At most 127 characters are copied, which leaves room for the zero that memcpy does not add.
    const std::size_t n = std::min<std::size_t>(name.size(), ProductNameChars - 1);
    std::memcpy(caps->ProductName, name.data(), n);
    caps->ProductName[n] = '\0';
}

// Device 0 is the simulated card; device d > 0 is PortAudio's device d - 1 of the list.
template <typename Caps>
MMResult GetCaps(Caps* caps, unsigned size, unsigned device, unsigned count, std::string (*name)(unsigned),
                 int (*channels)(unsigned)) {
    if (!caps || size != sizeof(Caps)) return MMSYSERR_INVALPARAM;
    // Must precede the name and channel lookups, which are given device - 1 as an index into the
    // list.
    if (device >= count) return MMSYSERR_BADDEVICEID;
    if (device == 0) FillCaps(caps, SimulatedCard::ProductName, 2, SimulatedDriverVersion);
    else FillCaps(caps, name(device - 1), channels(device - 1), PortAudioDriverVersion());
    return MMSYSERR_NOERROR;
}

}  // namespace

// atomic_ref needs a non-const object, hence the cast; the header is only read. The acquire order
// keeps later reads of the buffer from moving ahead of the flags, so test WHDR_DONE through this
// before using the data.
std::uint32_t WaveHeaderFlags(const WaveHeader& header) {
    return std::atomic_ref<std::uint32_t>(const_cast<WaveHeader&>(header).Flags).load(std::memory_order_acquire);
}

// An unknown code still fills the buffer, with "Unknown error" and its number, but the result is
// MMSYSERR_BADDEVICEID.
MMResult waveOutGetErrorText(MMResult code, char* text, unsigned size) {
    if (!text || size == 0) return MMSYSERR_INVALPARAM;
    const char* message = ErrorText(code);
    std::string s = message ? message : "Unknown error " + std::to_string(code) + ".";
    if (code == WAVERR_STARTFAILED && !PortAudioStartErrorText().empty())
        s += " (" + PortAudioStartErrorText() + ")";
    // size is at least 1 after the check above, so size - 1 cannot wrap. A size of 1 yields an
    // empty string.
    const std::size_t n = std::min<std::size_t>(s.size(), size - 1);
    std::memcpy(text, s.data(), n);
    text[n] = '\0';
    return message ? MMSYSERR_NOERROR : MMSYSERR_BADDEVICEID;
}
MMResult waveInGetErrorText(MMResult code, char* text, unsigned size) { return waveOutGetErrorText(code, text, size); }

// Counting is what refreshes the list that the capability and open calls then use. Count first,
// and treat device numbers from before a new count as stale. The result is at least 1, for the
// simulated card.
unsigned waveOutGetNumDevs() {
    RescanPortAudioDevices();
    return 1 + PortAudioOutputCount();
}
unsigned waveInGetNumDevs() {
    RescanPortAudioDevices();
    return 1 + PortAudioInputCount();
}

// From the list of the last count: a rescan per entry would restart PortAudio
// once for every device listed, and could renumber the devices mid-list.
MMResult waveOutGetDevCaps(unsigned device, WaveOutCaps* caps, unsigned size) {
    return GetCaps(caps, size, device, 1 + PortAudioOutputCount(), PortAudioOutputName, PortAudioOutputChannels);
}

MMResult waveInGetDevCaps(unsigned device, WaveInCaps* caps, unsigned size) {
    return GetCaps(caps, size, device, 1 + PortAudioInputCount(), PortAudioInputName, PortAudioInputChannels);
}

// The unnamed instance value is accepted for the classic signature and ignored.
MMResult waveOutOpen(HWaveOut* handle, unsigned device, const WaveFormat* format, WindowHandle callback,
                     std::uintptr_t, std::uint32_t flags) {
    return Open(WaveDirection::Output, handle, device, format, callback, flags);
}
MMResult waveOutPrepareHeader(HWaveOut h, WaveHeader* header, unsigned size) {
    return HeaderCall(WaveDirection::Output, WaveCall::Prepare, h, header, size);
}
MMResult waveOutUnprepareHeader(HWaveOut h, WaveHeader* header, unsigned size) {
    return HeaderCall(WaveDirection::Output, WaveCall::Unprepare, h, header, size);
}
MMResult waveOutWrite(HWaveOut h, WaveHeader* header, unsigned size) {
    return HeaderCall(WaveDirection::Output, WaveCall::Queue, h, header, size);
}
MMResult waveOutReset(HWaveOut h) { return Reset(WaveDirection::Output, h); }
MMResult waveOutClose(HWaveOut h) { return Close(WaveDirection::Output, h); }
MMResult waveOutGetPosition(HWaveOut h, MMTime* time, unsigned size) {
    return Position(WaveDirection::Output, h, time, size);
}

MMResult waveInOpen(HWaveIn* handle, unsigned device, const WaveFormat* format, WindowHandle callback,
                    std::uintptr_t, std::uint32_t flags) {
    return Open(WaveDirection::Input, handle, device, format, callback, flags);
}
MMResult waveInPrepareHeader(HWaveIn h, WaveHeader* header, unsigned size) {
    return HeaderCall(WaveDirection::Input, WaveCall::Prepare, h, header, size);
}
MMResult waveInUnprepareHeader(HWaveIn h, WaveHeader* header, unsigned size) {
    return HeaderCall(WaveDirection::Input, WaveCall::Unprepare, h, header, size);
}
MMResult waveInAddBuffer(HWaveIn h, WaveHeader* header, unsigned size) {
    return HeaderCall(WaveDirection::Input, WaveCall::Queue, h, header, size);
}
MMResult waveInStart(HWaveIn h) {
    WaveCard* card = CardOf(h, WaveDirection::Input);
    if (!card) return MMSYSERR_INVALHANDLE;
    if (MMResult fault = card->injectedFault(WaveCall::Start, WaveDirection::Input)) return fault;
    card->stream().startInput();
    // Recording has been switched on in the stream by now, so the card can start the device; the
    // next line reports how that start went.
    card->changed();
    return card->takeDeviceError();
}
MMResult waveInReset(HWaveIn h) { return Reset(WaveDirection::Input, h); }
MMResult waveInClose(HWaveIn h) { return Close(WaveDirection::Input, h); }
MMResult waveInGetPosition(HWaveIn h, MMTime* time, unsigned size) {
    return Position(WaveDirection::Input, h, time, size);
}

MMResult waveOutGetDataLoss(HWaveOut h, WaveDataLoss* loss, unsigned size) {
    return DataLoss(WaveDirection::Output, h, loss, size);
}
MMResult waveInGetDataLoss(HWaveIn h, WaveDataLoss* loss, unsigned size) {
    return DataLoss(WaveDirection::Input, h, loss, size);
}

bool waveOutCompletionIsLive(std::intptr_t wParam, std::intptr_t lParam) {
    return CompletionIsLive(WaveDirection::Output, wParam, lParam);
}
bool waveInCompletionIsLive(std::intptr_t wParam, std::intptr_t lParam) {
    return CompletionIsLive(WaveDirection::Input, wParam, lParam);
}

// Counts sides, not cards, so the result runs from 0 to 4.
unsigned WaveOpenHandleCount() {
    unsigned n = 0;
    for (WaveCard* card : {&SimulatedCardDevice(), &PortAudioCardDevice()})
        for (WaveDirection dir : {WaveDirection::Output, WaveDirection::Input})
            if (card->stream().isOpen(dir)) ++n;
    return n;
}

}  // namespace velquor
