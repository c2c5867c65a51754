/*
 * Shows the computed values table in the window's cells, swatches and scale. The owner sets Tag,
 * ViewState and the scale limits before calling UpdateValues.
 */
#include "graphs/FreqViewVal.h"

#include <QScrollBar>

#include "graphs/FreqValuesTable.h"
#include "platform/Colors.h"

namespace velquor {

TFreqViewVal::TFreqViewVal(QWidget* parent) : ValuesWindow(2, WavelengthToRGB, parent) {
    setWindowTitle("View Values");
}

void TFreqViewVal::UpdateValues() {
    // ScaleBottom and ScaleTop go by reference, so a reset range stays in this window's fields.
    const FreqValuesTable t = ComputeFreqValues(Tag, ViewState, ScaleBottom, ScaleTop, scroll_->value());
    ShowScale(t.TopLabel, t.MiddleLabel, t.BottomLabel, t.ScrollMax, t.Position);
    SetCell(0, 0, "Hz");
    SetCell(0, 1, "Values");
    setWindowTitle(QString::fromStdString(t.Caption));
    for (int r = 1; r <= 16; ++r) {
        // Grid row 0 holds the headings.
        const FreqValuesRow& row = t.Rows[static_cast<std::size_t>(r - 1)];
        SetCell(r, 0, row.Frequency);
        SetCell(r, 1, row.Value);
        SetSwatch(r, row.R, row.G, row.B);
    }
}

}  // namespace velquor
