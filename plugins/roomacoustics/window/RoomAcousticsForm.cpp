// The room-acoustics window's controls, their places and their connections.

#include "plugins/roomacoustics/window/RoomAcousticsForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "plugins/common/PluginParameters.h"
#include "plugins/roomacoustics/window/RoomPlot.h"

namespace velquor::halvern {

namespace {

// Panel1 (573 x 303 at 5, 6) holds the paint box inside its one-pixel border.
constexpr int PanelLeft = 5, PanelTop = 6;
constexpr int Col = 584;  // the right-hand column of controls

QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int step, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setSingleStep(step);
    spin->setValue(value);
    return spin;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 18);
    return label;
}

}  // namespace

PlotBox::PlotBox(QWidget* parent) : QWidget(parent), Picture(PlotBoxWidth, PlotBoxHeight, QImage::Format_RGB32) {
    setObjectName("PaintBox1");
    Picture.fill(Qt::black);
}

void PlotBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Picture);
}

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, bool horizontal, QWidget* parent)
    : QWidget(parent), box_(new QGroupBox(caption, this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box_);
    QBoxLayout* inner = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box_)) : new QVBoxLayout(box_);
    inner->setContentsMargins(1, 1, 0, 1);
    inner->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box_);
        button->setChecked(i == 0);
        inner->addWidget(button);
        buttons_.push_back(button);
        QObject::connect(button, &QRadioButton::clicked, this, [this, i] { SetItemIndex(i); });
    }
}

void RadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= buttons_.size()) return;
    buttons_[index]->setChecked(true);
    if (index == index_) return;
    index_ = index;
    if (OnClick) OnClick();
}

QRadioButton* RadioGroup::Item(int index) const { return buttons_.value(index); }

TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName("Form1");
    setWindowTitle("Room Acoustics");
    setFixedSize(683, 438);
    move(1, 101);
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
    BuildControls();
    // FormCreate: a window that has shown no data yet.
    MaxTimeSpin->setValue(1);
    TotTimeSpin->setValue(1);
    FillBandSelector();
    Connect();
    Repaint();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(PanelLeft, PanelTop, PlotBoxWidth + 2, PlotBoxHeight + 2);
    panel->setStyleSheet("background: black");
    PaintBox1 = new PlotBox(panel);
    PaintBox1->setGeometry(1, 1, PlotBoxWidth, PlotBoxHeight);

    // The right-hand column, in a smaller face so that its items fit.
    QFont narrow = font();
    narrow.setPixelSize(9);
    const auto place = [&narrow](QWidget* w, int x, int y, int width, int height) {
        w->setFont(narrow);
        w->setGeometry(x, y, width, height);
    };
    ViewData =
        new RadioGroup("View data as.. ",
                       {"Time Data", "Log Squared", "Schroeder Int.", "Step Response", "Cumulative En."}, false, this);
    ViewData->setObjectName("ViewData");
    place(ViewData, Col, 0, 97, 100);
    ViewLittBig = new RadioGroup("View", {"Plot", "Ac. Par. Table", "Ac. Par. Graph"}, false, this);
    ViewLittBig->setObjectName("ViewLittBig");
    place(ViewLittBig, Col, 100, 97, 64);
    place(Caption(this, "Channel:", 0, 0, 0), Col, 166, 46, 18);
    ChannCombo = new QComboBox(this);
    ChannCombo->setObjectName("ChannCombo");
    ChannCombo->addItems({"1 (L)", "2 (R)"});
    place(ChannCombo, Col + 45, 166, 52, 18);
    OctThirdSel = new RadioGroup("Width (Octave) ", {"1/1", "1/3"}, true, this);
    OctThirdSel->setObjectName("OctThirdSel");
    place(OctThirdSel, Col, 185, 97, 36);
    place(Caption(this, "Freq.", 0, 0, 0), Col, 224, 30, 18);
    BandSelector = new QComboBox(this);
    BandSelector->setObjectName("BandSelector");
    place(BandSelector, Col + 30, 224, 67, 18);
    EnabFiltering = Check(this, "EnabFiltering", "Enable", false);
    place(EnabFiltering, Col, 243, 97, 18);
    ShowParam = Button(this, "ShowParam", "Show Parameters");
    place(ShowParam, Col, 263, 97, 21);
    CalcRT20 = Button(this, "CalcRT20", "RT20");
    place(CalcRT20, Col, 286, 48, 20);
    CalcRT30 = Button(this, "CalcRT30", "RT30");
    place(CalcRT30, Col + 49, 286, 48, 20);
    CalcRTcust = Button(this, "CalcRTcust", "RT Custom");
    place(CalcRTcust, Col, 307, 97, 20);
    SpeedButton1 = Button(this, "SpeedButton1", "BMP", "Save screen as BMP image");
    place(SpeedButton1, Col, 329, 48, 21);
    SpeedButton5 = Button(this, "SpeedButton5", "Copy", "Copy Acoustical Parameters to Clipboard");
    place(SpeedButton5, Col + 49, 329, 48, 21);
    WhiteCheck = Check(this, "WhiteCheck", "White", false);
    place(WhiteCheck, Col, 351, 97, 18);
    place(Caption(this, "Ac Graph:", 0, 0, 0), Col, 369, 97, 16);
    ViewAcGraph = new QComboBox(this);
    ViewAcGraph->setObjectName("ViewAcGraph");
    ViewAcGraph->addItems({"RT20", "RT30", "RTcustom", "EDT", "D50", "C50", "C custom", "TS"});
    place(ViewAcGraph, Col, 385, 97, 18);
    GrRange1 = Spin(this, "GrRange1", 1, 9, 1, 1);
    place(GrRange1, Col, 408, 48, 20);
    GrRange2 = Spin(this, "GrRange2", 1, 9, 1, 9);
    place(GrRange2, Col + 49, 408, 48, 20);

    // Below the plot: scales, time window and cursors, parameter limits, noise.
    const int y1 = 314, y2 = 338, y3 = 362, y4 = 388, y5 = 412;
    Caption(this, "Top", 5, y1, 24);
    TopGraph = Spin(this, "TopGraph", -200, 200, 1, 0);
    TopGraph->setGeometry(29, y1, 52, 20);
    Caption(this, "Range", 86, y1, 32);
    RangeGraph = Spin(this, "RangeGraph", 4, 200, 5, 100);
    RangeGraph->setGeometry(118, y1, 52, 20);
    Caption(this, "% Y Zoom", 176, y1, 48);
    YZoom = Spin(this, "YZoom", 4, 100000, 5, 100);
    YZoom->setGeometry(224, y1, 64, 20);
    SpeedButton2 = Button(this, "SpeedButton2", "A", "Y Autoscale");
    SpeedButton2->setGeometry(292, y1, 22, 20);
    SpeedButton4 = Button(this, "SpeedButton4", "1:1", "Y Autoscale");
    SpeedButton4->setGeometry(316, y1, 26, 20);
    AutoScCheck = Check(this, "AutoScCheck", "Autoscale", true);
    AutoScCheck->setGeometry(348, y1, 76, 20);
    ShowRL = Check(this, "ShowRL", "Regr. line", true);
    ShowRL->setGeometry(428, y1, 80, 20);

    Caption(this, "ms", 5, y2, 18);
    MinTimeSpin = Spin(this, "MinTimeSpin", 0, 200000, 1, 0);
    MinTimeSpin->setGeometry(22, y2, 62, 20);
    MaxTimeSpin = Spin(this, "MaxTimeSpin", 1, 200000, 1, 10);
    MaxTimeSpin->setGeometry(86, y2, 62, 20);
    Caption(this, " Tot", 150, y2, 22);
    TotTimeSpin = Spin(this, "TotTimeSpin", 1, 200000, 5, 10);
    TotTimeSpin->setGeometry(172, y2, 62, 20);
    SpeedButton3 = Button(this, "SpeedButton3", "All", "View ALL Data");
    SpeedButton3->setGeometry(236, y2, 30, 20);
    const auto cursorRow = [this](ClickLabel*& label, QScrollBar*& bar, QLabel*& time, const char* names[3],
                                  const QString& caption, const char* colour, int y) {
        label = new ClickLabel(caption, this);
        label->setObjectName(names[0]);
        label->setStyleSheet(QString("background: %1; color: black").arg(colour));
        label->setGeometry(272, y, 56, 20);
        bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(names[1]);
        bar->setRange(0, 0);
        bar->setPageStep(10);
        bar->setGeometry(330, y, 186, 20);
        time = new QLabel("0.00", this);
        time->setObjectName(names[2]);
        time->setGeometry(520, y, 60, 20);
    };
    const char* first[3] = {"Label31", "ScrollBar1", "Label33"};
    const char* second[3] = {"Label32", "ScrollBar2", "Label34"};
    cursorRow(Label31, ScrollBar1, Label33, first, " Cursor 1 ", "red", y2);
    cursorRow(Label32, ScrollBar2, Label34, second, " Cursor 2 ", "fuchsia", y3);

    Caption(this, "RT custom (dB):", 5, y4, 80);
    RTcustFrom = Spin(this, "RTcustFrom", -100, 0, 1, -10);
    RTcustFrom->setGeometry(86, y4, 48, 20);
    RTcustTo = Spin(this, "RTcustTo", -100, 0, 1, -25);
    RTcustTo->setGeometry(136, y4, 48, 20);
    Caption(this, "EDT (dB):", 190, y4, 50);
    EDTMin = Spin(this, "EDTMin", -100, 0, 1, -10);
    EDTMin->setGeometry(240, y4, 48, 20);
    Caption(this, "Cxy (ms):", 294, y4, 50);
    Ccustom = Spin(this, "Ccustom", 10, 200, 1, 80);
    Ccustom->setGeometry(344, y4, 48, 20);
    CompExp13oct = Check(this, "CompExp13oct", "1/3 Oct. export", false);
    CompExp13oct->setGeometry(400, y4, 110, 20);

    SchrNoiseComp = Check(this, "SchrNoiseComp", "Noise comp.", true);
    SchrNoiseComp->setGeometry(5, y5, 86, 20);
    auto* legend = new QLabel(this);
    legend->setStyleSheet("background: red");
    legend->setGeometry(92, y5 + 9, 9, 2);
    RadioButton1 = new QRadioButton("Beginning", this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setAutoExclusive(false);
    RadioButton1->setGeometry(106, y5, 76, 20);
    RadioButton2 = new QRadioButton("End %", this);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton2->setAutoExclusive(false);
    RadioButton2->setChecked(true);
    RadioButton2->setGeometry(184, y5, 56, 20);
    EndNoise = Spin(this, "EndNoise", 1, 40, 1, 5);
    EndNoise->setGeometry(242, y5, 44, 20);
    Label20 = new QLabel("-", this);
    Label20->setObjectName("Label20");
    Label20->setGeometry(292, y5, 288, 20);
}

