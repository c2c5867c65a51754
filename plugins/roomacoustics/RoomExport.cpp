#include "plugins/roomacoustics/RoomExport.h"

#include <algorithm>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {

constexpr const char* OctaveHeader = "Band,       63,     125,   250,    500,   1000,    2000,   4000,   8000,  16000, Unfiltered";
constexpr const char* ThirdOctaveHeader =
    "Band,       63,     80,     100,   125,   160,     200,    250,    315,    400,    500,    630,    800,    1000,"
    "    1250,  1600,   2000,   2500,   3150,  4000,   5000,    6300,   8000,  10000,   12500,  16000,  20000,"
    " Unfiltered";
constexpr int RuleLength = 94;

bool Missing(Extended v) { return v == -1; }

std::string Fixed(Extended v, int precision, int decimals) {
    return CommaToPoint(FloatToStrF(v, FloatFormat::Fixed, precision, decimals));
}

std::string TimeCell(Extended v) { return Missing(v) ? " ---- " : Fixed(v, 6, 2); }
std::string RCell(Extended v) { return Missing(v) ? "  ---- " : Fixed(v, 6, 4); }
std::string PercentCell(Extended v) { return Missing(v) ? " ----" : " " + Fixed(v * 100, 6, 2); }
// Values below 10 (missing ones too) get a blank, so one- and two-digit numbers line up.
std::string LevelCell(Extended v) { return (v < 10 ? " " : "") + (Missing(v) ? std::string("----") : Fixed(v, 3, 2)); }

struct Row {
    std::string label;
    Extended AcousticParams::*field;
    std::string (*cell)(Extended);
    const char* separator;
};

void AddBlock(std::vector<std::string>& lines, const BandResults& results, int first, int last,
              const ExportSettings& settings) {
    std::string nc = "N.C.,       ";
    for (int row = first; row <= last; ++row)
        nc += settings.SchrNoiseComp && results[row].NoiseMargin >= 0 ? "Yes,    " : "No,     ";
    lines.push_back(nc);
    lines.emplace_back();

    const std::string custom = IntToStr(settings.RTcustFrom - settings.RTcustTo);
    const Row rows[] = {
        {"RT20(ms), ", &AcousticParams::RT20, TimeCell, ", "},
        {"r,       ", &AcousticParams::R20, RCell, ","},
        {"", nullptr, nullptr, nullptr},
        {"RT30(ms), ", &AcousticParams::RT30, TimeCell, ", "},
        {"r,       ", &AcousticParams::R30, RCell, ","},
        {"", nullptr, nullptr, nullptr},
        {"RT" + custom + "(ms), ", &AcousticParams::RTCustom, TimeCell, ", "},
        {"r,       ", &AcousticParams::RCustom, RCell, ","},
        {"", nullptr, nullptr, nullptr},
        {"EDT(ms),  ", &AcousticParams::EDT, TimeCell, ", "},
        {"", nullptr, nullptr, nullptr},
        {"D50 (%),  ", &AcousticParams::D50, PercentCell, ",  "},
        {"", nullptr, nullptr, nullptr},
        {"C50(dB),  ", &AcousticParams::C50, LevelCell, ",  "},
        {"", nullptr, nullptr, nullptr},
        {"C" + IntToStr(settings.Ccustom) + "(dB),  ", &AcousticParams::CCustom, LevelCell, ",  "},
        {"", nullptr, nullptr, nullptr},
        {"TS(ms),   ", &AcousticParams::TS, LevelCell, ",  "},
    };
    for (const Row& r : rows) {
        std::string line = r.label;
        if (r.field)
            for (int row = first; row <= last; ++row) line += r.cell(results[row].*r.field) + r.separator;
        lines.push_back(line);
    }
}

}  // namespace

std::string CommaToPoint(const std::string& text) {
    std::string copy = text;
    std::replace(copy.begin(), copy.end(), ',', '.');
    return copy;
}

ExportText ExportParameters(const BandResults& results, const ExportSettings& settings) {
    ExportText text;
    text.OctaveBlock = {"1/1 Octave Bands:", OctaveHeader};
    AddBlock(text.OctaveBlock, results, 0, OctaveUnfilteredRow, settings);
    if (settings.CompExp13oct) {
        text.ThirdOctaveBlock = {std::string(RuleLength, '-'), "", "1/3 Octave Bands:", ThirdOctaveHeader};
        AddBlock(text.ThirdOctaveBlock, results, ThirdOctaveFirstRow, ThirdOctaveUnfilteredRow, settings);
    }
    return text;
}

}  // namespace velquor
