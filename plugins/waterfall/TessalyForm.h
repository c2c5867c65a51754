#pragma once
// The waterfall window: the first-slice view of the chosen channel's
// selection, the waterfall on "Waterfall", the Y autoscale and the bitmap
// export.
//
// The plot is one kept picture the size of the plot panel; paint only shows
// it. Refresh points render it: any control change (which also drops a kept
// waterfall), the window's show and ActionNow while the window is visible.
// "Waterfall" renders the first slice and then the stack into it, showing it
// every few slices while it grows, and keeps it until the next control change.

#include <functional>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include "plugins/common/FormControls.h"
#include "plugins/waterfall/WaterfallPainter.h"

namespace velquor::tessaly {

constexpr int PanelWidth = 573, PanelHeight = 313;

class TForm1 : public QWidget {
public:
    // Returns the chosen file, or empty when the user cancelled.
    using FileChooser = std::function<std::string()>;

    TForm1();

    void ShowFirstClick();
    void CalcWaterClick();
    void SpeedButton2Click();  // Y autoscale
    void SpeedButton1Click();  // save as bitmap
    // New data from the host: redrawn when visible, unless a waterfall is kept.
    void ActionNow();

    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    bool WaterfallDrawn() const { return waterfallDrawn_; }
    const QImage& Picture() const { return PaintBox1->Picture(); }

    QSpinBox *TopGraph, *RangeGraph, *MinFreqSpin, *MaxFreqSpin, *NumSlicesSpin, *DpointsSpin, *SpinEdit1;
    QCheckBox *LogCheck, *WhiteCheck;
    plugin::RadioGroup* ColorMode;
    QComboBox *ComboBox1, *ComboBox2, *ChannCombo;
    QPushButton *ShowFirst, *CalcWater, *SpeedButton1, *SpeedButton2;
    QLabel *Label6, *Label12, *Label16, *Label19, *Label20, *Label21;
    plugin::KeptImageView* PaintBox1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildSideControls();
    void BuildBottomControls();
    WaterfallSettings Settings() const;
    WaterfallInput Input() const;
    void LowerFrequencySpins();
    void UpdateLabels();
    void RefreshFirstSlice();
    void ShowTruncationNotice();

    QImage image_;
    WaterfallPainter painter_;
    FileChooser chooseFile_;
    bool waterfallDrawn_ = false;
    bool refreshing_ = false;
};

}  // namespace velquor::tessaly
