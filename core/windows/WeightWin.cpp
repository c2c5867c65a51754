#include "core/windows/WeightWin.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/dsp/WeightingCurves.h"
#include "core/shared/SettingsStore.h"
#include "platform/NumberFormat.h"

namespace velquor {

TWeightWin* WeightWin = nullptr;

namespace weight_graph {

namespace {

constexpr int kDotsPerMeter = 3780;  // 96 dpi
const QColor kFace(192, 192, 192);
const QColor kPlotBackground(0, 0, 0);
const QColor kGrid(72, 72, 72);
const QColor kZeroLine(128, 128, 128);
const QColor kText(0, 0, 0);

struct AxisMark {
    Extended value;
    const char* label;
};
constexpr AxisMark kFrequencyMarks[] = {{20, "20"},    {50, "50"},    {100, "100"},  {200, "200"},
                                        {500, "500"},  {1000, "1k"},  {2000, "2k"},  {5000, "5k"},
                                        {10000, "10k"}, {20000, "20k"}, {48000, "48k"}};
constexpr AxisMark kLevelMarks[] = {{20, "+20"}, {10, "+10"}, {0, "0"}, {-10, "-10"}, {-20, "-20"}};

int LevelY(Extended levelDb) { return ZeroDbY - static_cast<int>(Round(PixelsPerDb * levelDb)); }
int FrequencyX(Extended freq) { return PlotLeft + WeightFreqToX(PlotWidth, MinHz, MaxHz, freq); }

}  // namespace

QPoint PlotPoint(Extended freq, Extended levelDb) { return {FrequencyX(freq), LevelY(levelDb)}; }

std::vector<QPoint> CurvePath(int weightType) {
    if (weightType < WeightFlat || weightType > WeightAU) return {};
    // A and AU fall below the plot under 64 Hz, so their pen starts there.
    const Extended start = (weightType == WeightA || weightType == WeightAU) ? 64.0L : 50.0L;
    std::vector<QPoint> path{PlotPoint(start, WeightingLevel(weightType, start))};
    for (int f = static_cast<int>(MinHz); f <= static_cast<int>(MaxHz); ++f) {
        const QPoint p = PlotPoint(f, WeightingLevel(weightType, f));
        if (weightType != WeightFlat && p.y() >= PlotBottom) continue;
        if (p != path.back()) path.push_back(p);
    }
    return path;
}

void PaintGrid(QPainter& painter) {
    painter.save();
    painter.fillRect(0, 0, ImageWidth, ImageHeight, kFace);
    painter.fillRect(PlotLeft, PlotTop, PlotWidth + 1, PlotHeight + 1, kPlotBackground);

    painter.setPen(QPen(kGrid, 1, Qt::DotLine));
    for (const AxisMark& m : kFrequencyMarks) painter.drawLine(FrequencyX(m.value), PlotTop, FrequencyX(m.value), PlotBottom);
    for (const AxisMark& m : kLevelMarks) painter.drawLine(PlotLeft, LevelY(m.value), PlotLeft + PlotWidth, LevelY(m.value));
    painter.setPen(QPen(kZeroLine, 1, Qt::SolidLine));
    painter.drawLine(PlotLeft, ZeroDbY, PlotLeft + PlotWidth, ZeroDbY);
    painter.drawRect(PlotLeft, PlotTop, PlotWidth, PlotHeight);

    QFont font("Liberation Sans");
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(kText);
    for (const AxisMark& m : kLevelMarks)
        painter.drawText(QRect(0, LevelY(m.value) - 6, PlotLeft - 4, 12), Qt::AlignRight | Qt::AlignVCenter, m.label);
    for (const AxisMark& m : kFrequencyMarks)
        painter.drawText(QRect(FrequencyX(m.value) - 15, PlotBottom + 3, 30, 12), Qt::AlignCenter, m.label);
    painter.drawText(QRect(0, 1, PlotLeft - 4, 12), Qt::AlignRight | Qt::AlignVCenter, "dB");
    painter.drawText(QRect(0, PlotBottom + 3, PlotLeft - 14, 12), Qt::AlignRight | Qt::AlignVCenter, "Hz");
    painter.restore();
}

void PaintCurve(QPainter& painter, int weightType) {
    const std::vector<QPoint> path = CurvePath(weightType);
    if (path.empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(CurveColor), 1, Qt::SolidLine));
    painter.drawPolyline(path.data(), static_cast<int>(path.size()));
    painter.restore();
}

QImage CleanGraph() {
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QPainter painter(&image);
    PaintGrid(painter);
    return image;
}

}  // namespace weight_graph

TWeightWin::TWeightWin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      image2_(weight_graph::CleanGraph()) {
    setObjectName("WeightWin");
    setWindowTitle("Frequency Weighting");
    setModal(true);
    image1_ = image2_.copy();

    Label1 = new QLabel("Frequency Response", this);
    Label1->setObjectName("Label1");

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(weight_graph::ImageWidth, weight_graph::ImageHeight);
    Image1->setPixmap(QPixmap::fromImage(image1_));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(Image1);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    for (const char* name : WeightingTypeNames) ComboBox1->addItem(name);
    connect(ComboBox1, &QComboBox::activated, this, &TWeightWin::ComboBox1Change);

    Label2 = new QLabel("NOTE: only the magnitude of FFT data is compensated.\nPhase and time data remain unchanged.",
                        this);
    Label2->setObjectName("Label2");

    Button1 = new QPushButton("Close", this);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(this, &QDialog::finished, this, &TWeightWin::FormClose);

    auto* row = new QHBoxLayout;
    row->addWidget(ComboBox1, 1);
    row->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Panel1);
    layout->addLayout(row);
    layout->addWidget(Label2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TWeightWin::FormShow() {
    // A code outside the list selects nothing and draws no curve.
    ComboBox1->setCurrentIndex(WeightType >= 0 && WeightType < WeightingTypeCount ? WeightType : -1);
    image1_ = image2_.copy();
}

void TWeightWin::FormPaint() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        QPainter painter(&image1_);
        weight_graph::PaintCurve(painter, ComboBox1->currentIndex());
    }
    Image1->setPixmap(QPixmap::fromImage(image1_));
    QApplication::restoreOverrideCursor();
}

void TWeightWin::ComboBox1Change() {
    WeightType = ComboBox1->currentIndex();
    image1_ = image2_.copy();
    FormPaint();
}

void TWeightWin::FormClose() { Settings().WriteInteger("CalibComp", "WeightType", WeightType); }

void TWeightWin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    FormShow();
    FormPaint();
}

}  // namespace velquor
