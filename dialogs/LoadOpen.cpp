#include "dialogs/LoadOpen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>
#include <vector>

#include "core/engine/EngineValues.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/WaveIO.h"
#include "core/files/DataFileHeader.h"
#include "core/files/DataFileReaders.h"
#include "core/files/ScopeSampleUnits.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/StimulusBuilder.h"
#include "dialogs/DialogHost.h"
#include "dialogs/FolderFileView.h"
#include "dialogs/LoadFileInformation.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

using Samples = std::vector<Extended>;

// ---- what a rate change clears ----
void clearBanks() {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(FFTLength()) + 2, DataBankElements);
    for (int b = 0; b <= 2; ++b) std::fill_n(DataBank[b].begin(), n, ComplexValue{});
}
std::size_t mlsValues(std::size_t size) { return std::min<std::size_t>(static_cast<std::size_t>(MLSLength), size); }
void clearImpulseResponses() {
    std::fill_n(ImpulseResponse1.begin(), mlsValues(ImpulseResponse1.size()), 0.0L);
    std::fill_n(ImpulseResponse2.begin(), mlsValues(ImpulseResponse2.size()), 0.0L);
}
void clearScope() { std::fill_n(ScopeData.begin(), mlsValues(ScopeData.size()), 0.0L); }
void clearInSamples() {
    InSamples1.fill(0);
    InSamples2.fill(0);
}

enum Clears { Banks = 1, Impulses = 2, Scope = 4, InSamples = 8 };

// The periods and filters of the old rate or channel count would play wrong
// (a 1 kHz sine built at 48000 Hz sounds at 915 Hz at 44100 Hz). The output
// would rebuild it when it opens; built now, "save generated signal" is right
// at once, and bank 4, the builder's work space, keeps the plug-in spectrum
// this load may have read.
void rebuildStaleStimulus() {
    if (!OutputSignalIsStale()) return;
    constexpr int builderBank = 4;
    const std::vector<ComplexValue> kept(DataBank[builderBank].begin(), DataBank[builderBank].end());
    BuildOutputSignal();
    std::copy(kept.begin(), kept.end(), DataBank[builderBank].begin());
}

void adoptRate(int rate, int clears) {
    const bool changed = PcmInSamplingFrequency != rate || PcmOutSamplingFrequency != rate;
    if (PcmInSamplingFrequency != rate) {
        if (clears & Banks) clearBanks();
        if (clears & Impulses) clearImpulseResponses();
        if (clears & Scope) clearScope();
        if (clears & InSamples) clearInSamples();
    }
    PcmInSamplingFrequency = PcmOutSamplingFrequency = rate;
    Settings().WriteInteger("PCM_IN", "Sampling Frequency", rate);
    Settings().WriteInteger("PCM_OUT", "Sampling Frequency", rate);
    if (!changed) return;
    // The weighting and microphone tables hold one entry per bin of the old rate.
    BuildCompensationTables();
    rebuildStaleStimulus();
}

// The window that shows the loaded data is the active one, so that the
// " (Loaded)" caption goes to it and not to another kind's window.
void ensureTimeWindow(int kind) {
    DialogHost& host = CurrentDialogHost();
    if (host.HasChildOfKind(kind)) return host.ActivateChildOfKind(kind);
    if (kind == ScopeKind)
        host.CreateNewTime();
    else
        host.CreateNewImp();
}

void setChannels(int channels) {
    PcmInChannels = PcmOutChannels = channels;
    Settings().WriteInteger("PCM_IN", "Channels", channels);
    Settings().WriteInteger("PCM_OUT", "Channels", channels);
    rebuildStaleStimulus();
}

