/*
 * Turns a flat list of ALSA elements into a playback and a capture destination, with a table that
 * binds each control to its element. BuildAlsaLayout walks the elements once, adding controls
 * through Builder, then settles how the capture source is chosen and finally supplies missing
 * volumes. A control's id is the index of its binding, so the two have to be appended together and
 * bindings must not be removed or reordered. LinesOfElement follows the table backwards, from an
 * element to the lines it affects.
 */
#include "companions/mixer/AlsaLayout.h"

#include <algorithm>
#include <cmath>

namespace velquor::mixer {

namespace {

bool IsTone(const std::string& name, const char* which) {
    return name == which || name == std::string("Tone Control - ") + which;
}

class Builder {
public:
    explicit Builder(AlsaLayout& layout) : layout_(layout) {}

    void add(MixerLine& line, std::uint32_t type, const std::string& name, AlsaBindingKind kind, int element,
             std::uint32_t flags = 0) {
        // The id has to be taken before the binding is appended: with three bindings present the
        // control gets id 3, and its binding then lands at index 3.
        line.controls.push_back({next(), type, flags, 0, name});
        layout_.bindings.push_back({kind, element, {}});
    }

    std::uint32_t next() const { return static_cast<std::uint32_t>(layout_.bindings.size()); }

private:
    AlsaLayout& layout_;
};

void AddPlayback(Builder& b, MixerLine& line, const AlsaElementInfo& e, int index) {
    line.channels = e.playbackMono ? 1 : 2;
    if (e.playbackVolume) b.add(line, CtlVolume, e.name + " Playback Volume", AlsaBindingKind::PlaybackVolume, index);
    if (e.playbackSwitch)
        b.add(line, CtlMute, e.name + " Playback Switch", AlsaBindingKind::PlaybackSwitch, index, FlagUniform);
}

}  // namespace

AlsaLayout BuildAlsaLayout(const std::vector<AlsaElementInfo>& elements) {
    AlsaLayout layout;
    Builder b(layout);
    MixerDestinationLines playback{{"Master", 2, {}}, {}};
    MixerDestinationLines capture{{"Capture", 2, {}}, {}};
    // Runs parallel to capture.sources: entry k is the element whose switch selects source k, or
    // -1.
    std::vector<int> muxItems;
    bool anyCaptureSwitch = false;
    int enumElement = -1;

    for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
        const AlsaElementInfo& e = elements[static_cast<std::size_t>(i)];
        if (e.name == "Master") {
            AddPlayback(b, playback.line, e, i);
        } else if (IsTone(e.name, "Bass") || IsTone(e.name, "Treble")) {
            // The name alone claims the element, so a tone element that has only a switch adds
            // nothing and does not become a source either.
            if (e.playbackVolume)
                b.add(playback.line, IsTone(e.name, "Bass") ? CtlBass : CtlTreble, e.name,
                      AlsaBindingKind::PlaybackVolume, i, FlagUniform);
        } else if (e.playbackVolume || e.playbackSwitch) {
            MixerLine line{e.name, 2, {}};
            AddPlayback(b, line, e, i);
            playback.sources.push_back(std::move(line));
        }

        // Tested independently of the playback branches above, so an element with both sides
        // appears under both destinations.
        if (!e.captureEnumItems.empty()) {
            // The first enumeration wins; later ones are ignored.
            if (enumElement < 0) enumElement = i;
        } else if (e.name == "Capture") {
            capture.line.channels = e.captureMono ? 1 : 2;
            if (e.captureVolume)
                b.add(capture.line, CtlVolume, "Capture Volume", AlsaBindingKind::CaptureVolume, i);
            if (e.captureSwitch)
                b.add(capture.line, CtlMute, "Capture Switch", AlsaBindingKind::CaptureSwitch, i, FlagUniform);
        } else if (e.captureVolume || e.captureSwitch) {
            MixerLine line{e.name, e.captureMono ? 1 : 2, {}};
            if (e.captureVolume) b.add(line, CtlVolume, e.name + " Capture Volume", AlsaBindingKind::CaptureVolume, i);
            capture.sources.push_back(std::move(line));
            // The switch becomes no control of the source itself but an item of the MUX. A source
            // with a switch at element 3, followed by one without, gives {3, -1}.
            muxItems.push_back(e.captureSwitch ? i : -1);
            anyCaptureSwitch = anyCaptureSwitch || e.captureSwitch;
        }
    }

