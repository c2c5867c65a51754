/*
 * Keeps a tree of lines and controls for one open mixer device and turns requests for a line's
 * volume and mute into reads and writes of single controls. SetMixerID closes the old device,
 * opens the new one, copies its lines into the tree and then subscribes to its changes. The tree
 * and the pointers handed out from it last until the next close, while values are read from the
 * device on each call. A source line without a usable mute falls back on its destination's
 * selector, where the flag means selected rather than muted.
 */
#include "companions/mixer/AudioMixer.h"

#include <algorithm>

namespace velquor::mixer {

namespace {

// Picks the controls that can serve as a line's volume or mute; those with several items are left
// out.
bool Counts(const MixerControl& c) {
    return (c.type == CtlVolume || c.type == CtlMute) && (c.flags & FlagMultiple) == 0;
}

bool IsSelector(const MixerControl& c) { return (c.type & CtlMux) == CtlMux; }  // MUX and MIXER

}  // namespace

std::string CutName(const std::string& name) { return name.substr(0, MaxNameLength); }

// LineId(1, 2) is 3 * 65536 + 1 = 196609. Adding 1 to the source keeps source 0 apart from the
// destination itself.
int LineId(int Dest, int Source) { return Source == -1 ? Dest : (Source + 1) * 0x10000 + Dest; }

// A line that states 0 channels still counts as one, so a details array sized by this has room for
// a value.
int DetailChannels(const MixerLine& line, const MixerControl& control) {
    return (control.flags & FlagUniform) ? 1 : std::max(1, line.channels);
}

int DetailItems(const MixerControl& control) {
    return (control.flags & FlagMultiple) ? static_cast<int>(control.multipleItems) : 0;
}

TAudioMixer::TAudioMixer(QObject* owner) : QObject(owner), devices_(ListMixerDevices()) {
    if (!devices_.empty()) SetMixerID(0);
}

TAudioMixer::~TAudioMixer() { CloseMixer(); }

void TAudioMixer::SetMixerID(int value) {
    if (value >= NumDevs()) return;
    CloseMixer();
    if (value < 0) return;
    device_ = OpenMixerDevice(devices_[static_cast<std::size_t>(value)]);
    if (!device_) return;
    mixerId_ = value;
    BuildTree();
    // The handler is looked up when a change arrives, so it may be assigned after the constructor
    // has already opened mixer 0.
    device_->watch([this](std::uint32_t id) {
        if (OnControlChange) OnControlChange(this, mixerId_, static_cast<int>(id));
    });
    device_->watchLines([this](int destination, int source) {
        if (OnLineChange) OnLineChange(this, mixerId_, LineId(destination, source));
    });
}

// Pointers obtained from Destination or Line are invalid after this call.
void TAudioMixer::CloseMixer() {
    device_.reset();
    mixerId_ = -1;
    destinations_.clear();
}

// Appends to destinations_, so it relies on CloseMixer having emptied the list.
void TAudioMixer::BuildTree() {
    auto cut = [](MixerLine line) {
        line.name = CutName(line.name);
        for (auto& c : line.controls) c.name = CutName(c.name);
        return line;
    };
    for (const auto& d : device_->lines()) {
        TMixerDestination dest{cut(d.line), {}};
        for (const auto& s : d.sources) dest.connections.push_back({cut(s)});
        destinations_.push_back(std::move(dest));
    }
}

const TMixerDestination* TAudioMixer::Destination(int index) const {
    if (index < 0 || index >= DestinationCount()) return nullptr;
    return &destinations_[static_cast<std::size_t>(index)];
}

const MixerLine* TAudioMixer::Line(int Dest, int Source) const {
    const TMixerDestination* d = Destination(Dest);
    if (!d) return nullptr;
    if (Source == -1) return &d->line;
    if (Source < 0 || Source >= static_cast<int>(d->connections.size())) return nullptr;
    return &d->connections[static_cast<std::size_t>(Source)].line;
}

// Dest must be valid; the callers have checked it through Line. Null means the destination has no
// selector.
const MixerControl* TAudioMixer::SelectorOf(int Dest) const {
    const TMixerDestination* d = Destination(Dest);
    for (const auto& c : d->line.controls)
        if (IsSelector(c)) return &c;
    return nullptr;
}

bool TAudioMixer::ReadControlDetails(const MixerLine& line, const MixerControl& control,
                                     std::vector<std::int32_t>& values) {
    if (!device_) return false;
    return device_->readDetails(control.id, DetailChannels(line, control), DetailItems(control), values);
}

bool TAudioMixer::WriteControlDetails(const MixerLine& line, const MixerControl& control,
                                      const std::vector<std::int32_t>& values) {
    if (!device_) return false;
    return device_->writeDetails(control.id, DetailChannels(line, control), DetailItems(control), values);
}

// Uses the line's first volume and first mute control; when reading one fails, a later control of
// the same type is not tried. An unknown line returns false and leaves the outputs untouched.
bool TAudioMixer::ReadLineVolume(int Dest, int Source, int& Left, int& Right, int& Mute, bool& VolDisabled,
                                 bool& MuteDisabled) {
    const MixerLine* line = Line(Dest, Source);
    if (!line) return false;
    Left = Right = Mute = -1;
    bool volumeSeen = false, muteSeen = false;
    std::vector<std::int32_t> v;
    for (const auto& c : line->controls) {
        if (Left != -1 && Mute != -1) break;
        if (!Counts(c)) continue;
        if (c.type == CtlVolume && !volumeSeen) {
            volumeSeen = true;
            if (!ReadControlDetails(*line, c, v)) continue;
            VolDisabled = (c.flags & FlagDisabled) != 0;
            if (VolDisabled) continue;
            Left = v[0];
            if (v.size() > 1) Right = v[1];
        } else if (c.type == CtlMute && !muteSeen) {
            muteSeen = true;
            if (!ReadControlDetails(*line, c, v)) continue;
            MuteDisabled = (c.flags & FlagDisabled) != 0;
            if (!MuteDisabled) Mute = v[0] != 0 ? 1 : 0;
        }
    }
    if (Mute == -1 && Source != -1) {
        const MixerControl* sel = SelectorOf(Dest);
        // The selector holds one value per source, in source order, so v[Source] tells whether
        // this source is selected.
        if (sel && ReadControlDetails(Destination(Dest)->line, *sel, v) && Source < static_cast<int>(v.size()))
            Mute = v[static_cast<std::size_t>(Source)] != 0 ? 1 : 0;
    }
    if (Left == -1) VolDisabled = true;
    if (Mute == -1) MuteDisabled = true;
    return true;
}

// An argument of -1 leaves that part alone, and with Left at -1 Right is ignored too. The result
// tells whether the line exists, not whether the device accepted the values.
bool TAudioMixer::WriteLineVolume(int Dest, int Source, int Left, int Right, int Mute) {
    const MixerLine* line = Line(Dest, Source);
    if (!line) return false;
    bool volumeDone = Left == -1, muteDone = Mute == -1;
    std::vector<std::int32_t> v;
    for (const auto& c : line->controls) {
        if (volumeDone && muteDone) break;
        if (!Counts(c)) continue;
        const int channels = DetailChannels(*line, c);
        if (c.type == CtlVolume && !volumeDone) {
            v.assign(static_cast<std::size_t>(channels), Left);
            // With 2 channels, Left 40000 and Right -1 write 40000 to both. Channels beyond the
            // second take Left.
            if (channels > 1) v[1] = Right == -1 ? Left : Right;
            WriteControlDetails(*line, c, v);
            volumeDone = true;
        } else if (c.type == CtlMute && !muteDone) {
            v.assign(static_cast<std::size_t>(channels), Mute);
            WriteControlDetails(*line, c, v);
            muteDone = true;
        }
    }
    if (!muteDone && Source != -1) {
        const MixerControl* sel = SelectorOf(Dest);
        if (sel && ReadControlDetails(Destination(Dest)->line, *sel, v) && Source < static_cast<int>(v.size())) {
            // The read above gave v its size. For source 2 of 4, Mute 1 writes 0, 0, 1, 0 and so
            // deselects the others, while Mute 0 writes all zeros.
            std::fill(v.begin(), v.end(), 0);
            v[static_cast<std::size_t>(Source)] = Mute;
            WriteControlDetails(Destination(Dest)->line, *sel, v);
        }
    }
    return true;
}

}  // namespace velquor::mixer
