// The spectrum text table read as a spreadsheet reads it: split at the separator.
#include <sstream>

#include <gtest/gtest.h>

#include "core/files/TextExports.h"
#include "tests/core/files/DataFileTestSupport.h"

namespace velquor::test {
namespace {

// The fields of one line: split at the separator, blanks around each field
// dropped, the empty field behind the last separator left out.
std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    for (std::string field; std::getline(s, field, separator);) {
        const auto first = field.find_first_not_of(' ');
        fields.push_back(first == std::string::npos ? "" : field.substr(first, field.find_last_not_of(' ') - first + 1));
    }
    if (!fields.empty() && fields.back().empty()) fields.pop_back();
    return fields;
}

class SpectrumTextTest : public DataFilesTest {};

// A heading that holds the separator ("Magnitude (Squ., dB)" with the default
// comma) would split into two and shift every later column's name.
TEST_F(SpectrumTextTest, EachHeadingStaysOneColumn) {
    struct Case {
        char separator;
        std::string dbHeading;  // as the file must show it
    };
    for (const Case& c : {Case{',', "Magnitude (Squ. dB)"}, Case{';', "Magnitude (Squ., dB)"},
                          Case{'\t', "Magnitude (Squ., dB)"}}) {
        SCOPED_TRACE(static_cast<int>(c.separator));
        SpectrumTextFormat format;
        format.separator = c.separator;
        format.endOfLine = '\n';
        const std::vector<std::string> headings{"Freq (Hz)", "Magnitude (Squ., dB)", "Phase"};
        ASSERT_TRUE(SaveSpectrumText(PathOf("s.txt"), "title", headings, {{750, -6.02, 45}}, format));
        std::stringstream text(ReadFileBytes(temp_ / "s.txt"));
        std::string title, heading, row;
        std::getline(text, title);
        std::getline(text, heading);
        std::getline(text, row);
        EXPECT_EQ(title, "title");
        EXPECT_EQ(Fields(heading, c.separator),
                  (std::vector<std::string>{"Freq (Hz)", c.dbHeading, "Phase"}));
        EXPECT_EQ(Fields(row, c.separator), (std::vector<std::string>{"750", "-6.02", "45"}));
    }
}

}  // namespace
}  // namespace velquor::test
