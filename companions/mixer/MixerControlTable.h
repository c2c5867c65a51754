#pragma once
// The mixer window's table of the controls it shows, filled once at start
// from the mixer's lines, with the source lists and the master indices.

#include <string>
#include <vector>

#include "companions/mixer/AudioMixer.h"

namespace velquor::mixer {

constexpr int MaxTableEntries = 51;

struct MixerControlEntry {
    std::string kind;  // "VOLUME", "BASS", "TREBLE" or "METER"
    std::string name;  // " (#)" appended to a source's VOLUME that has a meter
    int destination = 0;
    int source = -1;   // -1: the destination line itself
    int control = 0;   // index within its line
    bool muted = false;
};

struct SourceListEntry {
    int volumeEntry = -1;
    bool hasMeter = false;
    int meterEntry = -1;
};

struct MixerControlTable {
    std::vector<MixerControlEntry> entries;
    std::vector<SourceListEntry> outputSources, inputSources;
    // -1 when not present; the last qualifying entry counts.
    int masterOutVolume = -1, masterOutTreble = -1, masterOutBass = -1, masterOutMeter = -1;
    int masterInVolume = -1, masterInMeter = -1;
};

// Reads the line's mute and enters the control when it is a meter, VOLUME, BASS or TREBLE.
void AddControlEntry(MixerControlTable& table, TAudioMixer& mixer, int Dest, int Source, int Control);
// Every control of every line, the master indices and both source lists.
MixerControlTable BuildControlTable(TAudioMixer& mixer);

// The entry's line and control; nullptr when the mixer no longer knows them.
const MixerLine* EntryLine(TAudioMixer& mixer, const MixerControlEntry& entry);
const MixerControl* EntryControl(TAudioMixer& mixer, const MixerControlEntry& entry);

}  // namespace velquor::mixer
