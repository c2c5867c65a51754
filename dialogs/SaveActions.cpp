/*
 * Writes the data behind a measurement window to a file in the format named by the extension.
 * SaveWindowData checks that kind and extension go together and passes the job to the scope,
 * impulse or spectrum routine, which gathers the shared measurement data and calls the writer for
 * that format. Spectrum text has its own public entry, SaveSpectrumAsText, which the spectrum
 * routine uses as well. The writers' success or failure is returned unchanged to the caller. The
 * remaining functions supply what a save dialog shows: the file types for a kind, a note on
 * precision and a summary of the data.
 */
#include "dialogs/SaveActions.h"

#include <algorithm>

#include "core/files/DataFileWriters.h"
#include "core/files/ScopeSampleUnits.h"
#include "core/files/TextExports.h"
#include "core/scales/BandValues.h"
#include "core/scales/BinDisplayValue.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

const FileTypeEntry WavType{"Windows PCM WAV File (*.wav)", "*.wav"};
const FileTypeEntry TimType{"MLSSA Time Domain Data (*.tim)", "*.tim"};
const FileTypeEntry TxtType{"ASCII Text Data (*.txt)", "*.txt"};
// Ends each list of types that is not empty. SaveWindowData still needs a definite extension, so
// ".*" only leads to its message.
const FileTypeEntry AllType{"All Files (*.*)", "*.*"};
const FileTypeEntry IreType{"Floating Point Impulse Response (*.ire)", "*.ire"};
const FileTypeEntry SpeType{"Floating Point Frequency Domain Data (*.spe)", "*.spe"};

bool isSpectrumKind(int kind) { return IsSpectrumMeasurementKind(kind); }

std::string channelText() { return PcmInChannels == 2 ? "STEREO" : "MONO"; }

// Counts whole frames, one sample per channel: 65536 bytes of 16-bit stereo at 4 bytes a frame
// give 16384. The second limit keeps the interleaved index inside ScopeData, and the minimum of
// one byte prevents a division by zero.
int inputFrames() {
    const int frameBytes = std::max(1, PcmInBits / 8) * std::clamp(PcmInChannels, 1, 2);
    return std::min(PcmInBytesInBuffer / frameBytes, ScopeDataElements / std::clamp(PcmInChannels, 1, 2) - 1);
}

// At least one sample, and few enough that the elements 0..count - 1 lie inside the response
// arrays.
int impulseCount() { return std::clamp(MLSLength, 1, ImpulseResponseElements - 1); }

// One channel of the scope data (stereo is interleaved).
std::vector<Extended> scopeChannel(int channel) {
    const int channels = std::clamp(PcmInChannels, 1, 2);
    std::vector<Extended> v(static_cast<std::size_t>(inputFrames()));
    // In stereo, frame 3 of channel 1 is element 3 * 2 + 1 = 7. In mono the channel is limited to
    // 0, so asking for the second channel gives the same data as the first.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = ScopeData[i * channels + std::min(channel, channels - 1)];
    return v;
}

bool saveScope(const std::string& path, const std::string& ext, const std::string& comment) {
    const int frames = inputFrames();
    if (ext == ".wav") {
        const int channels = std::clamp(PcmInChannels, 1, 2);
        // ScopeToSamples gets a copy, so the scope data on display stays as it is. The copy keeps
        // the interleaved order and holds frames * channels values.
        std::vector<Extended> samples(ScopeData.begin(), ScopeData.begin() + std::max(frames, 0) * channels);
        ScopeToSamples(samples, channels);
        return SaveScopeWav(samples, path, frames, InputSampleRate(), channelText(), comment);
    }
    if (ext == ".tim") {
        const auto channel = scopeChannel(SaveAsTimChann == 1 ? 1 : 0);
        return SaveTimFile(channel, 1, path, frames, InputSampleRate(), 0, comment);
    }
    // Only ".txt" is left here, because SaveWindowData lets through just the three scope
    // extensions. Both channels are passed along with the flags that choose between them.
    const auto ch1 = scopeChannel(0), ch2 = scopeChannel(1);
    return SaveTimeText(path, comment, ch1, ch2, ScopeexpFrom, ScopeexpTo, InputSampleRate(), ScopeexpChan1,
                        ScopeexpChan2, static_cast<char>(FreqExportAsciiCharSeparator), ExpOpt7);
}

