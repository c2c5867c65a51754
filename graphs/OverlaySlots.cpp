/*
 * Connects the overlay slots in FreqOverlays with their files and their stored settings.
 * LoadOverlaySlots fills the table, SetOverlayFromWindow writes a measurement bank to the slot's
 * own file and then records it there, and CheckOverlayFile judges a file by its header fields
 * against the current FFT length and input rate.
 */
#include "graphs/OverlaySlots.h"

#include <algorithm>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileWriters.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "graphs/FreqGraphValues.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace velquor {

OverlayFileCheck CheckOverlayFile(const std::string& fileName) {
    OverlayFileCheck c;
    WavHeaderFields h;
    c.Readable = ReadWavHeaderFields(fileName, h);
    if (!c.Readable) return c;
    // 16384 bytes are 1024 bins of 16 bytes. A 16384-point spectrum holds 16385 x 16 = 262160
    // bytes; the integer division gives 16 and drops the extra bin, and 16 x 1024 matches the FFT
    // length.
    c.K = h.FileBytes / 16384;
    c.SampleRate = h.SampleRate;
    c.Matches = c.K * 1024 == FFTLength() && c.SampleRate == InputSampleRate();
    c.Info = "Size = " + std::to_string(c.K) + "K   Fs = " + std::to_string(c.SampleRate) + " Hz";
    return c;
}

std::string OverlayFilePath(int slot) {
    const std::string folder = Settings().ReadString("CalibComp", "DefDataDir", (ExecutableFolder() / "Data").string());
    return folder + "/Overlay" + std::to_string(slot) + ".spe";
}

bool SetOverlayFromWindow(int slot, int kind) {
    if (slot < 1 || slot > FreqOverlaySlots) return false;
    if (kind <= 0) {
        MessageDlg("Cannot set Overlay. Please press F5 and click on the selected spectrum window", MsgType::Error);
        return false;
    }
    const std::string file = OverlayFilePath(slot);
    const int bank = BankOfMeasurementKind(kind);
    // Writes one value more than the FFT length, 16 bytes (128 bits) each. The slot is changed
    // only after the file is written, so a failure keeps its previous file and flag.
    if (!SaveSpectrumFile(DataBank[static_cast<std::size_t>(bank)], std::string(20, ' '), kind, file,
                          (FFTLength() + 1) * 16, InputSampleRate(), 16, 128, "MONO",
                          "Overlay " + std::to_string(slot)))
        return false;
    FreqOverlaySlot& s = FreqOverlays[static_cast<std::size_t>(slot - 1)];
    s.File = file;
    s.Enabled = true;
    return true;
}

void LoadOverlaySlots() {
    IniFile& store = Settings();
    for (int slot = 1; slot <= FreqOverlaySlots; ++slot) {
        FreqOverlaySlot& s = FreqOverlays[static_cast<std::size_t>(slot - 1)];
        // The defaults go in first because each read below passes the slot's present value as its
        // fallback.
        s = DefaultOverlays[static_cast<std::size_t>(slot - 1)];
        const std::string n = std::to_string(slot);
        // The mask keeps the 24 colour bits: a stored -1 becomes 0xFFFFFF, white.
        s.Color = static_cast<std::uint32_t>(
            store.ReadInteger("FreqOverlay", "FreqOverColor" + n, static_cast<int>(s.Color)) & 0xFFFFFF);
        s.Enabled = store.ReadBool("FreqOverlay", "FreqOverEnabled" + n, s.Enabled);
        s.File = store.ReadString("FreqOverlay", "FreqOverFile" + n, s.File);
        s.Offset = std::clamp(store.ReadInteger("FreqOverlay", "FreqOverOffset" + n, s.Offset), -200, 200);
    }
}

}  // namespace velquor
