/*
 * Reads and writes impedance curves as text, and checks numbers typed by the user. The reader goes
 * from the file size to the header lines to the bins, and gives up at the first thing it cannot
 * accept, so callers never see a partly filled curve. The writer emits the same layout, with
 * numbers in a form that CurveValue turns back into the identical doubles.
 */
#include "plugins/impedance/ImpedanceFiles.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <locale>

#include "platform/NumberFormat.h"
#include "plugins/common/ShownNumbers.h"

namespace velquor::ombrix {

namespace {

// Compared with the file size before the file is opened, so an oversized file is refused without
// reading a line.
constexpr std::uintmax_t MaxImpedanceFileBytes = 64u << 20;  // far above 32,768 lines of numbers

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// to_chars without a precision gives the shortest text that reads back as the same double, with
// "." whatever the locale. That takes at most 24 characters, so the buffer suffices.
std::string NumberText(double v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// Accepts 1 to 1e9, which keeps the cast within int. "0" and "48000.5" give nullopt, and so does
// NaN, since it differs from its own floor.
std::optional<int> WholeNumber(const std::string& text) {
    const auto v = TryStrToFloat(text);
    if (!v || *v != std::floor(*v) || *v < 1 || *v > 1e9L) return std::nullopt;
    return static_cast<int>(*v);
}

// The reader opens files in binary mode, so the "\r" of a Windows line end is still there and has
// to be removed here.
bool GetLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

// Both refusals leave Value at NotSet and differ only in the message: an empty text names the
// field, an unreadable one quotes what was typed.
NumberCheck CheckNumberField(const std::string& text, const std::string& fieldName) {
    NumberCheck c;
    if (text.empty()) {
        c.Ok = false;
        c.Cleaned = "-9999999999";
        c.Message = "Please enter a valid value\rField: " + fieldName;
        return c;
    }
    std::string pointText = text;
    for (char& ch : pointText)
        if (ch == ',') ch = '.';
    const std::string cleaned = plugin::Shown(pointText);  // either separator becomes the user's
    const auto v = TryStrToFloat(pointText);
    if (!v) {
        c.Ok = false;
        c.Message = "Please enter a valid value [" + cleaned + "]";
        c.Cleaned = "-9999999999";
        return c;
    }
    c.Cleaned = cleaned;
    c.Value = *v;
    return c;
}

// Cuts at the first space only; a tab stays in the word. "48000 Hz sample rate" gives "48000".
std::string FirstWord(const std::string& text) {
    const auto blank = text.find(' ');
    return blank == std::string::npos ? text : text.substr(0, blank);
}

namespace {

// A curve value read through the extended type and then rounded to a double
// can land one step away from the double it was written from; a word that
// reads straight as a double comes back identical.
double CurveValue(const std::string& word, Extended parsed) {
    double v = 0;
    const char* last = word.data() + word.size();
    const auto r = std::from_chars(word.data(), last, v);
    // The whole word must be consumed. For "1,5" from_chars stops at the comma with 1, so the
    // parsed value is used instead.
    return r.ec == std::errc() && r.ptr == last ? v : static_cast<double>(parsed);
}

}  // namespace

// On failure the fields before the bad one keep their numbers, and the rest stay at -1. A run of
// blanks counts as one separator, and text after the fifth word is ignored.
bool ParseFiveNumbers(const std::string& line, Extended (&v)[5], std::string (&words)[5]) {
    for (Extended& x : v) x = -1;
    std::size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        std::size_t end = at;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        words[i] = line.substr(at, end - at);
        const auto number = TryStrToFloat(words[i]);
        // The curve holds doubles: a number beyond their range is no number there.
        if (!number || !std::isfinite(static_cast<double>(*number))) return false;
        v[i] = *number;
        at = end;
        while (at < line.size() && IsBlank(line[at])) ++at;
    }
    return true;
}

std::string FileNameOfPath(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<LoadedImpedance> ReadImpedanceFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec || bytes > MaxImpedanceFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !GetLine(in, line)) return std::nullopt;
    LoadedImpedance loaded;
    std::string rateLine, sizeLine;
    if (!GetLine(in, rateLine) || !GetLine(in, sizeLine) || !GetLine(in, line)) return std::nullopt;
    const auto rate = WholeNumber(FirstWord(rateLine));
    const auto size = WholeNumber(FirstWord(sizeLine));
    // A power of 2 shares no bit with the number below it: 4096 & 4095 is 0, while 6000 & 5999 is
    // not. The upper limit also keeps every bin index within the curve.
    if (!rate || !size || *size < 4096 || *size > MaxFftSize || (*size & (*size - 1)) != 0) return std::nullopt;
    loaded.SampleRate = *rate;
    loaded.FftSize = *size;
    loaded.Values.assign(CurveElements, ComplexValue{});
    const Extended df = Extended(*rate) / *size;
    while (GetLine(in, line)) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::string words[5];
        Extended v[5];
        if (!ParseFiveNumbers(line, v, words)) return std::nullopt;
        // The bin comes from the frequency, not from the line's position, so lines may be missing
        // or out of order; a repeated bin keeps its last line. At 48000 Hz and 4096 points df is
        // 11.71875, so 1000 Hz gives 85.33 and lands on bin 85.
        std::int64_t k = Round(v[0] / df);
        if (k < 1 || k > *size / 2) k = 1;
        loaded.Values[static_cast<std::size_t>(k)] = {CurveValue(words[3], v[3]), CurveValue(words[4], v[4])};
    }
    return loaded;
}

bool WriteImpedanceFile(const std::filesystem::path& file, int sampleRate, int fftSize, const Curve& curve) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.imbue(std::locale::classic());  // the rate and size must not come out grouped ("48.000")
    out << "Velquor impedance curve\n"
        << sampleRate << " Hz sample rate\n"
        << fftSize << " FFT points\n"
        << "Freq(Hz) |Z|(Ohm) Phase(Deg) Re(Ohm) Im(Ohm)\n";
    const double df = static_cast<double>(sampleRate) / fftSize;
    // Bin 0 and the bins above half the FFT size are not written; the second test stops early if
    // the curve is shorter than that.
    for (int k = 1; k <= fftSize / 2 && k < static_cast<int>(curve.size()); ++k) {
        const ComplexValue& z = curve[static_cast<std::size_t>(k)];
        out << NumberText(k * df) << ' ' << NumberText(static_cast<double>(BinMagnitude(z))) << ' '
            << NumberText(static_cast<double>(BinPhaseDeg(z))) << ' ' << NumberText(z.Re) << ' '
            << NumberText(z.Im) << '\n';
    }
    return static_cast<bool>(out);
}

}  // namespace velquor::ombrix