void copyInto(const Samples& from, std::span<Extended> to) {
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

void findIrPeaks(int count) {
    const int n = std::clamp(count, 0, ImpulseResponseElements - 1);
    FindPeak(ImpulseResponse1.data(), n, IrPeakIndex1, IrPeak1);
    FindPeak(ImpulseResponse2.data(), n, IrPeakIndex2, IrPeak2);
}

void findScopePeak(int count) {
    ScopePeakLeft = ScopePeakRight = 0;
    ScopePeakIndexLeft = ScopePeakIndexRight = 0;
    FindPeak(ScopeData.data(), std::clamp(count, 0, ScopeDataElements - 1), ScopePeakIndexLeft, ScopePeakLeft);
}

// A selection of the file's trailer; start -1 says there is none. Bounds no selection can have
// (negative, reversed, starting past the array) count as none too, and an end past the array
// (a longer file, cut on loading) ends with it: the windows and plug-ins compute with them.
void adoptSelection(TimeSelection& selection, int start, int end, int elements) {
    if (start < 0 || end < start || start >= elements) {
        selection.Exists = false;  // the bounds stay
        return;
    }
    selection.Start = start;
    selection.End = std::min(end, elements - 1);
    selection.Exists = true;
}

// A loaded impulse response: its window and rate, both channels cleared before
// the new data (right is null for a one-channel text file).
void adoptImpulse(int rate, const Samples& left, const Samples* right) {
    ensureTimeWindow(ImpulseResponseKind);
    adoptRate(rate, Banks | Scope | InSamples);
    std::fill_n(ImpulseResponse1.begin(), ImpulseResponseClearCount, 0.0L);
    std::fill_n(ImpulseResponse2.begin(), ImpulseResponseClearCount, 0.0L);
    copyInto(left, ImpulseResponse1);
    if (right) copyInto(*right, ImpulseResponse2);
}

// The peaks of the new impulse response are also its normalisation peaks.
void adoptIrPeaks(int count) {
    findIrPeaks(count);
    IrNormPeak1 = IrPeak1;
    IrNormPeak2 = IrPeak2;
}

// ---- the branches; each returns false when nothing was loaded ----

bool loadText(const std::string& path) {
    Samples left(ImpulseResponseElements, 0.0L);
    int count = 0, rate = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    if (!LoadAsciiImpulse(left, path, count, rate, align, bits, channels)) return false;
    adoptImpulse(rate, left, nullptr);
    adoptIrPeaks(count);
    return true;
}

bool loadIre(const std::string& path) {
    if (!LoadFileInfo.HeaderValid) return false;
    Samples left(ImpulseResponseElements, 0.0L), right(ImpulseResponseElements, 0.0L);
    int count = 0, rate = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    if (!LoadImpulseFile(left, right, path, count, rate, align, bits, channels)) return false;
    adoptImpulse(rate, left, &right);
    adoptIrPeaks(count * ChannelsOfText(channels));
    const ExtraInfoTrailer& t = LoadFileInfo.Trailer;
    adoptSelection(IrSelectionA, t.SelAStart, t.SelAEnd, ImpulseResponseElements);
    adoptSelection(IrSelectionB, t.SelBStart, t.SelBEnd, ImpulseResponseElements);
    return true;
}

bool waveAcceptable(bool asImpulse) {
    if (!LoadFileInfo.HeaderValid) return false;
    if (LoadFileInfo.Bits != 16) {
        MessageDlg("Only 16 bit files can be loaded", MsgType::Error);
        return false;
    }
    // No input mode takes more than two channels: asking for the stereo mode would not help.
    if (LoadFileInfo.FileChannels > 2) {
        MessageDlg("Only 1 or 2 channel files can be loaded", MsgType::Error);
        return false;
    }
    const std::string mode = asImpulse ? "(Impulse Response Mode)" : "(Scope Mode)";
    if (PcmInChannels == 1 && LoadFileInfo.Channels == 2) {
        MessageDlg("For loading 2 channel WAV files " + mode +
                       ", please set 2 Channels Input Mode in Settings/General Window",
                   MsgType::Error);
        return false;
    }
    if (PcmInChannels == 2 && LoadFileInfo.Channels == 1) {
        MessageDlg("For loading MONO WAV files " + mode + ", please set 1 Channel Input Mode in Settings/General Window",
                   MsgType::Error);
        return false;
    }
    return true;
}

bool loadWavAsScope(const std::string& path, bool shownAsImpulse) {
    if (!waveAcceptable(false)) return false;
    if (shownAsImpulse)
        MessageDlg("WARNING: Loading an Impulse Response in Scope Window", MsgType::Confirmation);
    Samples scope(ScopeDataElements, 0.0L);
    int bytes = 0, rate = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    if (!LoadWavAsScope(scope, path, bytes, rate, align, bits, channels)) return false;
    const std::size_t loaded = std::min(static_cast<std::size_t>(std::max(bytes, 0)) / 2, scope.size());
    ScopeFromSamples(std::span<Extended>(scope).first(loaded), ChannelsOfText(channels));
    ensureTimeWindow(ScopeKind);
    ClearBuffer(RecBuffer, PcmInBytesInBuffer + 1);
    TotPowerPeakLeft = 0;
    adoptRate(rate, Banks | Impulses);
    copyInto(scope, ScopeData);
    setChannels(ChannelsOfText(channels));
    clearInSamples();
    findScopePeak(bytes / 2);
    adoptSelection(ScopeSelection, LoadFileInfo.Trailer.ScopeStart, LoadFileInfo.Trailer.ScopeEnd,
                   ScopeDataElements);
    return true;
}

bool loadWavAsImpulse(const std::string& path) {
    if (!waveAcceptable(true)) return false;
    Samples left(ImpulseResponseElements, 0.0L), right(ImpulseResponseElements, 0.0L);
    int bytes = 0, rate = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    if (!LoadWavAsImpulse(left, right, path, bytes, rate, align, bits, channels, NormWavIRTo1)) return false;
    adoptImpulse(rate, left, &right);
    const int channelCount = ChannelsOfText(channels);
    setChannels(channelCount);
    adoptIrPeaks(bytes / (2 * channelCount));
    return true;
}

// The bank of a spectrum file's kind, or nothing for a kind no window shows.
std::optional<int> spectrumBank() {
    const ExtraInfoTrailer& t = LoadFileInfo.Trailer;
    const bool frequency = t.Kind == ExtraInfoKind::FFTData || t.Kind == ExtraInfoKind::ThirdOctave ||
                           t.Kind == ExtraInfoKind::Octave;
    if (!frequency || !IsSpectrumMeasurementKind(t.IdType)) return std::nullopt;
    return KnownBankOfMeasurementKind(t.IdType);
}

void ensureSpectrumWindow(int kind) {
    DialogHost& host = CurrentDialogHost();
    if (host.HasChildOfKind(kind)) return host.ActivateChildOfKind(kind);
    host.CascadeChildren();
    host.CreateChildWindow("Loaded " + std::to_string(host.NextWindowNumber()), kind);
    ++SpecWindowCount;
    if (IsPluginKind(kind)) host.OpenPlugin(PluginTable[kind].FileName);
    host.CascadeChildren();
}

bool loadSpectrum(const std::string& path) {
    if (!LoadFileInfo.HeaderValid) return false;
    const std::optional<int> bank = spectrumBank();
    if (!bank) {
        MessageDlg(NotAValidFile, MsgType::Error);
        return false;
    }
    const ExtraInfoTrailer& t = LoadFileInfo.Trailer;
    int bytes = 0, rate = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    if (t.Kind == ExtraInfoKind::FFTData) {
        // A spectrum of a length no FFT has would not load at any size the message could name.
        const int length = LoadFileInfo.Samples - 1;
        if (length < 2 || length > (1 << MaxBufferOrder) || (length & (length - 1)) != 0) {
            MessageDlg(NotAValidFile, MsgType::Error);
            return false;
        }
        if (length != FFTLength()) {
            PluginFormsMinimized around;
            MessageDlg("Current FFT size must be equal to " + std::to_string(length / 1024) +
                           "K to load this file\rPlease set the correct size in Settings window",
                       MsgType::Error);
            return false;
        }
        std::vector<ComplexValue> values(DataBankElements);
        if (!LoadSpectrumValues(values, path, bytes, rate, align, bits, channels)) return false;
        std::copy(values.begin(), values.end(), DataBank[*bank].begin());
        std::fill(&ThirdOctaveBandValues[*bank][10], &ThirdOctaveBandValues[*bank][43] + 1, 0.0L);
        std::fill_n(OctaveBandValues[*bank], 15, 0.0L);
    } else {
        const bool third = t.Kind == ExtraInfoKind::ThirdOctave;
        if (!(third ? LoadThirdOctaveFile : LoadOctaveFile)(*bank, path, bytes, rate, align, bits, channels))
            return false;
        std::fill_n(DataBank[*bank].begin(), std::min<std::size_t>(FFTLength() + 2, DataBankElements),
                    ComplexValue{});
    }
    ensureSpectrumWindow(t.IdType);
    adoptRate(rate, Impulses | Scope | InSamples);
    // The channel count stays: a spectrum file is always "MONO", which says
    // nothing of the recording, and the next cycle records in the format the
    // input buffers and the stimulus were made for.
    DialogHost& host = CurrentDialogHost();
    if (host.OverlayWindowShowing()) host.CheckOverlays();
    return true;
}

// The Scope window plays RecBuffer: 16-bit samples of the loaded values (as
// the scope data holds them, interleaved for stereo), the peak at full scale.
// Silent data leaves the buffer as it is; a sample that is not a number (a
// damaged file) plays as silence.
void refillRecordingBuffer(int values) {
    if (ScopePeakLeft == 0) return;
    const Extended scale = 32767.0L / ScopePeakLeft;
    const int samples = std::min(values, static_cast<int>(RecBuffer.size() / 2));
    for (int i = 0; i < samples; ++i) {
        const Extended scaled = ScopeData[i] * scale;
        const auto v = std::isnan(scaled) ? std::int16_t{0}
                                          : static_cast<std::int16_t>(std::clamp<Extended>(scaled, -32768, 32767));
        RecBuffer[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
        RecBuffer[2 * i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
}

bool loadTim(const std::string& path, const std::string& bareName) {
    if (!LoadFileInfo.TimHeaderValid) return false;
    const int kind = LoadFileInfo.TimKind;
    Samples scope(kind == 0 ? ScopeDataElements : 1, 0.0L), impulse(kind == 1 ? ImpulseResponseElements : 1, 0.0L);
    int fileBytes = 0, rate = LoadFileInfo.SampleRate, count = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    if (kind != 2 && !LoadTimFile(scope, impulse, path, fileBytes, channels, align, bits, rate, count)) return false;
    DialogHost& host = CurrentDialogHost();
    if (kind == 0) {
        ensureTimeWindow(ScopeKind);
        adoptRate(rate, Banks | Impulses | InSamples);
        // The file holds one channel; with a stereo input it becomes channel 1
        // of the interleaved scope data and channel 2 is silent.
        const int inputChannels = std::clamp(PcmInChannels, 1, 2);
        const std::size_t values =
            std::min<std::size_t>((static_cast<std::size_t>(count) + 1) * inputChannels, ScopeData.size());
        ScopeData.fill(0.0L);
        for (std::size_t i = 0; i * inputChannels < values && i < scope.size(); ++i)
            ScopeData[i * inputChannels] = scope[i];
        findScopePeak(static_cast<int>(values) - 1);
        refillRecordingBuffer(static_cast<int>(values));
    } else if (kind == 1) {
        ensureTimeWindow(ImpulseResponseKind);
        adoptRate(rate, Banks | Scope | InSamples);
        std::fill_n(ImpulseResponse1.begin(), ImpulseResponseClearCount, 0.0L);
        std::fill_n(ImpulseResponse2.begin(), ImpulseResponseClearCount, 0.0L);
        copyInto(impulse, ImpulseResponse1);
        findIrPeaks(count);
    } else {
        adoptRate(rate, 0);
    }
    // The channel counts stay as set: switching to one channel here would make
    // the next cycle record twice the frames the stimulus was built for.
    if (kind <= 1) host.SetCaptionOfKind(kind, std::filesystem::path(bareName).stem().string());
    return true;
}

}  // namespace

std::string LoadedCaption(const std::string& fileName, const std::string& mruName) {
    std::string bare = std::filesystem::path(fileName).filename().string();
    bare = bare.size() > 4 ? bare.substr(0, bare.size() - 4) : std::string();
    return (bare.empty() ? mruName : bare) + " (Loaded)";
}

bool OpenLoadFile(const LoadRequest& request) {
    if (request.name.empty()) {
        MessageDlg("No File Selected", MsgType::Error);
        return false;
    }
    // The recording's next pass would overwrite the loaded data, and the
    // measurement would carry the file's rate instead of the card's. Playing
    // alone records nothing.
    if (Recording) {
        MessageDlg("Stop the measurement cycle before loading a file", MsgType::Warning);
        return false;
    }
    const std::string& ext = request.extension;
    if (ext != ".txt" && ext != ".ire" && ext != ".wav" && ext != ".spe" && ext != ".tim") return false;
    const std::string path = JoinFolder(request.folder, request.name);
    const FileInfoView shown = ReadFileInformation(path, ext);

    bool loaded = false;
    if (ext == ".txt") loaded = loadText(path);
    else if (ext == ".ire") loaded = loadIre(path);
    else if (ext == ".wav") loaded = LoadWavAs == 0 ? loadWavAsScope(path, shown.Label4 == ImpulseResponseInfo)
                                                    : loadWavAsImpulse(path);
    else if (ext == ".spe") loaded = loadSpectrum(path);
    else loaded = loadTim(path, request.name);
    if (!loaded) return false;

    DialogHost& host = CurrentDialogHost();
    host.RefreshMainWindow();
    host.RefreshTimeWindows();
    if (ext == ".spe") host.RefreshSpectrumWindows();
    host.AddRecentFile(path);
    if (ext != ".tim") host.SetActiveChildCaption(LoadedCaption(request.name, request.mruName));
    return true;
}

}  // namespace velquor
