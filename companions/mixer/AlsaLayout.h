#pragma once
// How ALSA's simple mixer elements become destination and source lines:
//   playback elements are the sources of destination 0 "Master", whose own
//   line is the "Master" element; a playback switch is a MUTE (muted = off);
//   "Bass"/"Treble" (also "Tone Control - Bass"/"... - Treble") are the BASS
//   and TREBLE of destination 0;
//   capture elements are the sources of destination 1 "Capture", whose own
//   line is the "Capture" element (its switch a MUTE); the sources' capture
//   switches, or else a capture-source enumeration, form destination 1's MUX
//   with item i = source i (for an enumeration the sources are its items);
//   a capture source without a volume of its own gets a VOLUME flagged
//   DISABLED with nothing behind it, so that it is still offered for selection.
// Every control is bound to what it reads and writes on the element.
// Kept apart from ALSA so that it is tested on element lists.

#include <string>
#include <vector>

#include "companions/mixer/MixerDevice.h"

namespace velquor::mixer {

struct AlsaElementInfo {
    std::string name;
    bool playbackVolume = false, playbackSwitch = false, playbackMono = false;
    bool captureVolume = false, captureSwitch = false, captureMono = false;
    std::vector<std::string> captureEnumItems;  // a capture-source enumeration
};

// None: a stand-in control; every read and write of it fails.
enum class AlsaBindingKind { PlaybackVolume, PlaybackSwitch, CaptureVolume, CaptureSwitch, MuxSwitches, MuxEnum, None };

// What control id i (its index) means: a kind on an element; for the MUX the
// element of each item (-1 for an item without a switch) or the enum element.
struct AlsaBinding {
    AlsaBindingKind kind;
    int element = -1;
    std::vector<int> items;
};

struct AlsaLayout {
    std::vector<MixerDestinationLines> destinations;
    std::vector<AlsaBinding> bindings;
};

AlsaLayout BuildAlsaLayout(const std::vector<AlsaElementInfo>& elements);

// The lines (destination, source or -1) holding a control bound to an element, in tree order.
struct AlsaLineRef {
    int destination, source;
    bool operator==(const AlsaLineRef&) const = default;
};
std::vector<AlsaLineRef> LinesOfElement(const AlsaLayout& layout, int element);

// 0..65535 onto an element's range and back, linearly.
long ToAlsaValue(int value, long min, long max);
int FromAlsaValue(long raw, long min, long max);

}  // namespace velquor::mixer
