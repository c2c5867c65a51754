/*
 * Draws the acoustic parameters of nine octave bands and of the unfiltered signal beneath a plot,
 * as a table or as a bar graph of one parameter. Both pictures number their columns 0 to 9 and
 * fetch each column's results the same way, and both place everything relative to the plot
 * rectangle's edges, from 40 pixels below its bottom. The graph first finds the largest magnitude
 * among the columns it will draw and sizes the bars by it. Nothing is kept between calls: results,
 * settings and canvas all come from the caller, who must compute the results beforehand.
 */
#include "plugins/roomacoustics/window/RoomParamView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Colours are written blue, green, red from the high byte down, so 0x0000FF is red and 0xFF0000
// blue.
constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Grey = 0x808080, Yellow = 0x00FFFF;
constexpr std::uint32_t Blue = 0xFF0000, Navy = 0x800000, Maroon = 0x000080, Red = 0x0000FF;
constexpr int Columns = 10;  // nine octave bands and the unfiltered signal

using Field = Extended AcousticParams::*;

// An empty Band draws no band number; only the frequency text then appears.
struct Header {
    const char* Band;
    int BandX;
    const char* Frequency;
    int FrequencyX;
};
// These positions count from the plot's left edge and already contain the 50-pixel column step, so
// the table passes a step of 0.
constexpr std::array<Header, Columns> TableHeaders{{{"1", 42, "63", 40},
                                                    {"2", 92, "125", 86},
                                                    {"3", 142, "250", 136},
                                                    {"4", 192, "500", 186},
                                                    {"5", 242, "1000", 234},
                                                    {"6", 292, "2000", 284},
                                                    {"7", 342, "4000", 334},
                                                    {"8", 392, "8000", 384},
                                                    {"9", 442, "16000", 432},
                                                    {"", 0, "Unfiltered", 476}}};
// These positions count from each column's own left edge; the graph adds its column width.
constexpr std::array<Header, Columns> GraphHeaders{{{"1", 18, "63", 15},
                                                    {"2", 16, "125", 12},
                                                    {"3", 16, "250", 12},
                                                    {"4", 16, "500", 12},
                                                    {"5", 17, "1000", 10},
                                                    {"6", 17, "2000", 10},
                                                    {"7", 17, "4000", 10},
                                                    {"8", 17, "8000", 10},
                                                    {"9", 18, "16000", 10},
                                                    {"", 0, "Unfiltered", 10}}};

// Must keep the order of the names in GraphParameterName, since ViewAcGraph indexes both; a
// mismatch would label the bars with another parameter.
constexpr std::array<Field, 8> GraphFields{&AcousticParams::RT20,    &AcousticParams::RT30, &AcousticParams::RTCustom,
                                           &AcousticParams::EDT,     &AcousticParams::D50,  &AcousticParams::C50,
                                           &AcousticParams::CCustom, &AcousticParams::TS};

// Row k of the results for column k (column 9: the unfiltered row).
const AcousticParams& ColumnRow(const BandResults& results, int column) {
    return results[std::size_t(column == Columns - 1 ? OctaveUnfilteredRow : column)];
}

// The raw value is tested, not the shown one: a missing D50 of -1 would otherwise be multiplied by
// 100 and print as -100.
std::string ValueText(Extended value, Extended shown) { return value == -1 ? "   ----" : Fixed(shown, 6, 2); }

// A red dash below the column header, drawn only with noise compensation on and a margin of 0 or
// more. It leaves pen and brush red, so code that draws shapes afterwards must set its own.
void NoiseMark(Canvas& c, const AcousticParams& p, const ParamViewSettings& s, int x, int bottom) {
    if (!s.SchrNoiseComp || p.NoiseMargin < 0) return;
    c.Pen = {Red, 1, PenStyle::Solid};
    c.Brush = {Red, BrushStyle::Solid};
    c.Rectangle(x, bottom + 62, x + 9, bottom + 64);
}

void Headers(Canvas& c, const std::array<Header, Columns>& headers, int left, int step, int bottom, std::uint32_t fg,
             std::uint32_t bg) {
    for (int k = 0; k < Columns; ++k) {
        const Header& h = headers[std::size_t(k)];
        // With a graph step of 60, band 2 lands at left + 60 + 16; in the table, with step 0, at
        // left + 92.
        if (*h.Band) BoxedText(c, left + k * step + h.BandX, bottom + 41, h.Band, fg, bg);
        BoxedText(c, left + k * step + h.FrequencyX, bottom + 51, h.Frequency, fg, bg);
    }
}

