#include "core/signal/StimulusFiles.h"

#include <algorithm>
#include <filesystem>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/SignalBuffer.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

bool fileExists(const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

// Reads the payload into SignalBuffer from its first byte: the smallest of the
// header's data size, the bytes the file really holds and the period.
void copyPayload(const WavHeaderFields& h, int signalBytes) {
    const std::int64_t available = std::max<std::int64_t>(0, h.FileSize - h.DataOffset);
    const std::int64_t wanted = std::min<std::int64_t>({std::max(0, h.DataBytes), available, signalBytes,
                                                        static_cast<std::int64_t>(SignalBuffer.size())});
    ReadBlock(SignalBuffer.data(), static_cast<std::size_t>(wanted));
}

// What the samples of a non-PCM file are, for the refusal messages.
std::string CodingName(std::uint16_t tag) {
    switch (tag) {
    case WaveFormatFloat: return "IEEE floating point";
    case WaveFormatALaw: return "A-law";
    case WaveFormatMuLaw: return "mu-law";
    default: return "coded with format tag " + IntToStr(tag);
    }
}

// Only integer PCM bytes can be copied to the output as they are.
std::string NotPcmText(const std::string& what, const std::string& fileName, std::uint16_t tag) {
    return what + " " + fileName + " does not hold integer PCM samples (its samples are " + CodingName(tag) +
           ").\rOnly PCM WAV files can be played.";
}

// Moves the period in SignalBuffer so that its frame 0 becomes frame startOffset mod P.
void startPeriodAt(const OutputFormat& format, int signalBytes, long long startOffset) {
    const int frameBytes = format.frameBytes();
    const long long period = frameBytes > 0 ? signalBytes / frameBytes : 0;
    if (period <= 0) return;
    const long long shift = ((startOffset % period) + period) % period;
    const auto begin = SignalBuffer.begin();
    const auto end = begin + period * frameBytes;
    std::rotate(begin, end - shift * frameBytes, end);
}

void disableUserMls() {
    UseCustomMLS = false;
    Settings().WriteBool("MLS", "UseCustomMLS", false);
}

}  // namespace

bool CopyCustomWavSignal(const std::string& fileName, const OutputFormat& format, int signalBytes) {
    if (!fileExists(fileName)) {
        MessageDlg(fileName + " not found. Please select another output signal", MsgType::Error);
        return false;
    }
    WavHeaderFields h;
    const bool valid = ReadWavHeaderFields(fileName, h);
    const bool pcm = h.FormatTag == WaveFormatPcm;
    const bool fits = valid && pcm && h.Channels == format.channels && h.Bits == format.bits;
    if (fits) copyPayload(h, signalBytes);
    CloseReadFile();
    if (valid && !pcm) {
        MessageDlg(NotPcmText("Custom signal file", fileName, h.FormatTag) + "\r\rPlease select another output signal",
                   MsgType::Error);
    } else if (!fits) {
        MessageDlg("Custom signal file " + fileName + " does not fit the OUTPUT format!\r\r" +
                       "WAV file channels = " + IntToStr(h.Channels) + " - Required channels = " +
                       IntToStr(format.channels) + "\r" + "WAV file bit resolution = " + IntToStr(h.Bits) +
                       " - Required bit resolution = " + IntToStr(format.bits) +
                       "\r\rPlease select another output signal",
                   MsgType::Error);
    }
    return fits;
}

bool CopyUserMlsFile(const std::string& fileName, const OutputFormat& format, int signalBytes, long long startOffset) {
    if (!fileExists(fileName)) {
        MessageDlg("Custom MLS File (" + fileName + ") not found\rFunction Disabled", MsgType::Error);
        disableUserMls();
        return false;
    }
    WavHeaderFields h;
    const bool valid = ReadWavHeaderFields(fileName, h);
    const std::int64_t extra = static_cast<std::int64_t>(h.DataBytes) - signalBytes;
    const bool pcm = h.FormatTag == WaveFormatPcm;
    const bool sameFormat = valid && h.Channels == format.channels && h.SampleRate == format.rate &&
                            h.Bits == format.bits && h.BlockAlign == format.frameBytes() && extra >= 0 && extra <= 2;
    // A header that promises more data than the file holds would leave part of the period stale.
    const std::int64_t held = std::max<std::int64_t>(0, h.FileSize - h.DataOffset);
    const bool complete = h.DataBytes >= 0 && h.DataBytes <= held;
    const bool fits = sameFormat && pcm && complete;
    if (fits) {
        copyPayload(h, signalBytes);
        startPeriodAt(format, signalBytes, startOffset);
    }
    CloseReadFile();
    if (valid && !pcm) {
        MessageDlg(NotPcmText("Custom MLS File", fileName, h.FormatTag) + "\r\rFunction disabled", MsgType::Error);
        disableUserMls();
    } else if (sameFormat && !complete) {
        MessageDlg("Custom MLS File " + fileName + " is shorter than its header says!\r\rWAV file data bytes = " +
                       IntToStr(h.DataBytes) + " - Data bytes in the file = " + IntToStr(held) +
                       "\r\rFunction disabled",
                   MsgType::Error);
        disableUserMls();
    } else if (!fits) {
        MessageDlg("Custom MLS File format not equal to OUTPUT format!\r\rWAV file data bytes = " +
                       IntToStr(h.DataBytes) + " - Required data bytes = " + IntToStr(signalBytes) + "\r" +
                       "WAV file channels = " + IntToStr(h.Channels) + " - Required channels = " +
                       IntToStr(format.channels) + "\r" + "WAV file sample rate = " + IntToStr(h.SampleRate) +
                       " - Required sample rate = " + IntToStr(format.rate) + "\r" +
                       "WAV file bytes/sample = " + IntToStr(h.BlockAlign) + " - Required bytes/sample = " +
                       IntToStr(format.frameBytes()) + "\r" + "WAV file bit resolution = " + IntToStr(h.Bits) +
                       " - Required bit resolution = " + IntToStr(format.bits) + "\r\r" + "Function disabled",
                   MsgType::Error);
        disableUserMls();
    }
    return fits;
}

}  // namespace velquor
