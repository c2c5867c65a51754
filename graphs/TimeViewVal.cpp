/*
 * Fills the shared values window with sixteen rows of time data. Each refresh computes a complete
 * table from the current format, Tag and scroll position, then copies it into the scale, header
 * and cells.
 */
#include "graphs/TimeViewVal.h"

#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

#include "graphs/TimeValuesTable.h"
#include "platform/Colors.h"

namespace velquor {

TTimeViewVal::TTimeViewVal(QWidget* parent) : ValuesWindow(3, TimeWavelengthToRGB, parent) {
    setWindowTitle("Time Data Values");
    QFont cells = grid_->font();
    cells.setPixelSize(10);
    grid_->setFont(cells);
    // Three text columns and the swatch take 282 + 20 = 302 pixels; the frame is added once per
    // side.
    grid_->setFixedWidth(3 * 94 + 20 + 2 * grid_->frameWidth());
    QFont small("Arial");
    small.setPixelSize(9);
    for (QLabel* l : {TopLabel(), MiddleLabel(), BottomLabel()}) l->setFont(small);
}

void TTimeViewVal::UpdateValues() {
    const TimeValuesTable t = ComputeTimeValues(Tag, CurrentTimeFormat(), ScaleMax, scroll_->value());
    ShowScale(t.TopLabel, t.MiddleLabel, t.BottomLabel, t.ScrollMax, t.Position);
    SetCell(0, 0, "Time (msec)");
    SetCell(0, 1, t.Header1);
    SetCell(0, 2, t.Header2);
    setWindowTitle(QString::fromStdString(t.Caption));
    // Row 0 holds the headers, so grid row r shows Rows[r - 1].
    for (int r = 1; r <= 16; ++r) {
        const TimeValuesRow& row = t.Rows[static_cast<std::size_t>(r - 1)];
        SetCell(r, 0, row.Time);
        SetCell(r, 1, row.Value1);
        SetCell(r, 2, row.Value2);
        SetSwatch(r, row.R, row.G, row.B);
    }
}

}  // namespace velquor