    // Switches take precedence over an enumeration. With neither, the sources stay as collected
    // and there is no MUX. Bindings made for the sources cleared here remain in the table, which
    // keeps the ids already given out valid.
    if (!anyCaptureSwitch && enumElement >= 0) {
        // The enumeration's items are the sources; a capture element of the same name gives an item its volume.
        capture.sources.clear();
        const AlsaElementInfo& en = elements[static_cast<std::size_t>(enumElement)];
        for (const std::string& item : en.captureEnumItems) {
            MixerLine line{item, 2, {}};
            for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
                const AlsaElementInfo& e = elements[static_cast<std::size_t>(i)];
                if (e.name != item || !e.captureVolume) continue;
                line.channels = e.captureMono ? 1 : 2;
                b.add(line, CtlVolume, e.name + " Capture Volume", AlsaBindingKind::CaptureVolume, i);
                // Only the first match counts, so an item gets at most one volume. An item without
                // a match keeps two channels and receives the disabled volume further down.
                break;
            }
            capture.sources.push_back(std::move(line));
        }
        // Pushed by hand because add() cannot pass an item count. The control still has to come
        // before its binding, as next() reads the table's size.
        capture.line.controls.push_back({b.next(), CtlMux, FlagUniform | FlagMultiple,
                                         static_cast<std::uint32_t>(en.captureEnumItems.size()), en.name});
        layout.bindings.push_back({AlsaBindingKind::MuxEnum, enumElement, {}});
    } else if (anyCaptureSwitch) {
        capture.line.controls.push_back({b.next(), CtlMux, FlagUniform | FlagMultiple,
                                         static_cast<std::uint32_t>(muxItems.size()), "Capture Source"});
        // No single element stands behind this control, hence -1; LinesOfElement finds it through
        // the items.
        layout.bindings.push_back({AlsaBindingKind::MuxSwitches, -1, muxItems});
    }

    // The window lists a source by its VOLUME; without one a source could not be selected.
    for (MixerLine& source : capture.sources)
        if (std::none_of(source.controls.begin(), source.controls.end(),
                         [](const MixerControl& c) { return c.type == CtlVolume; }))
            b.add(source, CtlVolume, source.name + " Capture Volume", AlsaBindingKind::None, -1, FlagDisabled);
    // The order fixes the destination numbers, 0 for playback and 1 for capture.
    layout.destinations = {std::move(playback), std::move(capture)};
    return layout;
}

std::vector<AlsaLineRef> LinesOfElement(const AlsaLayout& layout, int element) {
    const auto boundTo = [&](const MixerLine& line) {
        return std::any_of(line.controls.begin(), line.controls.end(), [&](const MixerControl& c) {
            if (c.id >= layout.bindings.size()) return false;
            const AlsaBinding& b = layout.bindings[c.id];
            return b.element == element || std::find(b.items.begin(), b.items.end(), element) != b.items.end();
        });
    };
    std::vector<AlsaLineRef> lines;
    for (int d = 0; d < static_cast<int>(layout.destinations.size()); ++d) {
        const MixerDestinationLines& dest = layout.destinations[static_cast<std::size_t>(d)];
        if (boundTo(dest.line)) lines.push_back({d, -1});
        for (int s = 0; s < static_cast<int>(dest.sources.size()); ++s)
            if (boundTo(dest.sources[static_cast<std::size_t>(s)])) lines.push_back({d, s});
    }
    return lines;
}

// Out-of-range input is clamped first. On a range of 0 to 31, 32768 becomes 15.5002 and rounds to
// 16; FromAlsaValue turns 16 into 33825, which maps to 16 again.
long ToAlsaValue(int value, long min, long max) {
    const double v = std::clamp(value, 0, 65535) / 65535.0;
    return min + std::lround(v * static_cast<double>(max - min));
}

int FromAlsaValue(long raw, long min, long max) {
    // An empty range would divide by zero, and a reversed one is not allowed in std::clamp.
    if (max <= min) return 0;
    const double v = static_cast<double>(std::clamp(raw, min, max) - min) / static_cast<double>(max - min);
    return static_cast<int>(std::lround(v * 65535.0));
}

}  // namespace velquor::mixer
