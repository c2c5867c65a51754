/*
 * Runs a reference script and turns the text table it writes into a list of filter designs. A
 * "design" line opens a record, and the tagged lines after it fill that record until the next one
 * opens. Failures travel as text in the table's error field, so callers look there before using
 * the designs.
 */
#include "ScipyReference.h"

#include "PythonReference.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velquor::test {

namespace fs = std::filesystem;

namespace {

std::vector<Extended> ReadNumbers(std::istringstream& in, int count) {
    std::vector<Extended> values;
    // count may be only a bound (1 << 30 for "all"): reserving it takes 16 GB, which an
    // AddressSanitizer build really maps and clears.
    values.reserve(static_cast<std::size_t>(std::min(count, 1 << 16)));
    // The count is tested before the read, and the end of the line also stops the loop. strtold
    // keeps the digits that a double would lose.
    for (std::string word; count > 0 && in >> word; --count) values.push_back(std::strtold(word.c_str(), nullptr));
    return values;
}

// Succeeds once one design is read; a file that cannot be opened yields no lines and so returns
// false.
bool Parse(const fs::path& path, ReferenceTable& table) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "design") {
            ReferenceDesign d;
            std::string fsText, lowText, highText, rippleText;
            in >> d.name >> d.prototype >> d.kind >> d.order >> fsText >> lowText >> highText >> rippleText;
            d.fs = std::strtold(fsText.c_str(), nullptr);
            d.low = std::strtold(lowText.c_str(), nullptr);
            d.high = std::strtold(highText.c_str(), nullptr);
            d.ripple = std::strtold(rippleText.c_str(), nullptr);
            table.designs.push_back(d);
            continue;
        }
        if (table.designs.empty()) continue;
        // Taken afresh for each line, since a later push_back may move the designs.
        ReferenceDesign& d = table.designs.back();
        int count = 0;
        if (tag == "poles") {
            in >> count;
            // Each entry is two numbers, so a count of 3 reads 6; "mag" lines work the same way.
            d.poles = ReadNumbers(in, 2 * count);
        } else if (tag == "num") {
            in >> count;
            d.numerator = ReadNumbers(in, count);
        } else if (tag == "den") {
            in >> count;
            d.denominator = ReadNumbers(in, count);
        } else if (tag == "mag") {
            in >> count;
            d.magnitude = ReadNumbers(in, 2 * count);
        } else if (tag == "filter") {
            std::string name;
            in >> name >> d.first >> count;
            d.x.reserve(count);
        } else if (tag == "x") {
            // No count stands on this line, so the bound only means "to the end of the line".
            d.x = ReadNumbers(in, 1 << 30);
        } else if (tag == "y") {
            d.y = ReadNumbers(in, 1 << 30);
        }
    }
    return !table.designs.empty();
}

}  // namespace

ReferenceTable LoadReference(const std::string& script, const std::string& outputName) {
    ReferenceTable table;
    // On failure the runner has already put the reason into table.error.
    const fs::path output = RunPythonReference(script, outputName, table.error);
    if (output.empty()) return table;
    if (!Parse(output, table)) table.error = "no designs in " + output.string();
    return table;
}

std::string ReferenceDesign::Describe() const {
    std::ostringstream s;
    s << name << " prototype " << prototype << " kind " << kind << " order " << order << " fs " << double(fs)
      << " edges " << double(low) << ".." << double(high) << " ripple " << double(ripple);
    return s.str();
}

const ReferenceTable& ScipyReference() {
    // The script runs once, on the first call, and a failed result is kept as well, so later
    // callers see the same error.
    static const ReferenceTable table =
        LoadReference("tests/plugins/common/iir_scipy_reference.py", "iir_scipy_reference.txt");
    return table;
}

}  // namespace velquor::test
