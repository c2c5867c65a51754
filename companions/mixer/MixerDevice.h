#pragma once
// One mixer device as the mixer component sees it: destination lines with
// their source lines, every line with its controls, and the details (the
// values) of a control read or written by control id. The ALSA mixers and
// the simulated mixer are two back-ends of this interface.
//
// Threads: GUI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velquor::mixer {

// Control types and flags of the mixer model the program is written against.
constexpr std::uint32_t CtlVolume = 0x50030001;
constexpr std::uint32_t CtlBass = 0x50030002;
constexpr std::uint32_t CtlTreble = 0x50030003;
constexpr std::uint32_t CtlMute = 0x20010002;
constexpr std::uint32_t CtlMixer = 0x71010001;
constexpr std::uint32_t CtlMux = 0x70010001;
constexpr std::uint32_t CtlPeakMeter = 0x10020001;
constexpr std::uint32_t CtlClassMask = 0xF0000000;
constexpr std::uint32_t CtlClassMeter = 0x10000000;
constexpr std::uint32_t FlagUniform = 1;
constexpr std::uint32_t FlagMultiple = 2;
constexpr std::uint32_t FlagDisabled = 0x80000000;

// Names are cut to this many characters.
constexpr std::size_t MaxNameLength = 64;

struct MixerControl {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    std::uint32_t multipleItems = 0;  // item count of a MULTIPLE control
    std::string name;
};

struct MixerLine {
    std::string name;
    int channels = 1;
    std::vector<MixerControl> controls;
};

struct MixerDestinationLines {
    MixerLine line;
    std::vector<MixerLine> sources;
};

class MixerDevice {
public:
    virtual ~MixerDevice() = default;

    virtual std::vector<MixerDestinationLines> lines() const = 0;
    // values: channels x max(1, items) values, channel-major per item as the
    // control's flags demand. False when the control or the device is gone.
    virtual bool readDetails(std::uint32_t controlId, int channels, int items, std::vector<std::int32_t>& values) = 0;
    virtual bool writeDetails(std::uint32_t controlId, int channels, int items,
                              const std::vector<std::int32_t>& values) = 0;
    // Called with the control id whenever a control changed (by anyone).
    virtual void watch(std::function<void(std::uint32_t controlId)> onControlChange) = 0;
    // Called with a line (destination index, source index or -1 for the
    // destination itself) whose state changed; a device whose lines never
    // change keeps the default.
    virtual void watchLines(std::function<void(int destination, int source)>) {}
};

std::string CutName(const std::string& name);

}  // namespace velquor::mixer