bool saveImpulse(const std::string& path, const std::string& ext, const std::string& comment) {
    const int count = impulseCount();
    // An empty span stands for the absent right channel in mono, so the second array is not handed
    // to the .ire and .wav writers.
    const std::span<const Extended> right =
        PcmInChannels == 2 ? std::span<const Extended>(ImpulseResponse2) : std::span<const Extended>();
    if (ext == ".ire") return SaveImpulseFile(ImpulseResponse1, right, path, count, InputSampleRate(), channelText(),
                                              comment);
    if (ext == ".wav") {
        // Scaled by the frames written (0..count - 1), element 0 included.
        const Extended p1 = PeakOfFrames(ImpulseResponse1, 0, count - 1);
        const Extended p2 = PcmInChannels == 2 ? PeakOfFrames(ImpulseResponse2, 0, count - 1) : 0;
        return ExportImpulseWav(ImpulseResponse1, right, path, 0, count - 1, InputSampleRate(), 10, 80, channelText(),
                                comment, p1, p2, SaveWavMaxVal);
    }
    if (ext == ".tim") {
        // The second response is taken only when it is chosen and the input is stereo. In mono the
        // choice is ignored and the first response is written.
        const auto& source = SaveAsTimChann == 1 && PcmInChannels == 2 ? ImpulseResponse2 : ImpulseResponse1;
        return SaveTimFile(source, 1, path, count, InputSampleRate(), 1, comment);
    }
    return SaveTimeText(path, comment, ImpulseResponse1, ImpulseResponse2, IRexpFrom, IRexpTo, InputSampleRate(),
                        IRexpChan1, IRexpChan2, static_cast<char>(FreqExportAsciiCharSeparator), ExpOpt7);
}

bool octaveView(const Spectrum_ViewState& view) { return view.XAxis == XAxisOctaveBands; }

// Text is dealt with before the octave test because SaveSpectrumAsText makes that distinction
// itself. What remains is .spe, written as octave bands, third-octave bands or narrow-band values
// according to the view.
bool saveSpectrum(int kind, const Spectrum_ViewState& view, const std::string& path, const std::string& ext,
                  const std::string& comment) {
    const std::optional<int> bank = KnownBankOfMeasurementKind(kind);
    if (!bank) {
        MessageDlg("Not a valid file", MsgType::Error);
        return false;
    }
    if (ext == ".txt") return SaveSpectrumAsText(kind, view, path, comment);
    if (octaveView(view)) {
        return view.Octave == OctaveWhole ? SaveOctaveFile(*bank, kind, "1/1 Octave Band", path, InputSampleRate(),
                                                           comment)
                                          : SaveThirdOctaveFile(*bank, kind, "1/3 Octave Band", path,
                                                                InputSampleRate(), comment);
    }
    // An FFT length of 1024 gives 1025 values, and at 16 bytes each the size passed on is 16400.
    const int values = FFTLength() + 1;  // elements 0..N, as the reader expects
    return SaveSpectrumFile(DataBank[*bank], "Narrow Band", kind, path, values * 16, InputSampleRate(), 16, 128,
                            "MONO", comment);
}

}  // namespace

std::vector<FileTypeEntry> SaveFileTypes(int kind) {
    if (kind == ScopeKind) return {WavType, TimType, TxtType, AllType};
    if (kind == ImpulseResponseKind) return {IreType, TimType, WavType, TxtType, AllType};
    if (isSpectrumKind(kind)) return {SpeType, TxtType, AllType};
    return {};
}

// A combination without a rule keeps the previous text: choosing .tim for the scope leaves the
// note as it was.
std::string PrecisionNote(int kind, const std::string& extension, const std::string& previous) {
    const bool common = extension == ".txt" || extension == ".*" || extension.empty();
    if (kind == ScopeKind && (extension == ".wav" || common)) return "No loss";
    if (kind == ImpulseResponseKind && (extension == ".ire" || common)) return "No loss";
    if (kind == ImpulseResponseKind && extension == ".wav") return "80 bits->16 bits Loss Precision";
    if (IsSelectionSpectrumKind(kind) && (extension == ".spe" || common)) return "No loss";
    return previous;
}

SaveInfoView SaveInformation(int kind) {
    SaveInfoView v;
    // Bytes in 1024 frames: 16-bit stereo gives 2 * 2 * 1024 = 4096, so a buffer of 65536 bytes
    // shows as 16K samples. The floating-point division lets Round choose the nearest K instead of
    // cutting off the fraction.
    const Extended perK = static_cast<Extended>(std::max(1, PcmInBits / 8)) * std::max(1, PcmInChannels) * 1024;
    const std::int64_t samples = Round(PcmInBytesInBuffer / perK);
    if (kind == ScopeKind) {
        v.Label4 = "Scope Window";
        v.Label1 = std::to_string(PcmInBits) + " bits/sample";
        v.Label6 = IntToStr(samples) + "K samples - " + IntToStr(Round(PcmInBytesInBuffer / 1024.0L)) + " Kbytes";
        v.Label7 = "Selection: NONE";
    } else if (kind == ImpulseResponseKind) {
        v.Label4 = "Impulse Response Window";
        v.Label1 = "80 bits/sample";
        // 80 bits are 10 bytes a sample, so 16K samples show as 160 Kbytes.
        v.Label6 = IntToStr(samples) + "K samples - " + IntToStr(samples * 10) + " Kbytes";
        v.Label7 = "Selection A: NONE";
        v.Label8 = "Selection B: NONE";
    } else if (isSpectrumKind(kind)) {
        // Whole K only, so a length below 1024 shows as 0K. A length of 16384 gives 16K samples
        // and, at 16 bytes each, 256 Kbytes.
        const int k = FFTLength() / 1024;
        v.Label4 = "Frequency Data";
        v.Label1 = "64+64 bits/sample";
        v.Label6 = std::to_string(k) + "K samples - " + std::to_string(k * 16) + " Kbytes";
    } else {
        // Other kinds get the view as constructed, without the channel and rate labels set below.
        return v;
    }
    v.Label12 = std::to_string(PcmInChannels) + (PcmInChannels == 2 ? " channels" : " channel");
    v.Label13 = std::to_string(PcmInSamplingFrequency) + " Hz";
    return v;
}

