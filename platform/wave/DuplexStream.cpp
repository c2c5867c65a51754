#include "platform/wave/DuplexStream.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/wave/SampleCodec.h"

namespace velquor {

namespace {

void SetFlags(WaveHeader* h, std::uint32_t flags) {
    std::atomic_ref<std::uint32_t>(h->Flags).store(flags, std::memory_order_release);
}

std::uint32_t Flags(const WaveHeader* h) {
    return std::atomic_ref<std::uint32_t>(const_cast<WaveHeader*>(h)->Flags).load(std::memory_order_acquire);
}

bool IsLooped(const WaveHeader* h) {
    const std::uint32_t both = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    return (Flags(h) & both) == both;
}

}  // namespace

void DuplexStream::openSide(WaveDirection dir, std::uint32_t handle, const WaveFormat& format, WindowHandle window) {
    std::lock_guard lock(mutex_);
    Side& s = side(dir);
    s = Side{};
    s.open = true;
    s.handle = handle;
    s.format = format;
    s.window = window;
    if (dir == WaveDirection::Input) {
        inputStarted_ = false;
        dropInput_ = 0;
    }
    notifyChanged();
}

MMResult DuplexStream::closeSide(WaveDirection dir) {
    std::lock_guard lock(mutex_);
    Side& s = side(dir);
    if (!s.queue.empty()) return WAVERR_STILLPLAYING;
    s = Side{};
    if (dir == WaveDirection::Input) inputStarted_ = false;
    notifyChanged();
    return MMSYSERR_NOERROR;
}

bool DuplexStream::isOpen(WaveDirection dir) const {
    std::lock_guard lock(mutex_);
    return side(dir).open;
}

std::uint32_t DuplexStream::handleOf(WaveDirection dir) const {
    std::lock_guard lock(mutex_);
    return side(dir).open ? side(dir).handle : NoWaveHandle;
}

bool DuplexStream::isPrepared(const Side& s, const WaveHeader* header) const {
    return std::find(s.prepared.begin(), s.prepared.end(), header) != s.prepared.end();
}

MMResult DuplexStream::prepare(WaveDirection dir, WaveHeader* header) {
    std::lock_guard lock(mutex_);
    Side& s = side(dir);
    if (Flags(header) & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    if (!isPrepared(s, header)) s.prepared.push_back(header);
    SetFlags(header, Flags(header) | WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMResult DuplexStream::unprepare(WaveDirection dir, WaveHeader* header) {
    std::lock_guard lock(mutex_);
    Side& s = side(dir);
    if (std::find(s.queue.begin(), s.queue.end(), header) != s.queue.end()) return WAVERR_STILLPLAYING;
    s.prepared.erase(std::remove(s.prepared.begin(), s.prepared.end(), header), s.prepared.end());
    SetFlags(header, Flags(header) & ~(WHDR_PREPARED | WHDR_INQUEUE));
    return MMSYSERR_NOERROR;
}

MMResult DuplexStream::enqueue(WaveDirection dir, WaveHeader* header) {
    std::lock_guard lock(mutex_);
    Side& s = side(dir);
    if (!isPrepared(s, header) || !(Flags(header) & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (std::find(s.queue.begin(), s.queue.end(), header) != s.queue.end()) return WAVERR_STILLPLAYING;
    if (header->BufferLength > 0 && header->Data == nullptr) return MMSYSERR_INVALPARAM;
    SetFlags(header, (Flags(header) & ~WHDR_DONE) | WHDR_INQUEUE);
    if (dir == WaveDirection::Input) header->BytesRecorded = 0;
    s.queue.push_back(header);
    notifyChanged();
    return MMSYSERR_NOERROR;
}

void DuplexStream::notifyChanged() {
    ++version_;
    changed_.notify_all();
}

void DuplexStream::waitForChange(std::uint64_t version, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return version_ != version; });
}

void DuplexStream::startInput() {
    std::lock_guard lock(mutex_);
    inputStarted_ = true;
    notifyChanged();
}

void DuplexStream::finishFront(Side& s, unsigned message) {
    WaveHeader* h = s.queue.front();
    s.queue.pop_front();
    if (message == MM_WIM_DATA) h->BytesRecorded = s.offset;
    s.offset = 0;
    s.loopsDone = 0;
    SetFlags(h, (Flags(h) & ~WHDR_INQUEUE) | WHDR_DONE);
    ++version_;
    if (message == MM_WIM_DATA && dropInput_ > 0) {
        --dropInput_;
        return;
    }
    PostMessage(s.window, message, static_cast<std::intptr_t>(s.handle), reinterpret_cast<std::intptr_t>(h));
}

void DuplexStream::reset(WaveDirection dir) {
    std::lock_guard lock(mutex_);
    Side& s = side(dir);
    const unsigned message = dir == WaveDirection::Output ? MM_WOM_DONE : MM_WIM_DATA;
    while (!s.queue.empty()) finishFront(s, message);
    s.partialLen = 0;
    if (dir == WaveDirection::Input) inputStarted_ = false;
    notifyChanged();
}

std::uint64_t DuplexStream::positionBytes(WaveDirection dir) const {
    std::lock_guard lock(mutex_);
    return side(dir).position;
}

bool DuplexStream::completionIsLive(WaveDirection dir, std::uint32_t handle, const WaveHeader* header) const {
    std::lock_guard lock(mutex_);
    const Side& s = side(dir);
    if (!s.open || s.handle != handle || !isPrepared(s, header)) return false;
    const std::uint32_t f = Flags(header);
    return (f & WHDR_DONE) && !(f & WHDR_INQUEUE);
}

void DuplexStream::dropInputCompletions(int count) {
    std::lock_guard lock(mutex_);
    dropInput_ = std::max(0, count);
}

DuplexStream::Snapshot DuplexStream::snapshot() const {
    std::lock_guard lock(mutex_);
    Snapshot snap;
    snap.outputOpen = out_.open;
    snap.inputOpen = in_.open;
    snap.outputPending = out_.open && !out_.queue.empty();
    snap.inputStarted = in_.open && inputStarted_;
    for (const WaveHeader* h : in_.queue) snap.inputQueuedBytes += h->BufferLength;
    if (!in_.queue.empty()) snap.inputQueuedBytes -= in_.offset;
    snap.version = version_;
    snap.outputFormat = out_.format;
    snap.inputFormat = in_.format;
    return snap;
}

// Called when the front output header has been taken to its end.
void DuplexStream::advanceOutputFront() {
    WaveHeader* h = out_.queue.front();
    if (h->BufferLength > 0 && IsLooped(h) && out_.loopsDone + 1 < h->Loops) {
        ++out_.loopsDone;
        out_.offset = 0;
        return;
    }
    finishFront(out_, MM_WOM_DONE);
}

std::size_t DuplexStream::pullOutput(float* out, std::size_t frames, int channels) {
    std::lock_guard lock(mutex_);
    const int bits = out_.format.BitsPerSample;
    const std::uint32_t align = out_.format.BlockAlign;
    std::size_t done = 0;
    if (out_.open && out_.format.Channels == channels && align > 0 && align <= sizeof(out_.partial)) {
        while (done < frames && !out_.queue.empty()) {
            WaveHeader* h = out_.queue.front();
            const std::uint32_t remaining = h->BufferLength - out_.offset;
            const auto* data = reinterpret_cast<const std::uint8_t*>(h->Data);
            if (out_.partialLen == 0 && remaining >= align) {
                const std::size_t n = std::min<std::size_t>(frames - done, remaining / align);
                DecodeSamples(data + out_.offset, bits, n * channels, out + done * channels);
                out_.offset += static_cast<std::uint32_t>(n * align);
                out_.position += n * align;
                done += n;
            } else if (remaining > 0) {
                const std::uint32_t take = std::min<std::uint32_t>(align - out_.partialLen, remaining);
                std::memcpy(out_.partial + out_.partialLen, data + out_.offset, take);
                out_.offset += take;
                out_.partialLen += static_cast<int>(take);
                out_.position += take;
                if (out_.partialLen == static_cast<int>(align)) {
                    DecodeSamples(out_.partial, bits, channels, out + done * channels);
                    out_.partialLen = 0;
                    ++done;
                }
            }
            if (out_.offset >= h->BufferLength) advanceOutputFront();
        }
    }
    std::fill(out + done * channels, out + frames * channels, 0.0f);
    return done;
}

void DuplexStream::putInputBytes(const std::uint8_t* bytes, std::size_t count) {
    while (!in_.queue.empty()) {
        WaveHeader* h = in_.queue.front();
        const std::size_t n = std::min<std::size_t>(count, h->BufferLength - in_.offset);
        if (n > 0) std::memcpy(h->Data + in_.offset, bytes, n);
        in_.offset += static_cast<std::uint32_t>(n);
        bytes += n;
        count -= n;
        if (in_.offset < h->BufferLength) return;
        finishFront(in_, MM_WIM_DATA);
        if (count == 0) return;
    }
    // No buffer queued (the program fell behind): the rest is lost, as on a
    // real card, and counted, so the recording is known to be out of step.
    if (count > 0) {
        ++in_.lost.events;
        in_.lost.frames += (count + in_.format.BlockAlign - 1) / in_.format.BlockAlign;
    }
}

void DuplexStream::pushInput(const float* in, std::size_t frames, int channels) {
    std::lock_guard lock(mutex_);
    if (!in_.open || !inputStarted_ || in_.format.Channels != channels || in_.format.BlockAlign == 0) return;
    const std::size_t bytes = frames * in_.format.BlockAlign;
    if (inputBytes_.size() < bytes) inputBytes_.resize(bytes);
    EncodeSamples(in, in_.format.BitsPerSample, frames * in_.format.Channels, inputBytes_.data());
    in_.position += bytes;
    putInputBytes(inputBytes_.data(), bytes);
}

void DuplexStream::countLoss(WaveDirection dir, std::uint64_t events, std::uint64_t frames) {
    std::lock_guard lock(mutex_);
    Side& s = side(dir);
    if (!s.open) return;
    s.lost.events += events;
    s.lost.frames += frames;
}

WaveDataLoss DuplexStream::loss(WaveDirection dir) const {
    std::lock_guard lock(mutex_);
    return side(dir).lost;
}

}  // namespace velquor
