// The controls of the mixer window and where they stand (client 566 x 449).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include "companions/mixer/MeterLevel.h"
#include "companions/mixer/MixUnit.h"

namespace velquor::mixer {

namespace {

// Vertical step from row to row; labels and sliders are 2 lower in height, which leaves a gap
// between neighbours.
constexpr int RowHeight = 20;
constexpr const char* NoValue = "-----";

// One row: a caption, a slider or gauge, a value label.
struct Row {
    // Each number is both the index into the form's widget array and the suffix of the widget's
    // object name.
    int caption, control, value;  // numbers: Label, TrackBar or Gauge, Label
    const char* text;
};

struct Section {
    const char* title;
    QRect box;
    int listNumber;    // CheckListBox/ComboBox number, 0 for none
    int lockNumber;    // CheckBox "Lock L/R"
    // In a section with a list, this also fixes the height of the list above the row.
    int firstRowY;
    Row volume[2];     // TrackBar rows
    Row meter[2];      // Gauge rows
};

// The order matters: CreateControls assigns the sections by index. A number must not repeat within
// one kind of widget, as the second widget would replace the first in its array.
const Section Sections[] = {
    {"MASTER OUTPUT", {8, 4, 280, 182}, 0, 3, 24,
     {{20, 5, 22, "Volume Left"}, {21, 6, 23, "Volume Right"}}, {{24, 5, 26, "Peak Left"}, {25, 6, 27, "Peak Right"}}},
    {"MASTER INPUT", {290, 4, 268, 140}, 0, 4, 24,
     {{1, 9, 36, "Volume Left"}, {35, 10, 37, "Volume Right"}}, {{38, 7, 40, "Peak Left"}, {39, 8, 41, "Peak Right"}}},
    {"OUTPUT SOURCE SELECTION", {8, 190, 280, 220}, 2, 1, 298,
     {{3, 1, 9, "Volume Left"}, {4, 2, 10, "Volume Right"}}, {{5, 1, 7, "Peak Left"}, {6, 2, 8, "Peak Right"}}},
    {"INPUT SOURCE SELECTION", {290, 150, 268, 260}, 1, 2, 298,
     {{11, 3, 17, "Volume Left"}, {12, 4, 18, "Volume Right"}}, {{13, 3, 15, "Peak Left"}, {14, 4, 16, "Peak Right"}}},
};

// The form connects sliders 7 and 8 to treble and bass by these numbers.
const Row ToneRows[] = {{31, 7, 33, "Treble Control"}, {32, 8, 34, "Bass Control"}};

}  // namespace

// The range is that of the meter levels, so they need no scaling. The bar's own text is off
// because a label beside it shows the level.
TGauge::TGauge(QWidget* parent) : QProgressBar(parent) {
    setRange(0, MeterGaugeMax);
    setValue(0);
    setTextVisible(false);
    setStyleSheet("QProgressBar { background: black; border: 1px solid gray; } QProgressBar::chunk { background: red; }");
}

void TGauge::SetProgress(int value) {
    // The gauge holds no more than its range: a full-scale peak (96330) kept
    // above it would never decay, as its distance from 96331 halves to 0.
    progress_ = std::clamp(value, 0, MeterGaugeMax);
    setValue(progress_);
}

// Creates the widgets section by section, then groups them for the form. It must run before the
// signals are connected, since the arrays and groups are filled here.
void TForm1::CreateControls() {
    auto label = [this](int n, const char* text, int x, int y, int w) {
        Label[n] = new QLabel(text, this);
        Label[n]->setObjectName(QString("Label%1").arg(n));
        Label[n]->setGeometry(x, y, w, RowHeight - 2);
    };
    auto slider = [this](int n, int x, int y) {
        TrackBar[n] = new QSlider(Qt::Horizontal, this);
        TrackBar[n]->setObjectName(QString("TrackBar%1").arg(n));
        TrackBar[n]->setRange(0, 65535);
        // A middle position to start from. No handler is connected yet, so this writes nothing to
        // a mixer.
        TrackBar[n]->setValue(32768);
        TrackBar[n]->setPageStep(4096);
        TrackBar[n]->setGeometry(x, y, 92, RowHeight - 2);
    };
    auto gauge = [this](int n, int x, int y) {
        Gauge[n] = new TGauge(this);
        Gauge[n]->setObjectName(QString("Gauge%1").arg(n));
        // A height of 12, set 3 below the row's top, centres the gauge on the labels, which are 18
        // high.
        Gauge[n]->setGeometry(x, y + 3, 92, RowHeight - 8);
    };
    auto row = [&](const Row& r, int x, int y, bool isGauge) {
        label(r.caption, r.text, x, y, 86);
        if (isGauge) gauge(r.control, x + 86, y);
        else slider(r.control, x + 86, y);
        // The slider or gauge ends at x + 178, so the value label starts 4 to its right.
        label(r.value, NoValue, x + 182, y, 80);
    };

    for (const Section& s : Sections) {
        auto* box = new QGroupBox(s.title, this);
        box->setGeometry(s.box);
        // The box is a sibling of its rows, not their parent, so positions are in window
        // coordinates; lowering it keeps it behind them.
        box->lower();
        const int x = s.box.x() + 6;
        int y = s.firstRowY;
        if (s.listNumber) {
            auto* list = new QListWidget(this);
            auto* combo = new QComboBox(this);
            list->setObjectName(QString("CheckListBox%1").arg(s.listNumber));
            combo->setObjectName(QString("ComboBox%1").arg(s.listNumber));
            combo->setToolTip("Meter and Slider");
            // Ends the list 6 above the first row: for the output sources it starts at 210 and is
            // 298 - 190 - 26 = 82 high, ending at 292.
            list->setGeometry(x, s.box.y() + 20, 130, y - s.box.y() - 26);
            combo->setGeometry(x + 136, s.box.y() + 20, s.box.width() - 148, 22);
            (s.listNumber == 1 ? CheckListBox1 : CheckListBox2) = list;
            (s.listNumber == 1 ? ComboBox1 : ComboBox2) = combo;
        }
        // Advances y but passes the value from before: in the master output the rows land at 24
        // and 44, leaving y at 64 for the lock box.
        for (const Row& r : s.volume) row(r, x, (y += RowHeight) - RowHeight, false);
        CheckBox[s.lockNumber] = new QCheckBox("Lock L/R", this);
        CheckBox[s.lockNumber]->setObjectName(QString("CheckBox%1").arg(s.lockNumber));
        CheckBox[s.lockNumber]->setGeometry(x, y, 100, RowHeight);
        y += RowHeight + 4;
        for (const Row& r : s.meter) row(r, x, (y += RowHeight) - RowHeight, true);
        if (s.lockNumber == 3)  // treble and bass sit under the master output's meters
            for (const Row& r : ToneRows) row(r, x, (y += RowHeight) - RowHeight, false);
    }

    // Copies pointers out of the arrays, so it has to run after the loop, when the widgets of all
    // sections exist.
    auto sectionWidgets = [this](const Section& s, VolumeWidgets& v, MeterWidgets& m) {
        v = {TrackBar[s.volume[0].control], TrackBar[s.volume[1].control], Label[s.volume[0].caption],
             Label[s.volume[1].caption], Label[s.volume[0].value], Label[s.volume[1].value], CheckBox[s.lockNumber]};
        m = {Gauge[s.meter[0].control], Gauge[s.meter[1].control], Label[s.meter[0].caption],
             Label[s.meter[1].caption], Label[s.meter[0].value], Label[s.meter[1].value]};
    };
    sectionWidgets(Sections[0], masterOut_, masterOutMeter_);
    sectionWidgets(Sections[1], masterIn_, masterInMeter_);
    sectionWidgets(Sections[2], outSource_, outSourceMeter_);
    sectionWidgets(Sections[3], inSource_, inSourceMeter_);

    Button1 = new QPushButton("About", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(8, 418, 75, 25);
    Button2 = new QPushButton("Close", this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(483, 418, 75, 25);
}

}  // namespace velquor::mixer
