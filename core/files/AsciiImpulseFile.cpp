// The ASCII impulse-response text: title, DeltaT (ms), N, N values one a line.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/DataFileWriters.h"
#include "core/files/ReaderChecks.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Upper limit of values read per file, whatever row 3 announces. Rows past it are left unread
// without a warning, and Count reports the reduced number.
constexpr std::int64_t MaxAsciiValues = 524288;
// A longer line is no number of ours; keeps a file without line breaks from filling memory.
constexpr std::size_t MaxLineChars = 256;
// Handed back together with false when the format is refused, so the caller's SampleRate and Count
// then match the example in FormatExplanation.
constexpr int FallbackSampleRate = 48000;
constexpr int FallbackCount = 4096;

const char* const FormatExplanation =
    "The format of the imported file is not recognized...\r\r"
    "Recognized format for MONO Impulse Response Data ASCII file:\r\r"
    "Row nr. 1 = Title (Text, Ignored)\r"
    "Row nr. 2 = DeltaT (ms)\r"
    "Row nr. 3 = Number of Data = N\r"
    "Row nr. 4 = Data nr.1\r"
    "Row nr. 5 = Data nr.2\r"
    "Row nr. 6 = ..\r"
    "Last Row  = Data nr.N\r\r\r"
    "Example (4096 data, Fs=48kHz):\r\r"
    "My Impulse Response\r"
    "0.0208333       <-- This is DeltaT (ms); DeltaT=1000/Fs\r"
    "4096                <-- This is the number of the following Data\r"
    "-0.00114076    <-- This is the Data nr. 1\r"
    "-0.00135692    <-- This is the Data nr. 2\r"
    "...";

// Owns the open file and closes it on every return path of the loader. Copying is deleted because
// two owners would close the same file twice.
class TextLines {
public:
    explicit TextLines(const std::string& fileName) : file_(std::fopen(fileName.c_str(), "rb")) {}
    ~TextLines() {
        if (file_) std::fclose(file_);
    }
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;
    bool IsOpen() const { return file_ != nullptr; }

