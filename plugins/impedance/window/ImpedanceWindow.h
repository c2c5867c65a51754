#pragma once
// TForm1, the impedance plug-in's window: the plot page and the two
// Thiele/Small pages, with the analysis, calibration and file controls.
//
// Handlers run as the class library runs them: a spin's or check box's
// handler also when code sets it, radio groups through their Set...
// functions, list boxes only when the user picks an item (activated). The
// plot is computed at refresh points (Refresh) and only drawn on paint.
// The window never closes itself: its close box posts the host's close
// request. GUI thread only.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "plugins/common/CopClipUnit.h"
#include "plugins/impedance/ImpedancePlot.h"

namespace velquor::ombrix {

class PlotBox;

// The file dialogs of the window; tests answer them with a chooser.
struct FileRequest {
    std::string Title, Filter, DefaultExtension;
    bool Save = false;
    std::string DefaultName = {};  // the name the dialog starts with, if any
};
using FileChooser = std::function<std::string(const FileRequest&)>;

enum class CalibColour { Red, Lime, Yellow };

// The host's impulse-response selections as the window keeps them: the
// analysis sets both to the whole data and tells the plug-in layer.
struct Selections {
    int AStart = 0, AEnd = 0, BStart = 0, BEnd = 0;
    bool AExists = false, BExists = false;
};

class TForm1 : public QWidget {
public:
    TForm1(TimeBanks& banks, int sampleRate, int fftLength);
    ~TForm1() override;

    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // The plug-in layer posts the host's close request and takes the selections back.
    std::function<void()> OnCloseRequest;
    std::function<void(const Selections&)> OnSelectionsChanged;

    // ---- host side ----
    void ActionNow(int n);
    // The host pushed its parameters: its rate replaces a loaded file's.
    void HostParametersChanged(int sampleRate, Extended temperature, Extended constantMoltSpec,
                               const Selections& selections);

    // ---- state, read by the plot and by tests ----
    ImpedanceAnalysis Analysis;
    ProbeCalibration Calibration;
    ThieleSmallState TS;
    Extended TimeDataPeak = 0, TimeYScale = 1, NyquistScale = 0.001L;
    Extended DataWindowResolutionA = 100, DataWindowResolutionB = 100;
    Extended MinComputFrequency = 20;
    int SampleRate = 48000, LoadedSampleRate = 0;
    Extended Temperature = 20, ConstantMoltSpec = 1;
    bool ConfigInfoShown = false;
    Selections IrSelections;
    CalibColour CalibState = CalibColour::Red;
    const QImage& Picture() const { return image_; }

    // ---- controls (the names of the handlers' texts) ----
    QTabWidget* PageControl1;
    QButtonGroup* ViewData;
    QSpinBox *TopGraph, *RangeGraph, *YZoom, *MinTimeSpin, *MaxTimeSpin, *TotTimeSpin, *MinFreqSpin, *MaxFreqSpin;
    QSpinBox *OffsetImp, *RangeImp, *Smooth, *PartResistor, *MinComputFreq;
    QCheckBox *AutoScCheck, *LogCheck, *WhiteCheck, *PlotPhase;
    QScrollBar* NyqView;
    QComboBox *FFTBox, *ImpedWinType;
    QButtonGroup *ConfMode, *ImpedanceMode, *TSComputMode;
    QPushButton *RefreshButton, *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *MinResolution, *Button1;
    QPushButton *CalibrateNow, *ClearCalib, *LoadCalib, *SaveCalib, *GetCalibRes;
    QPushButton *SaveConf, *LoadConf, *SaveImped, *LoadImped;
    QLineEdit* CalibResistor;
    QLabel *CalibStatus, *Label45, *Label46, *Label56;
    QLabel* StatusPanels[4];
    QStatusBar* StatusBar1;
    // Thiele/Small input page
    QLineEdit *Edit1, *Edit16, *Edit19, *Edit22, *Edit18, *Edit23;
    QPushButton *Button2, *Button3, *Button4, *Button6, *Button7, *GetRe, *SetCurve1, *SetCurve2;
    QPushButton *ComputeTSButton, *Button5;
    QCheckBox *Setcurve1Check, *Setcurve2Check, *Plotcurve1Check, *Plotcurve2Check;
    QLabel *StaticText1, *StaticText2, *StaticText3, *StaticText4;
    // Thiele/Small results page: Edit2..Edit24 by their numbers
    QLineEdit* ResultEdits[25] = {};
    PlotBox* Image1;
    std::unique_ptr<plugin::TCopClip> CopyWindow;

    // ---- handlers ----
    void Refresh();  // the paint procedure: bring the analysis up to date, autoscale, draw
    void ComputeImpedance();
    void Recompute();  // ImpedanceComputed := false, then ComputeImpedance
    void AutoScaleY();
    void SetViewData(int mode);
    void SetConfMode(int item);
    void SetImpedanceMode(int item);
    void SetTSComputMode(int item);
    void MouseMoveOnPlot(int x);
    void NyqViewChange();
    void FFTBoxChange();
    void ImpedWinTypeChange();
    void CalibrateNowClick();
    void ClearCalibClick();
    void LoadCalibClick();
    void SaveCalibClick();
    void CalibResistorChange();
    void LoadConfClick();
    void SaveConfClick();
    void LoadImpedClick();
    void SaveImpedClick();
    void SpeedButton1Click();
    void Button1Click();
    void SetCurveClick(int which);
    void SetcurveCheckClick(int which);
    void PlotcurveCheckClick(int which);
    void GetReClick();
    void SetDataClick(int field);  // 0 Re, 1 Sd, 2 d, 3 Ma, 4 Vt
    void ComputeTSButtonClick();
    void Button5Click();
    void ShowTSValues();
    void ApplyReadiness();

    AnalysisSettings CurrentSettings() const;
    PlotView CurrentView() const;
    int CurrentFftSize() const;
    SearchRange ResonanceRange() const;  // the resonance search of the window's FFT size
    void RefreshResonance();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPlotPage(QWidget* page);
    void BuildInputPage(QWidget* page);
    void BuildResultsPage(QWidget* page);
    void ConnectHandlers();
    void ConnectTSHandlers();
    void ViewChanged();
    void SetCalibStatus(CalibColour colour, const std::string& text);
    QWidget* ImpedanceModeBox() const;
    void AfterCalibrationChange();
    std::string ChooseFile(const FileRequest& request);
    void ShowMessage(const std::string& text, int type);
    void StoreNumber(QLineEdit* edit, const std::string& field, Extended& target);
    void ApplyConfiguration(const struct ImpedanceConfiguration& c);
    void UpdateResolutions();
    void SetLoadedCurve(const struct LoadedImpedance& loaded, const std::string& fileName);

    FileChooser chooseFile_;
    QImage image_;
    int fftLength_ = 4096;
    int refreshDepth_ = 0;
};

// The window drawn off screen, a page at a time (for the gallery).
QImage RenderImpedanceWindow(TForm1& window, int page);
// The probe-wiring picture of "Configuration Info".
QImage ConfigurationsPicture();

}  // namespace velquor::ombrix
