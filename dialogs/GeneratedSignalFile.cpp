/*
 * Writes the filled part of SignalBuffer to a WAV file; header, data and close must follow in this
 * order, and a failure of the first or last step is reported.
 */
#include "dialogs/GeneratedSignalFile.h"

#include <algorithm>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/ReaderChecks.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/SignalBuffer.h"

namespace velquor {

bool SaveGeneratedSignal(const std::string& fileName) {
    const int bits = PcmOutBits;
    const int bytesPerSample = std::max(1, bits / 8);
    const int channels = std::clamp(PcmOutChannels, 1, 2);
    const int frame = bytesPerSample * channels;
    // Cuts to whole frames: 24 bits in stereo make 6 bytes, so 1000 bytes become 996.
    const int bytes = std::clamp(SignalBytes, 0, SignalBufferBytes) / frame * frame;
    if (!WriteWavHeader(fileName, bytes, OutputSampleRate(), static_cast<std::uint8_t>(bytesPerSample),
                        static_cast<std::uint8_t>(bits), channels == 2 ? "STEREO" : "MONO")) {
        ReportUnwritableDataFile(fileName);
        return false;
    }
    WriteBlock(SignalBuffer.data(), static_cast<std::size_t>(bytes));
    if (CloseWriteFile()) return true;
    ReportUnwritableDataFile(fileName);
    return false;
}

}  // namespace velquor
