// Reader of the foreign time-domain format .tim: N 32-bit float samples.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/ReaderChecks.h"

namespace velquor {

namespace {
constexpr std::int64_t MaxTimValues = 524288;
constexpr int TimValueBytes = 4;
}  // namespace

bool LoadTimFile(std::span<Extended> ScopeTarget, std::span<Extended> ImpulseTarget, const std::string& FileName,
                 int& /*FileBytes*/, std::string& /*ChannelText*/, std::uint8_t& /*BlockAlign*/, std::uint8_t& /*Bits*/,
                 int& SampleRate, int& Count) {
    if (!DataFileFound(FileName)) return false;
    TimHeaderFields h;
    const bool valid = ReadFloatDataHeaderFields(FileName, h);
    if (!valid) {
        // A file of another format is refused silently, as its header check
        // already told the user; a .tim with impossible values is reported.
        if (h.MarkersValid)
            ReportInvalidDataFile(FileName);
        else
            CloseReadFile();
        return false;
    }
    std::span<Extended> target = h.Kind == 0 ? ScopeTarget : ImpulseTarget;
    const std::int64_t count = std::min({static_cast<std::int64_t>(h.Count), MaxTimValues, TargetCapacity(target)});
    std::vector<std::uint8_t> bytes;
    if (!ReadPayload(TimHeaderBytes, count * TimValueBytes, bytes)) {
        ReportInvalidDataFile(FileName);
        return false;
    }
    CloseReadFile();
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint32_t bits = GetLe32(bytes.data() + TimValueBytes * i);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        target[i] = value;
    }
    SampleRate = h.SampleRate;
    Count = static_cast<int>(count);
    return true;
}

}  // namespace velquor
