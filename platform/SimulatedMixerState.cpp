/*
 * Maps one fixed-size struct of atomics from a file, so that a value stored by one process can be
 * loaded by another. Open sizes the file and fills in the defaults under an exclusive file lock,
 * then hands out an object whose destructor unmaps it. After that no lock is taken: control writes
 * go through set, which also moves the change counter, while meter writes touch their value alone.
 */
#include "platform/SimulatedMixerState.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Paths.h"

namespace velquor {

namespace {

constexpr std::uint32_t Magic = 0x4D584D53;  // "SMXM"
constexpr std::uint32_t Version = 1;
constexpr int ValueCount = static_cast<int>(SimMixerValue::Count);

std::int32_t DefaultValue(SimMixerValue v) {
    switch (v) {
    case SimMixerValue::MasterMute:
    case SimMixerValue::WaveMute:
    case SimMixerValue::PlayLineMute:
    case SimMixerValue::SelectMicrophone:
        return 0;
    case SimMixerValue::Treble:
    case SimMixerValue::Bass:
        return 32768;  // the tone controls' middle
    case SimMixerValue::SelectLine:
        return 1;
    default:
        return IsSimMixerMeter(v) ? 0 : SimMixerFullScale;
    }
}

// Closes a descriptor on every path out of Open.
struct FileCloser {
    int fd;
    ~FileCloser() { if (fd >= 0) ::close(fd); }
};

}  // namespace

struct SimulatedMixerState::Shared {
    std::uint32_t magic;
    std::uint32_t version;
    std::atomic<std::uint32_t> changes;
    std::atomic<std::int32_t> lastChanged;
    std::atomic<std::int32_t> values[ValueCount];
};

static_assert(std::atomic<std::int32_t>::is_always_lock_free, "the mapping is shared between processes");

// Relies on the enum's order: the meters stand last, right before Count.
bool IsSimMixerMeter(SimMixerValue v) { return v >= SimMixerValue::MasterMeterLeft && v < SimMixerValue::Count; }

std::unique_ptr<SimulatedMixerState> SimulatedMixerState::Open() {
    std::filesystem::path file;
    try {
        file = RuntimeFolder() / "SimulatedMixer.state";
    } catch (const std::runtime_error&) {
        return nullptr;
    }
    FileCloser f{::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)};
    if (f.fd < 0) return nullptr;
    // The first opener sizes and fills the file; the lock keeps a second from mapping it half-made.
    if (::flock(f.fd, LOCK_EX) != 0) return nullptr;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return nullptr;
    const bool sized = st.st_size == static_cast<off_t>(sizeof(Shared));
    if (!sized && ::ftruncate(f.fd, sizeof(Shared)) != 0) return nullptr;
    // The mapping outlives the descriptor, which FileCloser closes on return.
    void* p = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, f.fd, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* shared = static_cast<Shared*>(p);
    std::unique_ptr<SimulatedMixerState> state(new SimulatedMixerState(shared));
    if (!sized || shared->magic != Magic || shared->version != Version) {
        shared->changes = 0;
        state->reset();
        shared->version = Version;
        // Written after the values: a new file reads as zeros, so if its first opener dies while
        // filling it, the next one finds no magic and fills it again.
        shared->magic = Magic;
    }
    ::flock(f.fd, LOCK_UN);
    return state;
}

SimulatedMixerState::~SimulatedMixerState() { ::munmap(shared_, sizeof(Shared)); }

std::int32_t SimulatedMixerState::get(SimMixerValue v) const {
    return shared_->values[static_cast<int>(v)].load(std::memory_order_relaxed);
}

void SimulatedMixerState::set(SimMixerValue v, std::int32_t value) {
    // exchange returns the old value, so writing the same one again counts nothing. Moving Treble
    // from 32768 to 40000 stores index 3 in lastChanged, then adds one to the counter; in that
    // order, a reader that sees the new count finds an index at least as recent.
    if (shared_->values[static_cast<int>(v)].exchange(value) == value) return;
    shared_->lastChanged = static_cast<int>(v);
    shared_->changes.fetch_add(1);
}

void SimulatedMixerState::setMeter(SimMixerValue v, std::int32_t value) {
    shared_->values[static_cast<int>(v)].store(value, std::memory_order_relaxed);
}

std::uint32_t SimulatedMixerState::changes() const { return shared_->changes.load(); }

SimMixerValue SimulatedMixerState::lastChanged() const {
    const int v = shared_->lastChanged.load();
    // The index comes from the file, so one outside 0..24 falls back to MasterLeft.
    return v >= 0 && v < ValueCount ? static_cast<SimMixerValue>(v) : SimMixerValue::MasterLeft;
}

void SimulatedMixerState::reset() {
    for (int i = 0; i < ValueCount; ++i)
        shared_->values[i].store(DefaultValue(static_cast<SimMixerValue>(i)));
    // The whole reset counts as one change under index 0, MasterLeft, so lastChanged does not tell
    // which values moved.
    shared_->lastChanged = 0;
    shared_->changes.fetch_add(1);
}

}  // namespace velquor
