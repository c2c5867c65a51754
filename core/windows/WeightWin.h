#pragma once
// "Frequency Weighting": the modal viewer in which the user chooses the
// weighting curve (WeightType) and sees it.
//
// The graph is a 412 x 170 picture: plot rectangle x 39..395, y 15..149,
// 0 dB at y = 81, 2.6 pixels per dB upwards, 20 Hz to 48 kHz on a
// logarithmic axis of 356 pixels. The clean graph (grid and scale) is kept
// apart so that the microphone-compensation window can draw on a copy of it.
// Curves are drawn into the visible picture when the window is shown and
// when the choice changes, never from a paint event.

#include <vector>

#include <QDialog>
#include <QImage>
#include <QPoint>

#include "platform/math/Extended.h"

class QComboBox;
class QFrame;
class QLabel;
class QPainter;
class QPushButton;

namespace velquor {

namespace weight_graph {

constexpr int ImageWidth = 412;
constexpr int ImageHeight = 170;
constexpr int PlotLeft = 39;
constexpr int PlotTop = 15;
constexpr int PlotWidth = 356;
constexpr int PlotHeight = 134;
constexpr int PlotBottom = PlotTop + PlotHeight;  // 149
constexpr int ZeroDbY = 81;
constexpr Extended PixelsPerDb = 2.6L;
constexpr Extended MinHz = 20.0L;
constexpr Extended MaxHz = 48000.0L;
constexpr unsigned CurveColor = 0x00FF00;  // lime, as 0xRRGGBB

// The pixel of freq Hz at level dB.
QPoint PlotPoint(Extended freq, Extended levelDb);

// The path of a curve (a WeightType code): the first point is where the pen
// moves to (50 Hz, or 64 Hz for A and AU), then the line ends for every whole
// frequency from 20 Hz to 48 kHz, leaving out points at or below the plot's
// bottom (the flat curve keeps all) and repeats of the same pixel. An unknown
// code gives no path.
std::vector<QPoint> CurvePath(int weightType);

// The clean graph: background, plot frame, grid and scale labels.
void PaintGrid(QPainter& painter);
// The curve of weightType with a solid lime pen.
void PaintCurve(QPainter& painter, int weightType);
// A new 412 x 170 picture (96 dpi) holding the clean graph.
QImage CleanGraph();

}  // namespace weight_graph

class TWeightWin : public QDialog {
public:
    explicit TWeightWin(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;  // shows the visible picture
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;

    // The visible graph, and the clean graph behind it (the picture of Image2).
    const QImage& Image1Picture() const { return image1_; }
    const QImage& Image2Picture() const { return image2_; }

    void FormShow();         // the combo box shows WeightType, the picture starts clean
    void FormPaint();        // draws the chosen curve into the visible picture
    void ComboBox1Change();  // WeightType := the choice, clean picture, new curve
    void FormClose();        // stores "CalibComp"/"WeightType"

protected:
    void showEvent(QShowEvent* event) override;

private:
    QImage image1_;
    QImage image2_;
};

// The program's one instance, created with the other forms at start-up.
extern TWeightWin* WeightWin;

}  // namespace velquor
