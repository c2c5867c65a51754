// TForm1: creation, the controls and their wiring.

#include "plugins/impedance/window/ImpedanceWindow.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/NumberFormat.h"
#include "plugins/common/ShownNumbers.h"
#include "plugins/impedance/window/PlotBox.h"
#include "plugins/impedance/window/WindowParts.h"

namespace velquor::ombrix {

namespace {

// The range goes in before the value because a new QSpinBox spans 0 to 99 and setValue clamps to
// the current range: set the other way round, the 20000 of MaxFreqSpin would end up as 99. No
// handler is connected yet while the pages are built, so these starting values trigger nothing.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int step, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, bool checked) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(checked);
    return c;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// Works in three steps whose order matters: the pages create every control, the handlers are then
// connected to them, and the defaults that depend on the rate are set last so that they pass
// through those handlers. The window has no Qt parent, so it is not deleted along with another
// widget. A rate of 0 or less is taken as 48000, since later code divides by SampleRate.
TForm1::TForm1(TimeBanks& banks, int sampleRate, int fftLength)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      Analysis(banks),
      SampleRate(sampleRate > 0 ? sampleRate : 48000),
      fftLength_(fftLength) {
    setObjectName("Form1");
    setWindowTitle("Impedance");
    QFont small = font();
    // A size in pixels stays put when the system's font scaling changes; the fixed widths in
    // BuildPlotPage, such as 46 pixels for a number field, leave no room for larger text.
    small.setPixelSize(10);
    setFont(small);
    move(0, 96);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    outer->addWidget(PageControl1);
    // The pages start without a parent; addTab hands them to the tab widget, which then owns them.
    // Page 0 must stay the plot, because the currentChanged handler redraws on index 0.
    auto* plotPage = new QWidget;
    auto* inputPage = new QWidget;
    auto* resultsPage = new QWidget;
    PageControl1->addTab(plotPage, "Impedance Plot");
    PageControl1->addTab(inputPage, "Thiele-Small Parameters (User Input)");
    PageControl1->addTab(resultsPage, "Thiele-Small Parameters (Computed)");
    BuildPlotPage(plotPage);
    BuildInputPage(inputPage);
    BuildResultsPage(resultsPage);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const int widths[4] = {64, 80, 70, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i]);
    }
    outer->addWidget(StatusBar1);
    CopyWindow = std::make_unique<plugin::TCopClip>(plugin::TCopClip::Layout::Plain);
    // Made before the handlers are connected, since the defaults set below already call Refresh
    // through them. A QImage of a given size starts with undefined pixels, hence the fill.
    image_ = QImage(PlotWidth, PlotHeight, QImage::Format_RGB32);
    image_.fill(Qt::black);

    // Needs every control to exist, as connect fails on a null sender.
    ConnectHandlers();
    ConnectTSHandlers();

    // Creation: the defaults that depend on the host's rate.
    MinComputFrequency = MinComputFreq->value();
    // From 40000 Hz up the view asks for 22000 Hz, below that for half the rate less 500: 32000
    // gives 15500. At exactly 40000 Hz the spin's handler brings 22000 back to 20000, which works
    // only because it is connected by now.
    MaxFreqSpin->setValue(SampleRate / 2 > 19999 ? 22000 : SampleRate / 2 - 500);
    const int timeView = SampleRate <= 11000 ? 15 : 10;
    MaxTimeSpin->setValue(timeView);
    TotTimeSpin->setValue(timeView);
    // One step per bin of the half spectrum, 0 to 2048 for a length of 4096; a negative length
    // gives an empty range at 0.
    NyqView->setRange(0, std::max(fftLength_ / 2, 0));
    // A factor of (1, 0) leaves a ratio unchanged when dividing by it. The Calibrated flag is not
    // touched, so the probe still counts as uncalibrated, as the red status says.
    Calibration.ResetCurrent();
    CalibResistor->setText(QString::fromStdString(plugin::Shown(FloatToStr(Calibration.Resistor))));
    ShowTSValues();
}

TForm1::~TForm1() = default;

