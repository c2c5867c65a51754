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
    const bool fits = valid && h.Channels == format.channels && h.Bits == format.bits;
    if (fits) copyPayload(h, signalBytes);
    CloseReadFile();
    if (!fits) {
        MessageDlg("Custom signal file " + fileName + " does not fit the OUTPUT format!\r\r" +
                       "WAV file channels = " + IntToStr(h.Channels) + " - Required channels = " +
                       IntToStr(format.channels) + "\r" + "WAV file bit resolution = " + IntToStr(h.Bits) +
                       " - Required bit resolution = " + IntToStr(format.bits) +
                       "\r\rPlease select another output signal",
                   MsgType::Error);
    }
    return fits;
}

bool CopyUserMlsFile(const std::string& fileName, const OutputFormat& format, int signalBytes) {
    if (!fileExists(fileName)) {
        MessageDlg("Custom MLS File (" + fileName + ") not found\rFunction Disabled", MsgType::Error);
        disableUserMls();
        return false;
    }
    WavHeaderFields h;
    const bool valid = ReadWavHeaderFields(fileName, h);
    const std::int64_t extra = static_cast<std::int64_t>(h.DataBytes) - signalBytes;
    const bool fits = valid && h.Channels == format.channels && h.SampleRate == format.rate &&
                      h.Bits == format.bits && h.BlockAlign == format.frameBytes() && extra >= 0 && extra <= 2;
    if (fits) copyPayload(h, signalBytes);
    CloseReadFile();
    if (!fits) {
        MessageDlg("Custom MLS File format not equal to OUTPUT format!\r\rWAV file data bytes = " +
                       IntToStr(h.DataBytes) + " - Required data bytes = " + IntToStr(signalBytes) + "\r" +
                       "WAV file channels = " + IntToStr(h.Channels) + " - Required channels = " +
                       IntToStr(format.channels) + "\r" + "WAV file sample rate = " + IntToStr(h.SampleRate) +
                       " - Required sample rate = " + IntToStr(format.rate) + "\r" +
                       "WAV file bytes/sample = " + IntToStr(h.BlockAlign) + " - Required bytes/sample = " +
                       IntToStr(format.frameBytes()) + "\r" + "WAV file bit resolution = " + IntToStr(h.Bits) +
                       " - Required bit resolution = " + IntToStr(format.bits) + "\r\r" + "Function disabled" +
                       "\r\rFile: " + fileName,
                   MsgType::Error);
        disableUserMls();
    }
    return fits;
}

}  // namespace velquor
