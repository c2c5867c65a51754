#include "core/files/FreeFieldReference.h"

#include <algorithm>
#include <filesystem>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/ExtraInfoTrailer.h"
#include "core/files/ReaderChecks.h"
#include "core/shared/SharedTypes.h"
#include "platform/AsciiCase.h"

namespace velquor {

namespace {

void ClearRecord() { FreeFieldIr = FreeFieldIrRec{}; }

std::string UpperExtension(const std::string& fileName) {
    return AsciiUpper(fileName.size() >= 3 ? fileName.substr(fileName.size() - 3) : fileName);
}

// The values of channel 1 of a stereo .ire that the reader stored: its header's
// count, not the reader's halved count, which drops the last of an odd length.
int StereoChannelValues(const std::string& fileName, std::span<const Extended> target) {
    WavHeaderFields h;
    ReadWavHeaderFields(fileName, h);
    CloseReadFile();
    return static_cast<int>(std::min<std::int64_t>(h.DataBytes / IreValueBytes, TargetCapacity(target)));
}

}  // namespace

void LoadFreeFieldReference(const std::string& FileName) {
    if (FileName.empty() || FileName == "<none>") return;
    std::error_code ec;
    if (!std::filesystem::exists(FileName, ec)) {
        ClearRecord();
        FreeFieldIrData.fill(0.0L);
        return;
    }
    const std::string type = UpperExtension(FileName);
    std::span<Extended> target(FreeFieldIrData);
    int count = 0, sampleRate = 0, fileBytes = 0, selStart = 0, selEnd = 0;
    std::uint8_t blockAlign = 0, bits = 0;
    std::string channelText;
    bool loaded = false;
    if (type == "TIM") {
        // Every kind goes into the reference: a scope-kind file must not replace the recording.
        loaded = LoadTimFile(target, target, FileName, fileBytes, channelText, blockAlign, bits, sampleRate, count);
        selEnd = count;
    } else if (type == "IRE") {
        int selBStart = -1, selBEnd = -1;
        const bool selection = ReadReferenceTrailer(FileName, selStart, selEnd, selBStart, selBEnd);
        loaded = LoadImpulseFile(target, {}, FileName, count, sampleRate, blockAlign, bits, channelText);
        // Channel 1 of a stereo file was read whole.
        if (loaded && channelText == "STEREO") count = StereoChannelValues(FileName, target);
        if (!selection) {
            selStart = 0;
            selEnd = count;
        }
    }
    if (!loaded) {
        ClearRecord();
        return;
    }
    std::fill(FreeFieldIrData.begin() + count, FreeFieldIrData.end(), 0.0L);
    FreeFieldIr.Loaded = true;
    FreeFieldIr.FileName = FileName;
    FreeFieldIr.Points = count;
    FreeFieldIr.SampleRate = sampleRate;
    FreeFieldIr.SelStart = selStart;
    FreeFieldIr.SelEnd = selEnd;
    FindPeak(FreeFieldIrData.data(), count - 2, FreeFieldIr.PeakIndex, FreeFieldIr.PeakValue);
}

}  // namespace velquor
