/*
 * Flattens a mixer's destination and source lines into one list of volume, tone and meter entries,
 * then derives the window's indices from it. BuildControlTable appends the entries line by line
 * through AddControlEntry; a second pass then finds the master controls and pairs source volumes
 * with their meters. Those results refer to entries by position, so entries must not be reordered
 * or removed afterwards. EntryLine and EntryControl lead from an entry back to the live mixer.
 */
#include "companions/mixer/MixerControlTable.h"

namespace velquor::mixer {

namespace {

const char* KindOf(std::uint32_t type) {
    // Meters are matched by class, the top four bits, so 0x10020001 masks to 0x10000000 and
    // passes; the other kinds need their exact type. A mute or MUX yields nullptr and so gets no
    // entry.
    if ((type & CtlClassMask) == CtlClassMeter) return "METER";
    if (type == CtlVolume) return "VOLUME";
    if (type == CtlBass) return "BASS";
    if (type == CtlTreble) return "TREBLE";
    return nullptr;
}

void BuildSourceList(MixerControlTable& table, int dest, std::vector<SourceListEntry>& list) {
    for (int i = 0; i < static_cast<int>(table.entries.size()); ++i) {
        MixerControlEntry& e = table.entries[static_cast<std::size_t>(i)];
        if (e.destination != dest || e.kind != "VOLUME" || e.source == -1) continue;
        SourceListEntry item{i, false, -1};
        for (int m = 0; m < static_cast<int>(table.entries.size()); ++m) {
            const MixerControlEntry& meter = table.entries[static_cast<std::size_t>(m)];
            // The loop has no break, so the last meter of the same line wins when there are
            // several.
            if (meter.kind == "METER" && meter.destination == dest && meter.source == e.source) item.meterEntry = m;
        }
        if (item.meterEntry >= 0) {
            item.hasMeter = true;
            e.name += " (#)";
        }
        list.push_back(item);
    }
}

}  // namespace

void AddControlEntry(MixerControlTable& table, TAudioMixer& mixer, int Dest, int Source, int Control) {
    int left = -1, right = -1, mute = -1;
    bool volDisabled = false, muteDisabled = false;
    mixer.ReadLineVolume(Dest, Source, left, right, mute, volDisabled, muteDisabled);
    const MixerLine* line = mixer.Line(Dest, Source);
    if (!line || Control < 0 || Control >= static_cast<int>(line->controls.size())) return;
    const MixerControl& c = line->controls[static_cast<std::size_t>(Control)];
    const char* kind = KindOf(c.type);
    // A full table drops further controls silently, so the walk order in BuildControlTable decides
    // which ones are kept.
    if (!kind || static_cast<int>(table.entries.size()) >= MaxTableEntries) return;
    // Control is the position among all the line's controls, skipped ones included, because
    // EntryControl indexes the line with it again.
    table.entries.push_back({kind, CutName(c.name), Dest, Source, Control, mute != 0});
}

MixerControlTable BuildControlTable(TAudioMixer& mixer) {
    MixerControlTable table;
    for (int d = 0; d < mixer.DestinationCount(); ++d) {
        const TMixerDestination* dest = mixer.Destination(d);
        for (int c = 0; c < static_cast<int>(dest->line.controls.size()); ++c) AddControlEntry(table, mixer, d, -1, c);
        for (int s = 0; s < static_cast<int>(dest->connections.size()); ++s)
            for (int c = 0; c < static_cast<int>(dest->connections[static_cast<std::size_t>(s)].line.controls.size());
                 ++c)
                AddControlEntry(table, mixer, d, s, c);
    }
    for (int i = 0; i < static_cast<int>(table.entries.size()); ++i) {
        const MixerControlEntry& e = table.entries[static_cast<std::size_t>(i)];
        if (e.source != -1) continue;
        if (e.destination == 0) {
            if (e.kind == "VOLUME") table.masterOutVolume = i;
            if (e.kind == "TREBLE") table.masterOutTreble = i;
            if (e.kind == "BASS") table.masterOutBass = i;
            if (e.kind == "METER") table.masterOutMeter = i;
        } else if (e.destination == 1) {
            if (e.kind == "VOLUME") table.masterInVolume = i;
            if (e.kind == "METER") table.masterInMeter = i;
        }
    }
    // This needs the complete table, since a meter may follow its volume. Entries 4 VOLUME and 5
    // METER of source 0, then 6 VOLUME of source 1, give {4, true, 5} and {6, false, -1}.
    BuildSourceList(table, 0, table.outputSources);
    BuildSourceList(table, 1, table.inputSources);
    return table;
}

const MixerLine* EntryLine(TAudioMixer& mixer, const MixerControlEntry& entry) {
    return mixer.Line(entry.destination, entry.source);
}

const MixerControl* EntryControl(TAudioMixer& mixer, const MixerControlEntry& entry) {
    const MixerLine* line = EntryLine(mixer, entry);
    if (!line || entry.control < 0 || entry.control >= static_cast<int>(line->controls.size())) return nullptr;
    return &line->controls[static_cast<std::size_t>(entry.control)];
}

}  // namespace velquor::mixer
