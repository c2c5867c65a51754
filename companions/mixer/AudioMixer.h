#pragma once
// TAudioMixer: opens one mixer device, keeps a snapshot of its destination
// lines, their source lines and every line's controls (taken at open, not
// rebuilt on change events), forwards the device's change notifications, and
// reads or writes the volume, mute and source selection of one line.
//
// Volumes run 0..65535; -1 stands for "no such value" (no control, a failed
// read, a mono line's right channel).
//
// Threads: GUI thread only; notifications arrive there.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>

#include "companions/mixer/MixerDevice.h"
#include "companions/mixer/MixerDevices.h"

namespace velquor::mixer {

class TAudioMixer;

// (Sender, MixerH, ID): the mixer's handle (its MixerID) and the line or control id.
using TMixerChange = std::function<void(TAudioMixer* Sender, int MixerH, int ID)>;

// The id of a line in OnLineChange: the destination index for a destination,
// (source index + 1) * 65536 + destination index for one of its sources.
int LineId(int Dest, int Source);

struct TMixerConnection {
    MixerLine line;
};

struct TMixerDestination {
    MixerLine line;
    std::vector<TMixerConnection> connections;
};

class TAudioMixer : public QObject {
public:
    // Lists the devices; opens mixer 0 when there is one.
    explicit TAudioMixer(QObject* owner = nullptr);
    ~TAudioMixer() override;

    int NumDevs() const { return static_cast<int>(devices_.size()); }
    int MixerID() const { return mixerId_; }
    // A value not below the device count changes nothing; otherwise the open
    // mixer is closed and, for a value >= 0, the device opened (a failed open leaves -1).
    void SetMixerID(int value);
    void CloseMixer();

    int DestinationCount() const { return static_cast<int>(destinations_.size()); }
    // nullptr for an index out of range.
    const TMixerDestination* Destination(int index) const;
    // The line Dest itself for Source = -1, else its source Source; nullptr when unknown.
    const MixerLine* Line(int Dest, int Source) const;

    bool ReadLineVolume(int Dest, int Source, int& Left, int& Right, int& Mute, bool& VolDisabled,
                        bool& MuteDisabled);
    bool WriteLineVolume(int Dest, int Source, int Left, int Right, int Mute);

    // The details of one control of a line (channels and items as its flags say).
    bool ReadControlDetails(const MixerLine& line, const MixerControl& control, std::vector<std::int32_t>& values);
    bool WriteControlDetails(const MixerLine& line, const MixerControl& control,
                             const std::vector<std::int32_t>& values);

    TMixerChange OnLineChange;
    TMixerChange OnControlChange;

private:
    const MixerControl* SelectorOf(int Dest) const;
    void BuildTree();

    std::vector<MixerDeviceEntry> devices_;
    int mixerId_ = -1;
    std::unique_ptr<MixerDevice> device_;
    std::vector<TMixerDestination> destinations_;
};

// Detail shape of a control on a line: channel count (1 for UNIFORM) and item count (MULTIPLE).
int DetailChannels(const MixerLine& line, const MixerControl& control);
int DetailItems(const MixerControl& control);

}  // namespace velquor::mixer
