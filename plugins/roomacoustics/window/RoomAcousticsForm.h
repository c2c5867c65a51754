#pragma once
// The room-acoustics window ("Room Acoustics"): the plot of one curve of the
// chosen channel, the parameter table and bar graph, and the controls of
// channel, band, curve kind, scales, cursors, noise compensation and the
// parameter ranges.
//
// Refresh points: a handler that changes the picture calls Repaint, which
// computes the plot (autoscale, fit line, the write-back of the time window)
// and renders it into the cached picture at once; the paint box's paint only
// draws that picture. A control changed while a picture is being rendered
// asks for one more render after it, never a nested one.
//
// Data come from the plug-in's exchange banks (TimeBank) and its parameter
// copies (SampleRate). GUI thread only.

#include <functional>
#include <string>

#include <QImage>
#include <QLabel>
#include <QWidget>

#include "plugins/roomacoustics/RoomAllBands.h"
#include "plugins/roomacoustics/RoomCurves.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace velquor::plugin {
class TCopClip;
}

namespace velquor::halvern {

// PaintBox1 with Image1 over it: shows the last rendered picture.
class PlotBox : public QWidget {
public:
    explicit PlotBox(QWidget* parent);
    QImage Picture;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A radio group: OnClick runs when the item changes, by the user or by code.
class RadioGroup : public QWidget {
public:
    RadioGroup(const QString& caption, const QStringList& items, bool horizontal, QWidget* parent);
    int ItemIndex() const { return index_; }
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const;
    std::function<void()> OnClick;

private:
    QGroupBox* box_;
    QList<QRadioButton*> buttons_;
    int index_ = 0;
};

// A label that answers a click (the cursor labels).
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent*) override {
        if (OnClick) OnClick();
    }
};

class TForm1 : public QWidget {
public:
    TForm1();
    ~TForm1() override;

    // The copy window the export fills (owned by the plug-in).
    void SetCopyWindow(plugin::TCopClip* window) { copyWindow_ = window; }
    // Asks for the bitmap's file name; "" cancels. The default is a save dialog.
    using FileChooser = std::function<std::string()>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    // New data are in the banks: elements 0..n per channel.
    void ActionNow(int n);

    QSpinBox *TopGraph, *RangeGraph, *YZoom, *MinTimeSpin, *MaxTimeSpin, *TotTimeSpin;
    QSpinBox *RTcustFrom, *RTcustTo, *EDTMin, *Ccustom, *EndNoise, *GrRange1, *GrRange2;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QPushButton *ShowParam, *CalcRT20, *CalcRT30, *CalcRTcust;
    QCheckBox *AutoScCheck, *ShowRL, *SchrNoiseComp, *CompExp13oct, *EnabFiltering, *WhiteCheck;
    QRadioButton *RadioButton1, *RadioButton2;
    QComboBox *ChannCombo, *ViewAcGraph, *BandSelector;
    RadioGroup *ViewData, *OctThirdSel, *ViewLittBig;
    QLabel *Label20, *Label33, *Label34;
    ClickLabel *Label31, *Label32;
    QScrollBar *ScrollBar1, *ScrollBar2;
    PlotBox* PaintBox1;

    // Window state (read by tests and the gallery).
    int DataLength = 0;
    bool PlotPainted = false;
    bool ParamsCurrent = false;
    int ViewMode = 0;
    int NoiseWindowMode = NoiseWindowEndPercent;
    Extended ScalePeak = 0;
    int ScalePeakIndex = -1;
    Extended LinearFullScale = 1;
    Extended LinearScalePeak = 0;  // the largest magnitude the last autoscale of a linear view found
    BandResults Results{};
    const RoomCurves& Curves() const { return curves_; }
    const FitLine& LastFit() const { return fit_; }
    int RendersDone() const { return renders_; }

    // Handlers, named after their controls.
    void Repaint();
    void ViewDataClick();
    void ShowFirstClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void AutoScCheckClick();
    void TotTimeSpinChange();
    void MaxTimeSpinChange();
    void MinTimeSpinChange();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void CalcRTClick(Extended from, Extended to);
    void ParamsChanged();
    void NoiseModeClick(int mode);
    void OctThirdSelClick();
    void ViewLittBigClick();
    void ShowParamClick();
    void ViewAcGraphChange();
    void GrRangeChange(bool first);
    void CompExp13octClick();
    void DrawParamTable();
    void DrawParamGraph();
    void ComputeAllBands();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void Connect();
    void FillBandSelector();
    void RenderOnce();
    void AutoScaleY();
    void EnsureParams();
    int Channel() const;
    Extended* Bank() const;
    NoiseSettings Noise() const;
    AllBandsSettings BandSettings() const;

    RoomWorkspace work_;
    RoomCurves curves_;
    FitLine fit_;
    plugin::TCopClip* copyWindow_ = nullptr;
    FileChooser chooseFile_;
    bool rendering_ = false, renderAgain_ = false;
    bool linkingCursors_ = false;
    int renders_ = 0;
};

}  // namespace velquor::halvern