// The limits are negative levels: from -5 to -35 gives -5 + 35, hence "RT30".
std::string CustomRtName(const ParamViewSettings& s) { return "RT" + IntToStr(s.RTcustFrom - s.RTcustTo); }

// IsR rows print as "r=" with four decimals and stay blank at -1; Percent rows are multiplied by
// 100 for display.
struct TableRow {
    int Y;
    Field Value;
    bool IsR;
    bool Percent;
};
// Paired by index with TableRowLabels, so a row added, removed or moved here needs the same change
// there. Rows stand 12 pixels apart, and the grid lines in DrawParamTable are placed to match.
constexpr std::array<TableRow, 11> Rows{{{65, &AcousticParams::RT20, false, false},
                                         {77, &AcousticParams::R20, true, false},
                                         {89, &AcousticParams::RT30, false, false},
                                         {101, &AcousticParams::R30, true, false},
                                         {113, &AcousticParams::RTCustom, false, false},
                                         {125, &AcousticParams::RCustom, true, false},
                                         {137, &AcousticParams::EDT, false, false},
                                         {149, &AcousticParams::D50, false, true},
                                         {161, &AcousticParams::C50, false, false},
                                         {173, &AcousticParams::CCustom, false, false},
                                         {185, &AcousticParams::TS, false, false}}};

}  // namespace

// Must return one label per entry of Rows, in the same order, because the table indexes this list
// with the row number.
std::vector<std::string> TableRowLabels(const ParamViewSettings& s) {
    return {"RT20 (ms)",
            "r -5..-25",
            "RT30 (ms)",
            "r -5..-35",
            CustomRtName(s) + " (ms)",
            "r " + IntToStr(s.RTcustFrom) + ".." + IntToStr(s.RTcustTo),
            "EDT (ms)",
            "D50 (%)",
            "C50 (dB)",
            "C" + IntToStr(s.Ccustom) + " (dB)",
            "TS (ms)"};
}

std::string GraphParameterName(const ParamViewSettings& s) {
    const std::array<std::string, 8> names{"RT20", "RT30", CustomRtName(s),           "EDT",
                                           "D50",  "C50",  "C" + IntToStr(s.Ccustom), "TS"};
    // The clamp also covers the -1 of a combo box with nothing selected, which then counts as the
    // first parameter, RT20.
    return names[std::size_t(std::clamp(s.ViewAcGraph, 0, 7))];
}

void DrawParamTable(Canvas& c, const PlotRect& r, const BandResults& results, const ParamViewSettings& s) {
    const std::uint32_t bg = s.White ? White : Black, fg = s.White ? Black : White;
    const int L = r.Left, R = r.Right, B = r.Bottom;
    c.Pen = {Grey, 1, PenStyle::Solid};
    c.Brush = {bg, BrushStyle::Solid};
    c.Rectangle(L - 30, B + 40, R + 10, B + 197);
    // The first three cells are 24 pixels high and hold two rows each, a reverberation time and
    // its r value; the rest hold one.
    for (int row : {64, 88, 112, 136, 148, 160, 172, 184}) DrawLine(c, L - 30, B + row, R + 10, B + row);
    for (int k = 0; k < Columns; ++k) DrawLine(c, L + 20 + 50 * k, B + 40, L + 20 + 50 * k, B + 197);

    c.Font = {"Small Fonts", 7, fg};
    Headers(c, TableHeaders, L, 0, B, fg, bg);

    const std::vector<std::string> labels = TableRowLabels(s);
    for (std::size_t i = 0; i < Rows.size(); ++i) BoxedText(c, L - 27, B + Rows[i].Y, labels[i], fg, bg);

    for (int k = 0; k < Columns; ++k) {
        const AcousticParams& p = ColumnRow(results, k);
        NoiseMark(c, p, s, L + 60 + 50 * k, B);
        // Set again for each column, so the values do not depend on what the mark left on the
        // canvas.
        c.Font = {"Small Fonts", 7, fg};
        for (const TableRow& row : Rows) {
            const Extended v = p.*row.Value;
            if (!row.IsR) {
                BoxedText(c, L + 31 + 50 * k, B + row.Y, ValueText(v, row.Percent ? v * 100 : v), fg, bg);
            } else if (v != -1) {
                // An r whose magnitude is below 0.95 stands out in white on maroon: -0.93 does,
                // -0.98 does not. Exactly 0 is left in normal colours.
                const bool poor = v != 0 && std::fabs(v) < 0.95L;
                BoxedText(c, L + 24 + 50 * k, B + row.Y, " r=" + Fixed(v, 6, 4) + " ", poor ? White : fg,
                          poor ? Maroon : bg);
            }
        }
    }
}

