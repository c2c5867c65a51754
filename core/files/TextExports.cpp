/*
 * Exports spectra and time data as text. Each export creates the write file, gathers its lines in
 * a string that flushLarge empties into the file from 65536 characters on, writes the remainder
 * and ends in finish. A failure to create or to close the file is reported by name and returned as
 * false.
 */
#include "core/files/TextExports.h"

#include <algorithm>

#include "core/files/DataFileIo.h"
#include "core/files/ReaderChecks.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

bool finish(const std::string& fileName) {
    // The single writes are not checked on the way; the result of the close decides whether the
    // export succeeded.
    if (CloseWriteFile()) return true;
    ReportUnwritableDataFile(fileName);
    return false;
}

// A heading is one column: the separator and the line end are left out of it.
std::string oneField(std::string text, const SpectrumTextFormat& format) {
    std::erase_if(text, [&format](char c) { return c == format.separator || c == format.endOfLine; });
    return text;
}

// The end-of-line character closes a line; a printable one (the comma of a
// fresh installation) is no line break, so one follows it.
std::string lineEnd(char endOfLine) {
    return endOfLine == '\n' || endOfLine == '\r' ? std::string(1, endOfLine) : std::string(1, endOfLine) + '\n';
}

// Writes what has gathered once it is large, so a long export never holds the whole text.
void flushLarge(std::string& block) {
    if (block.size() < 65536) return;
    WriteChars(block);
    block.clear();
}

}  // namespace

bool SaveSpectrumText(const std::string& FileName, const std::string& Title, const std::vector<std::string>& Headings,
                      const std::vector<std::vector<Extended>>& Rows, const SpectrumTextFormat& Format) {
    if (!CreateWriteFile(FileName)) {
        ReportUnwritableDataFile(FileName);
        return false;
    }
    // With ';' and two blanks each value is followed by a semicolon and two spaces. The gap also
    // follows the last value of a row, so rows end with it.
    const std::string gap = std::string(1, Format.separator) + std::string(std::clamp(Format.blanks, 0, 255), ' ');
    const std::string end = lineEnd(Format.endOfLine);
    std::string block;
    if (!Format.simpleForm) {
        block += oneLine(Title) + end;
        for (const std::string& h : Headings) block += oneField(h, Format) + gap;
        block += end;
    }
    for (const std::vector<Extended>& row : Rows) {
        for (Extended v : row) block += FloatToStr(v) + gap;
        block += end;
        flushLarge(block);
    }
    WriteChars(block);
    return finish(FileName);
}

bool SaveTimeText(const std::string& FileName, const std::string& Title, std::span<const Extended> Channel1,
                  std::span<const Extended> Channel2, int First, int Last, int SampleRate, bool UseChannel1,
                  bool UseChannel2, char Separator, bool SimpleForm) {
    // Only the channels in use limit the range: with 1000 and 800 values and both in use, the last
    // index is at most 799, with channel 1 alone 999. An empty channel in use gives -1, which the
    // range check refuses.
    std::int64_t last = Last;
    if (UseChannel1) last = std::min<std::int64_t>(last, static_cast<std::int64_t>(Channel1.size()) - 1);
    if (UseChannel2) last = std::min<std::int64_t>(last, static_cast<std::int64_t>(Channel2.size()) - 1);
    const std::int64_t first = std::max(First, 0);
    // Creating the file comes last, so a refused range or rate returns before any file is touched.
    if ((!UseChannel1 && !UseChannel2) || last < first || !SampleRateInRange(SampleRate) ||
        !CreateWriteFile(FileName)) {
        ReportUnwritableDataFile(FileName);
        return false;
    }
    std::string block;
    // Title, time step in milliseconds and number of lines: at 8000 Hz, elements 0 to 99 give
    // 0.125 and 100. The count uses the bounded range, not the one asked for.
    if (!SimpleForm)
        block += oneLine(Title) + "\n" + FloatToStr(1000.0L / SampleRate) + "\n" + IntToStr(last - first + 1) + "\n";
    for (std::int64_t i = first; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (UseChannel1) block += FloatToStr(Channel1[k]);
        if (UseChannel1 && UseChannel2) block += Separator;
        if (UseChannel2) block += FloatToStr(Channel2[k]);
        block += '\n';
        flushLarge(block);
    }
    WriteChars(block);
    return finish(FileName);
}

}  // namespace velquor