// The extension must match exactly, in lower case and with its dot; the path is not examined for
// it here. False can mean a refused combination or a failed write.
bool SaveWindowData(int kind, const Spectrum_ViewState& view, const std::string& path, const std::string& extension,
                    const std::string& comment) {
    if (kind == ScopeKind && (extension == ".wav" || extension == ".tim" || extension == ".txt"))
        return saveScope(path, extension, comment);
    if (kind == ImpulseResponseKind &&
        (extension == ".ire" || extension == ".wav" || extension == ".tim" || extension == ".txt"))
        return saveImpulse(path, extension, comment);
    if (isSpectrumKind(kind) && (extension == ".spe" || extension == ".txt"))
        return saveSpectrum(kind, view, path, extension, comment);
    MessageDlg("Please choose a file type", MsgType::Warning);
    return false;
}

// A kind without a data bank returns false without a message; saveSpectrum reports that case
// before it calls this.
bool SaveSpectrumAsText(int kind, const Spectrum_ViewState& view, const std::string& path, const std::string& title) {
    const std::optional<int> bank = KnownBankOfMeasurementKind(kind);
    if (!bank) return false;
    SpectrumTextFormat format;
    // The characters in effect: the settings window sets them as they are
    // edited, and a Cancel there keeps them until its next show.
    format.separator = static_cast<char>(FreqExportAsciiCharSeparator);
    format.endOfLine = static_cast<char>(EOLFreqExportAsciiCharSeparator);
    format.blanks = FreqExportSpacesBetweenValues;
    format.simpleForm = ExpOpt7;
    const int n = FFTLength(), rate = InputSampleRate();
    std::vector<std::vector<Extended>> rows;
    // The bands are computed for this view first, because the rows are then read from the shared
    // band tables. The column options ExpOpt1 to ExpOpt6 play no part here: each row is a centre
    // frequency and one value.
    if (octaveView(view)) {
        const bool whole = view.Octave == OctaveWhole;
        if (whole) ComputeOctaveBands(kind, *bank, view, rate, n);
        else ComputeThirdOctaveBands(kind, *bank, view, rate, n);
        // Whole octaves give bands 0..14, which is 15 rows; third octaves give 10..43, which is 34
        // rows.
        const int first = whole ? 0 : 10, last = whole ? 14 : 43;
        for (int b = first; b <= last; ++b)
            rows.push_back({whole ? OctaveBandCentres[b] : ThirdOctaveBandCentres[b],
                            whole ? OctaveBandValues[*bank][b] : ThirdOctaveBandValues[*bank][b]});
        return SaveSpectrumText(path, title, {"Freq (Hz)", "Value"}, rows, format);
    }
    struct Column {
        bool on;
        const char* heading;
        std::uint8_t axis, scale;
    };
    // This order is the order of the columns in the file. Headings and rows both walk this array
    // with the same test, which keeps each value under its heading; with no option set, only the
    // frequency is written.
    const Column columns[] = {
        {ExpOpt1, "Magnitude (Lin.)", YAxisMagnitude, YScaleModuleLin},
        {ExpOpt2, "Magnitude (Squ.)", YAxisMagnitude, YScalePowerLin},
        {ExpOpt3, "Magnitude (Squ., dB)", YAxisMagnitude, YScalePowerDb},
        {ExpOpt4, "Phase", YAxisPhase, YScaleModuleLin},
        {ExpOpt5, "Real Part", YAxisRealPart, YScaleModuleLin},
        {ExpOpt6, "Imaginary Part", YAxisImaginaryPart, YScaleModuleLin},
    };
    std::vector<std::string> headings{"Freq (Hz)"};
    for (const Column& c : columns)
        if (c.on) headings.push_back(c.heading);
    // Runs from 0 Hz up to and including half the sampling rate. With a rate of 48000 and n =
    // 16384, row 1 is at about 2.93 Hz and the last, row 8192, at 24000 Hz.
    for (int k = 0; k <= n / 2; ++k) {
        const Extended freq = static_cast<Extended>(k) * rate / n;
        std::vector<Extended> row{freq};
        for (const Column& c : columns) {
            if (!c.on) continue;
            // A copy of the view, so that only axis and scale change per column while its other
            // settings still shape the value. Frequency step k is read from bank element k + 1.
            Spectrum_ViewState shown = view;
            shown.YAxis = c.axis;
            shown.YScale = c.scale;
            row.push_back(BinDisplayValue(kind, DataBank[*bank][k + 1], shown, n, freq));
        }
        rows.push_back(std::move(row));
    }
    return SaveSpectrumText(path, title, headings, rows, format);
}

}  // namespace velquor