// The plot with the view controls in a narrow column on its right and the
// analysis, calibration and file controls in rows below it.
void TForm1::BuildPlotPage(QWidget* page) {
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(1, 1, 1, 1);
    columns->setSpacing(3);
    auto* leftColumn = new QWidget(page);
    auto* sideColumn = new QWidget(page);
    leftColumn->setFixedWidth(PlotWidth + 2);
    sideColumn->setFixedWidth(132);
    columns->addWidget(leftColumn);
    columns->addWidget(sideColumn);
    auto* left = new QVBoxLayout(leftColumn);
    auto* side = new QVBoxLayout(sideColumn);
    for (QVBoxLayout* l : {left, side}) {
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(1);
    }
    // From here `page` is the parent for new controls, first the left column and further down the
    // side column. Each control thus belongs to the column that lays it out.
    page = leftColumn;

    Image1 = new PlotBox(page);
    left->addWidget(Image1);
    NyqView = new QScrollBar(Qt::Horizontal, page);
    NyqView->setObjectName("NyqView");
    NyqView->setPageStep(10);
    NyqView->setToolTip("Nyquist Plot View Values");
    left->addWidget(NyqView);

    // Qt's default tab order follows creation, so moving these lines changes how the Tab key
    // travels, even though the rows below decide the positions.
    MinTimeSpin = Spin(page, "MinTimeSpin", 0, 200000, 1, 0);
    MaxTimeSpin = Spin(page, "MaxTimeSpin", 1, 200000, 1, 10);
    TotTimeSpin = Spin(page, "TotTimeSpin", 1, 200000, 5, 10);
    MinFreqSpin = Spin(page, "MinFreqSpin", 10, 200000, 10, 20);
    MaxFreqSpin = Spin(page, "MaxFreqSpin", 200, 200000, 100, 20000);
    LogCheck = Check(page, "LogCheck", "Log", true);
    WhiteCheck = Check(page, "WhiteCheck", "White", false);
    OffsetImp = Spin(page, "OffsetImp", -1000, 1000, 1, 0);
    RangeImp = Spin(page, "RangeImp", 1, 10000, 1, 48);
    PlotPhase = Check(page, "PlotPhase", "Plot Phase", true);
    // Entry i is 4096 << i, so index 2 is 16384. This matches the order of
    // ProbeCalibration::Curves, which has a curve for these five sizes and no others.
    FFTBox = new QComboBox(page);
    FFTBox->setObjectName("FFTBox");
    FFTBox->addItems({"4096", "8192", "16384", "32768", "65536"});
    ImpedWinType = new QComboBox(page);
    ImpedWinType->setObjectName("ImpedWinType");
    ImpedWinType->addItems({"H-R B-H", "H-R Ham", "Rectang."});
    Smooth = Spin(page, "Smooth", 0, 4, 1, 0);
    PartResistor = Spin(page, "PartResistor", 0, 100000, 1, 1000);
    MinComputFreq = Spin(page, "MinComputFreq", 4, 100, 1, 20);
    MinResolution = Button(page, "MinResolution", "Res.");
    MinResolution->setToolTip("Set lower frequency equal to Data Window Resolution");
    // Inside TForm1 this name means the button and hides the free function CalibrateNow of
    // ProbeCalibration.h, which member functions must call with its namespace.
    CalibrateNow = Button(page, "CalibrateNow", "Calibrate now");
    ClearCalib = Button(page, "ClearCalib", "Clear Calibration");
    LoadCalib = Button(page, "LoadCalib", "Load Calibration");
    SaveCalib = Button(page, "SaveCalib", "Save Calibration");
    CalibResistor = new QLineEdit(page);
    CalibResistor->setObjectName("CalibResistor");
    GetCalibRes = Button(page, "GetCalibRes", "Set");
    CalibStatus = Label(page, "Status: UNCALIBRATED", "CalibStatus");
    // Without this a label leaves its background to the parent, and a colour set in its palette
    // would not be painted.
    CalibStatus->setAutoFillBackground(true);
    SaveConf = Button(page, "SaveConf", "Save Conf.");
    LoadConf = Button(page, "LoadConf", "Load Conf.");
    SaveImped = Button(page, "SaveImped", "Save");
    LoadImped = Button(page, "LoadImped", "Load");
    for (QWidget* w : std::initializer_list<QWidget*>{MinTimeSpin, MaxTimeSpin, TotTimeSpin, MinFreqSpin, MaxFreqSpin,
                                                      OffsetImp, RangeImp, Smooth, PartResistor, MinComputFreq,
                                                      CalibResistor})
        w->setFixedWidth(46);
    // Below the plot the spins go without arrows (keys and the wheel still step them), so that a row fits.
    for (QSpinBox* spin : {MinTimeSpin, MaxTimeSpin, TotTimeSpin, MinFreqSpin, MaxFreqSpin, OffsetImp, RangeImp, Smooth,
                           PartResistor, MinComputFreq})
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    FFTBox->setFixedWidth(66);
    ImpedWinType->setFixedWidth(76);

    // Each row lays out by itself, so that no column of one row widens another.
    const auto row = [&](std::initializer_list<QWidget*> widgets) {
        // The closing stretch takes the spare width and keeps the widgets packed to the left.
        // addLayout passes ownership of the line to the column, and the order of the calls to
        // `row` is the order on screen.
        auto* line = new QHBoxLayout;
        line->setSpacing(3);
        for (QWidget* w : widgets) line->addWidget(w);
        line->addStretch();
        left->addLayout(line);
    };
    row({Label(page, "View data"), MinTimeSpin, Label(page, "to"), MaxTimeSpin, Label(page, "Tot"), TotTimeSpin,
         Label(page, "ms   Min"), MinFreqSpin, Label(page, "Max"), MaxFreqSpin, Label(page, "Hz"), LogCheck, WhiteCheck});
    row({Label(page, "Impedance Plot Options:"), OffsetImp, Label(page, "+"), RangeImp, PlotPhase,
         Label(page, "FFT Size"), FFTBox});
    row({Label(page, "Window"), ImpedWinType, Label(page, "Smooth"), Smooth, Label(page, "Partitive Resistor (R1)"),
         PartResistor});
    row({Label(page, "Min. computation Freq."), MinComputFreq, MinResolution, Label(page, "Rcal"), CalibResistor,
         GetCalibRes, CalibStatus});
    auto* buttons = new QGridLayout;
    buttons->setSpacing(1);
    PlaceRow(buttons, 0, {CalibrateNow, ClearCalib, LoadCalib, SaveCalib});
    PlaceRow(buttons, 1, {SaveConf, LoadConf, SaveImped, LoadImped});
    left->addLayout(buttons);
    left->addStretch();

    page = sideColumn;
    ViewData = RadioGroup(page, side, "ViewData", "Plot mode ",
                          {"Check Time Data", "Check Power", "Impedance (M, Ph)", "Impedance (Nyquist)"});
    auto* scale = new QGridLayout;
    scale->setSpacing(1);
    TopGraph = Spin(page, "TopGraph", -200, 200, 1, 0);
    RangeGraph = Spin(page, "RangeGraph", 5, 200, 5, 100);
    YZoom = Spin(page, "YZoom", 4, 100000, 5, 100);
    PlaceRow(scale, 0, {Label(page, "Top dB"), TopGraph});
    PlaceRow(scale, 1, {Label(page, "Range dB"), RangeGraph});
    PlaceRow(scale, 2, {Label(page, "% Y Zoom"), YZoom});
    side->addLayout(scale);
    AutoScCheck = Check(page, "AutoScCheck", "Autoscale", true);
    side->addWidget(AutoScCheck);
    auto* speed = new QHBoxLayout;
    speed->setSpacing(1);
    SpeedButton1 = Button(page, "SpeedButton1", "BMP");
    SpeedButton2 = Button(page, "SpeedButton2", "Y");
    SpeedButton3 = Button(page, "SpeedButton3", "All");
    SpeedButton4 = Button(page, "SpeedButton4", "1:1");
    SpeedButton1->setToolTip("Save screen as BMP image");
    SpeedButton2->setToolTip("Y Autoscale");
    SpeedButton3->setToolTip("View ALL Data");
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) speed->addWidget(b);
    side->addLayout(speed);
    RefreshButton = Button(page, "RefreshButton", "Refresh");
    side->addWidget(RefreshButton);
    Label45 = Label(page, "", "Label45");
    Label46 = Label(page, "", "Label46");
    Label56 = Label(page, "", "Label56");  // the loaded file's name
    for (QLabel* l : {Label45, Label46, Label56}) side->addWidget(l);
    ConfMode = RadioGroup(page, side, "ConfMode", "Probe configuration ", {"Configuration 1", "Configuration 2"});
    // "Loaded" is the choice with id 1, which `loaded` in ConnectHandlers tests for, so the order
    // of the two texts matters.
    ImpedanceMode = RadioGroup(page, side, "ImpedanceMode", "Impedance ", {"Computed", "Loaded"});
    Button1 = Button(page, "Button1", "Configuration Info");
    side->addWidget(Button1);
    side->addStretch();
    SetCalibStatus(CalibColour::Red, "Status: UNCALIBRATED");
}

