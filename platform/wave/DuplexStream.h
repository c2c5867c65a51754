#pragma once
// The queued buffers of one card: an output side and an input side.
//
// The wave calls (GUI thread) queue, reset and release headers here; the
// card's device side (one thread at a time: the simulated card's clock or the
// PortAudio pump) takes output frames from the queue and puts input frames
// into it. Buffers are a byte stream: a frame may straddle two headers.
// Finished headers are marked done and posted to their window in queue order.
//
// Threads: every member is guarded by mutex_; header flags are written with
// atomic stores so that a reader outside the lock sees whole values.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/WindowHandle.h"
#include "platform/wave/WaveTypes.h"

namespace velquor {

enum class WaveDirection { Output, Input };

class DuplexStream {
public:
    struct Snapshot {
        bool outputOpen = false, inputOpen = false;
        bool outputPending = false;  // queued output data not yet taken
        bool inputStarted = false;
        std::uint64_t inputQueuedBytes = 0;  // room left in the queued input buffers
        WaveFormat outputFormat, inputFormat;
        std::uint64_t version = 0;  // grows with every change of the queues
    };

    // ---- wave calls ----
    void openSide(WaveDirection dir, std::uint32_t handle, const WaveFormat& format, WindowHandle window);
    MMResult closeSide(WaveDirection dir);
    bool isOpen(WaveDirection dir) const;
    std::uint32_t handleOf(WaveDirection dir) const;  // NoWaveHandle when closed
    MMResult prepare(WaveDirection dir, WaveHeader* header);
    MMResult unprepare(WaveDirection dir, WaveHeader* header);
    MMResult enqueue(WaveDirection dir, WaveHeader* header);
    void startInput();
    void reset(WaveDirection dir);
    std::uint64_t positionBytes(WaveDirection dir) const;
    bool completionIsLive(WaveDirection dir, std::uint32_t handle, const WaveHeader* header) const;
    // The next `count` finished input buffers are marked done but never posted.
    void dropInputCompletions(int count);

    // ---- device side ----
    Snapshot snapshot() const;
    // Fills frames x channels floats; frames without queued data are zero, and
    // nothing is taken unless the output is open with that channel count.
    // Returns the frames that came from queued data.
    std::size_t pullOutput(float* out, std::size_t frames, int channels);
    // Takes frames x channels floats; ignored unless recording started with that channel count.
    void pushInput(const float* in, std::size_t frames, int channels);

    // Waits until the queues change after the snapshot of `version`, or the timeout.
    void waitForChange(std::uint64_t version, std::chrono::milliseconds timeout);

private:
    struct Side {
        bool open = false;
        std::uint32_t handle = NoWaveHandle;
        WaveFormat format;
        WindowHandle window = NoWindow;
        std::vector<WaveHeader*> prepared;
        std::deque<WaveHeader*> queue;
        std::uint32_t offset = 0;     // bytes of the front header taken or filled
        std::uint32_t loopsDone = 0;  // output: completed passes of a looped front header
        std::uint8_t partial[8] = {};
        int partialLen = 0;
        std::uint64_t position = 0;
    };

    Side& side(WaveDirection dir) { return dir == WaveDirection::Output ? out_ : in_; }
    const Side& side(WaveDirection dir) const { return dir == WaveDirection::Output ? out_ : in_; }
    bool isPrepared(const Side& s, const WaveHeader* header) const;
    void finishFront(Side& s, unsigned message);
    void advanceOutputFront();
    void putInputBytes(const std::uint8_t* bytes, std::size_t count);
    void notifyChanged();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Side out_, in_;
    bool inputStarted_ = false;
    int dropInput_ = 0;
    std::uint64_t version_ = 0;
    std::vector<std::uint8_t> inputBytes_;
};

}  // namespace velquor