void TForm1::Connect() {
    const auto spin = [this](QSpinBox* box, void (TForm1::*handler)()) {
        QObject::connect(box, &QSpinBox::valueChanged, this, [this, handler] { (this->*handler)(); });
    };
    const auto check = [this](QCheckBox* box, std::function<void()> handler) {
        QObject::connect(box, &QCheckBox::toggled, this, [handler] { handler(); });
    };
    const auto click = [this](QPushButton* button, std::function<void()> handler) {
        QObject::connect(button, &QPushButton::clicked, this, [handler] { handler(); });
    };
    spin(TopGraph, &TForm1::Repaint);
    spin(RangeGraph, &TForm1::Repaint);
    spin(YZoom, &TForm1::ShowFirstClick);
    spin(TotTimeSpin, &TForm1::TotTimeSpinChange);
    spin(MaxTimeSpin, &TForm1::MaxTimeSpinChange);
    spin(MinTimeSpin, &TForm1::MinTimeSpinChange);
    for (QSpinBox* box : {RTcustFrom, RTcustTo, EDTMin, Ccustom}) spin(box, &TForm1::ParamsChanged);
    QObject::connect(EndNoise, &QSpinBox::valueChanged, this, [this] { NoiseModeClick(NoiseWindowEndPercent); });
    QObject::connect(GrRange1, &QSpinBox::valueChanged, this, [this] { GrRangeChange(true); });
    QObject::connect(GrRange2, &QSpinBox::valueChanged, this, [this] { GrRangeChange(false); });
    QObject::connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    QObject::connect(ScrollBar2, &QScrollBar::valueChanged, this, [this] { ScrollBar2Change(); });

    check(ShowRL, [this] { Repaint(); });
    check(WhiteCheck, [this] { Repaint(); });
    check(EnabFiltering, [this] { ShowFirstClick(); });
    check(AutoScCheck, [this] { AutoScCheckClick(); });
    check(SchrNoiseComp, [this] {
        ParamsCurrent = false;
        ViewDataClick();
    });
    check(CompExp13oct, [this] { CompExp13octClick(); });
    QObject::connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) NoiseModeClick(NoiseWindowBeginning);
    });
    QObject::connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) NoiseModeClick(NoiseWindowEndPercent);
    });
    // Not exclusive (the handlers uncheck each other), yet a click never unchecks.
    for (QRadioButton* button : {RadioButton1, RadioButton2})
        QObject::connect(button, &QRadioButton::clicked, this, [button](bool on) {
            if (!on) button->setChecked(true);
        });

    click(SpeedButton1, [this] { SpeedButton1Click(); });
    click(SpeedButton2, [this] { SpeedButton2Click(); });
    click(SpeedButton3, [this] { SpeedButton3Click(); });
    click(SpeedButton4, [this] { SpeedButton4Click(); });
    click(SpeedButton5, [this] { SpeedButton5Click(); });
    click(ShowParam, [this] { ShowParamClick(); });
    click(CalcRT20, [this] { CalcRTClick(-5, -25); });
    click(CalcRT30, [this] { CalcRTClick(-5, -35); });
    click(CalcRTcust, [this] { CalcRTClick(RTcustFrom->value(), RTcustTo->value()); });
    Label31->OnClick = [this] {
        ScrollBar1->setValue(0);
        PaintBox1->update();
    };
    Label32->OnClick = [this] {
        ScrollBar2->setValue(0);
        PaintBox1->update();
    };

    // Combo boxes answer the user only (activated), as the class library's do.
    QObject::connect(ChannCombo, &QComboBox::activated, this, [this] { ShowFirstClick(); });
    QObject::connect(BandSelector, &QComboBox::activated, this, [this] { ViewDataClick(); });
    QObject::connect(ViewAcGraph, &QComboBox::activated, this, [this] { ViewAcGraphChange(); });
    ViewData->OnClick = [this] { ViewDataClick(); };
    OctThirdSel->OnClick = [this] { OctThirdSelClick(); };
    ViewLittBig->OnClick = [this] { ViewLittBigClick(); };
}

void TForm1::FillBandSelector() {
    const bool thirds = OctThirdSel->ItemIndex() == 1;
    const BandTable& table = BandsOf(thirds ? BandWidth::ThirdOctave : BandWidth::Octave);
    BandSelector->clear();
    for (int i = 0; i < table.Count; ++i) BandSelector->addItem(QString::number(BandCentreHz(table, i)));
    BandSelector->setCurrentIndex(table.FallbackIndex);
}

// The window never closes itself: the host closes the plug-in.
void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    plugin::PostCloseRequest();
}

}  // namespace velquor::halvern
