#include "plugins/filterbanks/FilterResponsePlot.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/ColourTable.h"
#include "platform/NumberFormat.h"
#include "plugins/common/FrequencyAxis.h"

namespace velquor::brennic {

namespace {

constexpr int AxisLeft = 19, AxisWidth = 178, LevelTop = 7;
constexpr Extended PixelsPerDB = 1.34L;
constexpr Extended AxisMinHz = 50, AxisMaxHz = 24000;
constexpr std::uint32_t Lime = 0x00FF00, Grey = 0x808080;

// 1-2-3-5 steps of each decade from 50 Hz to 20 kHz, the labelled ones named.
struct GridLine {
    int hz;
    const char* label;
};
constexpr GridLine FrequencyLines[] = {
    {50, nullptr},   {100, "100"},  {200, nullptr},  {300, nullptr},  {500, nullptr},  {1000, "1k"},
    {2000, nullptr}, {3000, nullptr}, {5000, nullptr}, {10000, "10k"}, {20000, "20k"},
};

}  // namespace

int LevelToPlotY(Extended level) {
    return LevelTop - static_cast<int>(Round(PixelsPerDB * std::clamp<Extended>(level, -50, 0)));
}

int FrequencyToPlotX(Extended f) {
    return std::max(AxisLeft, AxisLeft + plugin::LogFreqToX(AxisWidth, AxisMinHz, AxisMaxHz, f));
}

QImage FilterPlotBackground() {
    QImage picture(PlotWidth, PlotHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    Canvas canvas(picture);
    canvas.Pen.Color = Grey;
    canvas.Brush.Style = BrushStyle::Clear;
    canvas.Font = {"Small Fonts", 5, Grey};
    const int right = FrequencyToPlotX(AxisMaxHz);
    for (int db = 0; db >= -50; db -= 5) {
        const int y = LevelToPlotY(db);
        canvas.MoveTo(AxisLeft, y);
        canvas.LineTo(right, y);
        if (db % 10 == 0) canvas.TextOut(1, y - 4, IntToStr(db));
    }
    for (const GridLine& line : FrequencyLines) {
        const int x = FrequencyToPlotX(line.hz);
        canvas.MoveTo(x, LevelToPlotY(0));
        canvas.LineTo(x, LevelToPlotY(-50));
        if (line.label) canvas.TextOut(x - canvas.TextWidth(line.label) / 2, LevelToPlotY(-50) + 1, line.label);
    }
    canvas.TextOut(right - canvas.TextWidth("Frequency [Hz]"), LevelToPlotY(-50) + 1, "Frequency [Hz]");
    return picture;
}

QImage FilterPlot(const IIRFilter& filter, int sampleRate) {
    QImage picture = FilterPlotBackground();
    if (filter.ResponseLastIndex() < PlotLastPoint || sampleRate <= 0) return picture;
    Canvas canvas(picture);
    canvas.Pen.Color = Lime;
    canvas.MoveTo(FrequencyToPlotX(1), LevelToPlotY(filter.ResponseDB(1)));
    for (int i = 1; i <= PlotLastPoint; ++i)
        canvas.LineTo(FrequencyToPlotX(Extended(i) * sampleRate / 6656), LevelToPlotY(filter.ResponseDB(i)));
    return picture;
}

}  // namespace velquor::brennic
