#pragma once
// One sound card of the wave layer: the simulated card or the PortAudio
// devices. A card has one output side and one input side, which run together
// as a duplex stream when both are open.
//
// Threads: the wave calls reach a card on the GUI thread only.

#include <cstdint>

#include "platform/wave/DuplexStream.h"

namespace velquor {

// Wave calls that a test can make fail on the simulated card.
enum class WaveCall { Open, Prepare, Unprepare, Queue, Start, Reset, Close };

class WaveCard {
public:
    virtual ~WaveCard() = default;
    DuplexStream& stream() { return stream_; }

    // Checks and claims the device for one side; the stream side is opened by the caller on success.
    virtual MMResult open(WaveDirection dir, unsigned device, const WaveFormat& format) = 0;
    // After the stream side has been closed.
    virtual void closed(WaveDirection dir) = 0;
    // After a buffer was queued, recording started or a side was reset.
    virtual void changed() = 0;
    // The error of the device's start in the last changed(), once; 0 for none.
    virtual MMResult takeDeviceError() { return MMSYSERR_NOERROR; }
    virtual std::uint64_t positionBytes(WaveDirection dir) { return stream_.positionBytes(dir); }
    // A result code to return instead of carrying out the call; 0 for none.
    virtual MMResult injectedFault(WaveCall, WaveDirection) { return MMSYSERR_NOERROR; }

protected:
    DuplexStream stream_;
};

WaveCard& SimulatedCardDevice();
WaveCard& PortAudioCardDevice();

}  // namespace velquor