// Many handlers set other controls. Such chains end because Qt's valueChanged and toggled fire
// only on a real change. The radio groups and combo boxes use idClicked and activated instead,
// which answer the user's choice, so code can select an entry without running the handler.
void TForm1::ConnectHandlers() {
    connect(ViewData, &QButtonGroup::idClicked, this, [this](int id) { SetViewData(id); });
    for (QSpinBox* s : {YZoom, MinFreqSpin}) connect(s, &QSpinBox::valueChanged, this, [this] { ViewChanged(); });
    connect(LogCheck, &QCheckBox::toggled, this, [this] { ViewChanged(); });
    connect(MaxFreqSpin, &QSpinBox::valueChanged, this, [this](int v) {
        // The inner setValue re-enters this handler. At 48000 Hz an entry of 30000 becomes 24000,
        // and ViewChanged runs for the corrected value and then once more here.
        if (v > SampleRate / 2) MaxFreqSpin->setValue(SampleRate / 2);
        ViewChanged();
    });
    // Only stores the limit; no recomputation or redraw follows from this handler.
    connect(MinComputFreq, &QSpinBox::valueChanged, this, [this](int v) { MinComputFrequency = v; });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        if (ViewData->checkedId() == 2) {
            // The offset must be reset before the box is checked, because the handler of OffsetImp
            // unchecks it: in the other order an offset of 5 would leave autoscale off.
            OffsetImp->setValue(0);
            AutoScCheck->setChecked(true);
        }
        // Still needed after the lines above: with the offset already 0 and the box already
        // checked, neither emits a signal and nothing would be rescaled.
        AutoScaleY();
        Refresh();
    });
    connect(AutoScCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on) AutoScaleY();
        Refresh();
    });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { YZoom->setValue(100); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] {
        // Length of the data in ms: 65536 samples at 48000 Hz give 1365. The long double factor
        // keeps the division from truncating. Empty data gives 0, which the spin raises to its
        // minimum of 1.
        TotTimeSpin->setValue(static_cast<int>(Round(Analysis.DataLength * 1000.0L / SampleRate)));
    });
    // The handlers below capture this lambda by value, since the local is gone by the time their
    // signals arrive.
    const auto loaded = [this] { return ImpedanceMode->checkedId() == 1; };
    connect(TotTimeSpin, &QSpinBox::valueChanged, this, [this, loaded] {
        // With a start of 5, a total of 20 moves the end to 25; the end's handler then writes 20
        // back, which is no change, and the chain stops. With a loaded impedance the three spins
        // do not move each other.
        if (!loaded()) MaxTimeSpin->setValue(MinTimeSpin->value() + TotTimeSpin->value());
        Refresh();
    });
    // The two ends of the time view keep at least 1 ms between them; the other end gives way.
    for (QSpinBox* end : {MaxTimeSpin, MinTimeSpin})
        connect(end, &QSpinBox::valueChanged, this, [this, loaded, end] {
            if (!loaded()) {
                // The end just moved is the one put back. With 12 to 20 ms shown, a maximum of 8
                // becomes 13, while a minimum of 25 becomes 19. The maximum starts at 1 and the
                // minimum at 0, so the corrected value always fits the spin's range.
                if (MinTimeSpin->value() >= MaxTimeSpin->value()) {
                    if (end == MaxTimeSpin) MaxTimeSpin->setValue(MinTimeSpin->value() + 1);
                    else MinTimeSpin->setValue(MaxTimeSpin->value() - 1);
                }
                TotTimeSpin->setValue(MaxTimeSpin->value() - MinTimeSpin->value());
            }
            Refresh();
        });
    connect(TopGraph, &QSpinBox::valueChanged, this, [this, loaded] {
        if (!loaded()) Refresh();
    });
    connect(RangeGraph, &QSpinBox::valueChanged, this, [this, loaded] {
        if (!loaded() && RangeGraph->value() < 4) RangeGraph->setValue(5);
        Refresh();
    });
    for (QCheckBox* c : {WhiteCheck, PlotPhase}) connect(c, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(OffsetImp, &QSpinBox::valueChanged, this, [this] {
        // Changing the offset ends autoscaling, whether the user or code changes it. SpeedButton2
        // has to allow for this.
        AutoScCheck->setChecked(false);
        Refresh();
    });
    for (QSpinBox* s : {RangeImp, Smooth})
        connect(s, &QSpinBox::valueChanged, this, [this, loaded] {
            // These two call Recompute before the redraw, unlike the purely visual options above,
            // which only refresh.
            Recompute();
            if (loaded()) AutoScCheck->setChecked(false);
            Refresh();
        });
    connect(ConfMode, &QButtonGroup::idClicked, this, [this](int id) { SetConfMode(id); });
    connect(ImpedanceMode, &QButtonGroup::idClicked, this, [this](int id) { SetImpedanceMode(id); });
    connect(ImpedWinType, &QComboBox::activated, this, [this] { ImpedWinTypeChange(); });
    connect(FFTBox, &QComboBox::activated, this, [this] { FFTBoxChange(); });
    connect(RefreshButton, &QPushButton::clicked, this, [this] { Recompute(); });
    connect(MinResolution, &QPushButton::clicked, this, [this] {
        // A resolution below the computation limit or above 1000 Hz is replaced, in the member
        // itself, by the limit. With a limit of 20, values of 35.4 and 2000 become 35.4 and 20,
        // and the larger one sets the view's start to 35. MinFreqSpin itself goes no lower than
        // 10.
        for (Extended* r : {&DataWindowResolutionA, &DataWindowResolutionB})
            if (*r < MinComputFrequency || *r > 1000) *r = MinComputFrequency;
        MinFreqSpin->setValue(static_cast<int>(Round(std::max(DataWindowResolutionA, DataWindowResolutionB))));
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0) Refresh();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(NyqView, &QScrollBar::valueChanged, this, [this] { NyqViewChange(); });
    // A callback member rather than a signal: assigning it again replaces this handler instead of
    // adding a second one.
    Image1->OnMouseMove = [this](int x) { MouseMoveOnPlot(x); };
    connect(CalibrateNow, &QPushButton::clicked, this, [this] { CalibrateNowClick(); });
    connect(ClearCalib, &QPushButton::clicked, this, [this] { ClearCalibClick(); });
    connect(LoadCalib, &QPushButton::clicked, this, [this] { LoadCalibClick(); });
    connect(SaveCalib, &QPushButton::clicked, this, [this] { SaveCalibClick(); });
    // The Set button applies the resistor; the edit's own text changes are not connected here.
    connect(GetCalibRes, &QPushButton::clicked, this, [this] { CalibResistorChange(); });
    connect(LoadConf, &QPushButton::clicked, this, [this] { LoadConfClick(); });
    connect(SaveConf, &QPushButton::clicked, this, [this] { SaveConfClick(); });
    connect(LoadImped, &QPushButton::clicked, this, [this] { LoadImpedClick(); });
    connect(SaveImped, &QPushButton::clicked, this, [this] { SaveImpedClick(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Qt accepts a close event by default and would hide the window. Ignoring it leaves the window
    // open, so with no OnCloseRequest set the close button has no effect.
    event->ignore();  // the host closes plug-in windows
    if (OnCloseRequest) OnCloseRequest();
}

}  // namespace velquor::ombrix