// Must look at the same columns that DrawParamGraph draws, or a bar could outgrow the space meant
// for it.
Extended GraphScale(const BandResults& results, const ParamViewSettings& s) {
    const Field field = GraphFields[std::size_t(std::clamp(s.ViewAcGraph, 0, 7))];
    Extended scale = 0;
    const auto take = [&](int column) {
        const Extended v = std::fabs(ColumnRow(results, column).*field);
        if (v > scale) scale = v;
    };
    // The range is numbered from 1 and the columns from 0: bands 2 to 5 are columns 1 to 4. If the
    // first band lies above the last, the loop takes none and only the unfiltered column counts.
    for (int k = std::clamp(s.GrRange1, 1, 9) - 1; k <= std::clamp(s.GrRange2, 1, 9) - 1; ++k) take(k);
    take(Columns - 1);
    return scale;
}

void DrawParamGraph(Canvas& c, const PlotRect& r, const BandResults& results, const ParamViewSettings& s) {
    const std::uint32_t bg = s.White ? White : Black, fg = s.White ? Black : White;
    const int L = r.Left, R = r.Right, B = r.Bottom;
    const int index = std::clamp(s.ViewAcGraph, 0, 7);
    const Field field = GraphFields[std::size_t(index)];
    c.Pen = {Grey, 1, PenStyle::Solid};
    c.Brush = {bg, BrushStyle::Solid};
    c.Rectangle(L, B + 40, R, B + 197);
    // Integer division: a plot 605 pixels wide gives columns of 60 and leaves the last 5 pixels
    // unused.
    const int C = (R - L) / 10;
    c.Font = {"Small Fonts", 7, fg};
    Headers(c, GraphHeaders, L, C, B, fg, bg);
    BoxedText(c, L - 30, B + 51, GraphParameterName(s), fg, bg);
    c.Pen = {Grey, 1, PenStyle::Solid};
    DrawLine(c, L, B + 64, R, B + 64);

    const Extended scale = GraphScale(results, s);
    const int base = B + 196;
    const auto bar = [&](int k) {
        const AcousticParams& p = ColumnRow(results, k);
        const Extended v = p.*field;
        const int x1 = L + k * C + 11, x2 = L + k * C + 38;
        // A scale of 0 (every drawn value 0) gives one-pixel bars.
        int top = scale != 0 ? B + 197 - int(Round(v / scale * 110)) : base;
        // Negative and very small values would end at or below the base line; they become a
        // one-pixel bar, and the number above still tells the real value.
        if (top >= base) top = base - 1;
        c.Pen = {Yellow, 1, PenStyle::Solid};
        c.Brush = {Yellow, BrushStyle::Solid};
        // Drawn first, so that the blue bar, set one pixel lower and further left, leaves a yellow
        // edge at the top and right.
        c.Rectangle(x1 + 3, top, x2 - 1, base);
        const std::uint32_t colour = k == Columns - 1 ? Navy : Blue;
        c.Pen = {colour, 1, PenStyle::Solid};
        c.Brush = {colour, BrushStyle::Solid};
        c.Rectangle(x1 + 1, top + 1, x2 - 2, base);
        NoiseMark(c, p, s, L + k * C + 30, B);
        c.Font = {"Small Fonts", 7, fg};
        // The value is shown unscaled, so a D50 that the table gives as 45.00 percent reads 0.45
        // here.
        BoxedText(c, x1 + (x2 - x1) / 2 - 12, top - 18, ValueText(v, v), fg, bg);
    };
    // Bands outside the chosen range keep their header but get no bar; the unfiltered column is
    // drawn whatever the range.
    for (int k = std::clamp(s.GrRange1, 1, 9) - 1; k <= std::clamp(s.GrRange2, 1, 9) - 1; ++k) bar(k);
    bar(Columns - 1);
}

}  // namespace velquor
