#pragma once
// What every data-file reader checks and says before it stores anything.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/shared/SharedTypes.h"

namespace velquor {

class IniFile;

struct DataFileFields;
struct WavHeaderFields;

// Shows "<name> not found" and returns false when there is no such file.
bool DataFileFound(const std::string& fileName);
// Closes the read file and shows "Not a valid file" with the file's name.
void ReportInvalidDataFile(const std::string& fileName);
// Checks that the file exists and reads its RIFF/WAVE header; false (after
// the message, file closed) when it is missing or its header is no such header.
bool OpenDataFile(const std::string& fileName, WavHeaderFields& header);
// Shows "<name> could not be written" (a writer's failure), or keeps it for the
// UnwritableReportsHeld that lives on this thread.
void ReportUnwritableDataFile(const std::string& fileName);

// Shows "The file <path> cannot be written (<why>)." after a settings-style file's write failed.
void ReportUnwritableIniFile(const IniFile& file);

// While one lives, the writers' "could not be written" boxes of this thread wait, so that the caller can act on the
// outcome before a modal box holds it; they are shown when it ends.
class UnwritableReportsHeld {
public:
    UnwritableReportsHeld();
    ~UnwritableReportsHeld();
    UnwritableReportsHeld(const UnwritableReportsHeld&) = delete;
    UnwritableReportsHeld& operator=(const UnwritableReportsHeld&) = delete;

private:
    friend void ReportUnwritableDataFile(const std::string& fileName);
    std::vector<std::string> names_;
    UnwritableReportsHeld* outer_;
};

bool SampleRateInRange(int rate);

// Values a reader may store in a target: one less than its size, so that a
// peak search over 1..Count stays inside.
std::int64_t TargetCapacity(std::span<const Extended> target);

// True when the header's rate is allowed and the file really holds
// blocks x DataBytes payload bytes behind the header.
bool PayloadFits(const WavHeaderFields& header, int blocks);

// Hands a read header's rate, block align, bits and channel text to the caller.
void CopyHeaderOut(const DataFileFields& header, int& sampleRate, std::uint8_t& blockAlign, std::uint8_t& bits,
                   std::string& channelText);

// Reads count bytes from position of the read file; false when the file
// ends first.
bool ReadPayload(std::int64_t position, std::int64_t count, std::vector<std::uint8_t>& bytes);

}  // namespace velquor