    // The next line without its line break (LF or CRLF); nullopt at the end.
    std::optional<std::string> Next() {
        if (!file_) return std::nullopt;
        std::string line;
        // Reading one character ahead tells the end of the file from an empty line: "a" plus a
        // line break gives "a" and then nullopt, while a blank row in between gives an empty
        // string.
        int c = std::fgetc(file_);
        if (c == EOF) return std::nullopt;
        bool overlong = false;
        for (; c != EOF && c != '\n'; c = std::fgetc(file_)) {
            if (line.size() < MaxLineChars)
                line.push_back(static_cast<char>(c));
            else
                overlong = true;
        }
        // The loop has already consumed the whole long line, so the next call starts on the
        // following row. The empty string fails as a number but still takes up its row.
        if (overlong) return std::string();  // no number of ours is that long
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }

private:
    std::FILE* file_;
};

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A finite number with a point or a comma as decimal separator, and nothing else on the line.
std::optional<Extended> ParseValue(const std::optional<std::string>& line) {
    if (!line) return std::nullopt;
    std::string text = Trimmed(*line);
    // Only one separator can survive the parse: "1,5" becomes 1.5, but "1,234.5" becomes
    // "1.234.5", where parsing stops at the second point and the line is refused.
    std::replace(text.begin(), text.end(), ',', '.');
    // from_chars accepts a leading minus but no plus.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    if (text.empty()) return std::nullopt;
    Extended value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Values near the ends of the range (subnormals) are still numbers:
        // take the nearest one the format holds, in the C locale.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        char* stop = nullptr;
        value = strtold_l(text.c_str(), &stop, cLocale);
        end = stop;
        // Success is now judged by the check below: a value too large came back as infinity and
        // fails isfinite, while a tiny one passes.
        ec = std::errc();
    }
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Whole numbers only: "4096.0" leaves ".0" unparsed and is refused. A negative number does parse;
// the loader rejects it.
std::optional<int> ParseCount(const std::optional<std::string>& line) {
    if (!line) return std::nullopt;
    const std::string text = Trimmed(*line);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// round(1000 / DeltaT), or 0 when that is no rate at all.
int RateOfDeltaT(Extended deltaT) {
    // A DeltaT of 0.0208333 gives 48000.08 and so 48000. The bound keeps the conversion to int
    // defined; a negative rate passes through to the caller's range check.
    const Extended rate = 1000.0L / deltaT;
    return std::isfinite(rate) && std::fabs(rate) < 1.0e9L ? static_cast<int>(Round(rate)) : 0;
}

std::string ValueText(Extended value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same value,
    // with a point in any locale.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

bool LoadAsciiImpulse(std::span<Extended> Values, const std::string& FileName, int& Count, int& SampleRate,
                      std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText) {
    if (!DataFileFound(FileName)) return false;
    BlockAlign = 10;
    Bits = 80;
    ChannelText = "MONO";
    TextLines lines(FileName);
    if (!lines.IsOpen()) {
        ReportInvalidDataFile(FileName);
        return false;
    }
    lines.Next();  // title
    // A missing, malformed or zero DeltaT becomes 1000 ms, which is a rate of 1, and
    // SampleRateInRange decides on it like on any other.
    Extended deltaT = ParseValue(lines.Next()).value_or(1000.0L);
    if (deltaT == 0) deltaT = 1000.0L;
    const int rate = RateOfDeltaT(deltaT);
    // A missing or malformed N becomes -1 and is refused with the negative ones. N = 0 is accepted
    // and loads an empty response.
    const int n = ParseCount(lines.Next()).value_or(-1);
    if (!SampleRateInRange(rate) || n < 0) {
        MessageDlg(FormatExplanation, MsgType::Error);
        SampleRate = FallbackSampleRate;
        Count = FallbackCount;
        return false;
    }
    const std::int64_t count = std::min({static_cast<std::int64_t>(n), MaxAsciiValues, TargetCapacity(Values)});
    bool allRead = true;
    for (std::int64_t k = 0; k < count; ++k) {
        // A bad or missing row stores 0 and the loop goes on, so later values keep their
        // positions. With N = 4 and the rows 0.5, x, 0.25, the result is 0.5, 0, 0.25, 0, with a
        // single warning after the loop.
        const auto value = ParseValue(lines.Next());
        allRead = allRead && value.has_value();
        Values[k] = value.value_or(0.0L);
    }
    SampleRate = rate;
    Count = static_cast<int>(count);
    if (!allRead) MessageDlg("Some Data are missing or in wrong format", MsgType::Warning);
    return true;
}

bool ExportImpulseText(std::span<const Extended> Left, std::span<const Extended> /*Right*/, const std::string& FileName,
                       int Count, int SampleRate, std::uint8_t /*BlockAlign*/, std::uint8_t /*Bits*/,
                       const std::string& /*ChannelText*/, const std::string& Title) {
    // The rate is checked first, so a bad one never reaches CreateWriteFile or the division below.
    if (!SampleRateInRange(SampleRate) || !CreateWriteFile(FileName)) {
        ReportUnwritableDataFile(FileName);
        return false;
    }
    std::string title = Title;
    // A line break inside the title would push DeltaT and N down a row, and the loader reads them
    // by position.
    std::replace_if(
        title.begin(), title.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // The clamped count is also the N written to the file, so it matches the number of rows that
    // follow.
    const auto count = std::clamp<std::int64_t>(Count, 0, static_cast<std::int64_t>(Left.size()));
    WriteChars(title + "\n" + ValueText(1000.0L / SampleRate) + "\n" + std::to_string(count) + "\n");
    std::string block;
    for (std::int64_t i = 0; i < count; ++i) {
        block += ValueText(Left[static_cast<std::size_t>(i)]);
        block += '\n';
        // Rows are gathered into blocks of about 64 KB instead of one write per value; the call
        // after the loop writes the remainder.
        if (block.size() > 65536) {
            WriteChars(block);
            block.clear();
        }
    }
    WriteChars(block);
    if (!CloseWriteFile()) {
        ReportUnwritableDataFile(FileName);
        return false;
    }
    return true;
}

}  // namespace velquor
