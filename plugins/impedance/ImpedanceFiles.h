#pragma once
// Impedance text files and the small text routines of typed numbers.
//
// Impedance file: line 1 free text; line 2 the rate in Hz, line 3 the FFT
// size (each the first word of its line); line 4 column titles; then one bin
// per line: frequency, |Z|, phase (not read back), real and imaginary part
// in ohms, separated by blanks, "." or "," as decimal separator. A file is
// accepted only whole: a rate above 0, a size of 4096..65536 (a power of
// 2), five finite numbers on every line that is not blank; bins outside
// 1..size/2 land on bin 1.

#include <filesystem>
#include <optional>
#include <string>

#include "plugins/impedance/ImpedanceComputation.h"

namespace velquor::ombrix {

// A typed number with "." or "," as separator, cleaned to the user's
// separator. Not a number: the warning to show and the not-set value.
struct NumberCheck {
    bool Ok = true;
    std::string Cleaned;  // the text stored ("-9999999999" when refused)
    Extended Value = NotSet;
    std::string Message;  // the warning when refused
};
NumberCheck CheckNumberField(const std::string& text, const std::string& fieldName);

std::string FirstWord(const std::string& text);
// The five numbers of a data line (-1 where a field is missing) and their
// words; false when a field is not a number within the range of a double.
bool ParseFiveNumbers(const std::string& line, Extended (&v)[5], std::string (&words)[5]);
// The text after the last "/" or "\".
std::string FileNameOfPath(const std::string& path);

struct LoadedImpedance {
    int SampleRate = 0;
    int FftSize = 0;
    Curve Values;  // entries 1..FftSize/2 as read, the rest 0
};
constexpr const char* NotRecognizedMessage = "The file format is not recognized";
// nullopt when the file cannot be read or is refused.
std::optional<LoadedImpedance> ReadImpedanceFile(const std::filesystem::path& file);
bool WriteImpedanceFile(const std::filesystem::path& file, int sampleRate, int fftSize, const Curve& curve);

}  // namespace velquor::ombrix
