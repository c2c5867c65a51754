/*
 * Holds the checks made before file data is stored and the messages shown when a file fails.
 * OpenDataFile leaves the read file open on success, so that PayloadFits can judge the header and
 * ReadPayload can then fetch the bytes. Write failures go through ReportUnwritableDataFile, which
 * shows a box at once or hands the name to the innermost UnwritableReportsHeld of the thread,
 * found through heldReports.
 */
#include "core/files/ReaderChecks.h"

#include <filesystem>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"

namespace velquor {

bool DataFileFound(const std::string& fileName) {
    std::error_code ec;
    // The error code overload keeps a failing file system query from throwing; a directory counts
    // as not found.
    if (!fileName.empty() && std::filesystem::is_regular_file(fileName, ec)) return true;
    MessageDlg(fileName + " not found", MsgType::Error);
    return false;
}

void ReportInvalidDataFile(const std::string& fileName) {
    CloseReadFile();
    MessageDlg("Not a valid file\r" + fileName, MsgType::Error);
}

bool OpenDataFile(const std::string& fileName, WavHeaderFields& h) {
    if (!DataFileFound(fileName)) return false;
    if (!ReadWavHeaderFields(fileName, h)) {
        ReportInvalidDataFile(fileName);
        return false;
    }
    return true;
}

namespace {
thread_local UnwritableReportsHeld* heldReports = nullptr;
}

void ReportUnwritableDataFile(const std::string& fileName) {
    if (heldReports) heldReports->names_.push_back(fileName);
    else MessageDlg(fileName + " could not be written", MsgType::Error);
}

void ReportUnwritableIniFile(const IniFile& file) {
    MessageDlg("The file " + file.path().string() + " cannot be written (" + file.lastError() + ").", MsgType::Error);
}

// The previous holder is saved before this one takes its place, so nested holders form a stack and
// have to end in reverse order.
UnwritableReportsHeld::UnwritableReportsHeld() : outer_(heldReports) { heldReports = this; }

UnwritableReportsHeld::~UnwritableReportsHeld() {
    // The outer holder must be back before the loop: otherwise each report would be appended to
    // the very list being walked. With an outer holder the names pass on to it, and the boxes
    // appear when the outermost one ends.
    heldReports = outer_;
    for (const std::string& name : names_) ReportUnwritableDataFile(name);
}

bool SampleRateInRange(int rate) { return rate >= MinSampleRate && rate <= MaxSampleRate; }

std::int64_t TargetCapacity(std::span<const Extended> target) {
    // A target of 1000 elements takes 999 values; an empty one gives 0 instead of -1.
    return target.empty() ? 0 : static_cast<std::int64_t>(target.size()) - 1;
}

bool PayloadFits(const WavHeaderFields& h, int blocks) {
    return SampleRateInRange(h.SampleRate) && h.DataBytes >= 0 &&
           h.DataOffset + static_cast<std::int64_t>(h.DataBytes) * blocks <= h.FileSize;
}

void CopyHeaderOut(const DataFileFields& h, int& sampleRate, std::uint8_t& blockAlign, std::uint8_t& bits,
                   std::string& channelText) {
    sampleRate = h.SampleRate;
    blockAlign = h.BlockAlign;
    bits = h.Bits;
    channelText = h.ChannelText;
}

bool ReadPayload(std::int64_t position, std::int64_t count, std::vector<std::uint8_t>& bytes) {
    // The buffer is sized before the file is consulted, so count must be non-negative and already
    // bounded, as PayloadFits does for a header's size. After a short read the buffer still has
    // its full size.
    bytes.assign(static_cast<std::size_t>(count), 0);
    return SeekReadFile(position) && ReadBlock(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace velquor
