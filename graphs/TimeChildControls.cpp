// TTimeChild: its two rows of flat buttons, the three sliders and what each
// control calls.

#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include "graphs/TimeChild.h"
#include "graphs/TimePaintBox.h"

namespace velquor {

namespace {

// One button of a row. Field is the member that receives the created button, so the tables can
// fill the named pointers without a line of code for each. X is in pixels within the row's panel,
// while y and height are given per row by buildControls. Down is the start state and counts only
// with Toggle.
struct ButtonSpec {
    QToolButton* TTimeChild::*Field;
    const char* Name;
    int X;
    const char* Hint;
    const char* Caption;
    bool Toggle;
    bool Down;
};

// Top row on PanelChild, then the bottom row on Panel5 (y 26).
const ButtonSpec TopRow[] = {
    {&TTimeChild::SpeedButton12, "SpeedButton12", 1, "Y AutoScale", "Y", true, true},
    {&TTimeChild::SetUserTimeRange, "SetUserTimeRange", 23, "Set View Time Interval", "T", true, false},
    {&TTimeChild::SpeedButton14, "SpeedButton14", 44, "View Values", "V", false, false},
    {&TTimeChild::SpeedButton16, "SpeedButton16", 65, "Save as Bitmap", "S", false, false},
    {&TTimeChild::PrintTime, "PrintTime", 86, "Print", "P", false, false},
    {&TTimeChild::SpeedButton26, "SpeedButton26", 107, "Graph Appearance", "C", false, false},
    {&TTimeChild::SpeedButton8, "SpeedButton8", 173, "Make/Change Selection!", "M", false, false},
    {&TTimeChild::SpeedButton5, "SpeedButton5", 194, "Move Selection", "<>", false, false},
    {&TTimeChild::SpeedButton13, "SpeedButton13", 215, "Select All", "All", false, false},
    {&TTimeChild::SpeedButton2, "SpeedButton2", 236, "Cancel", "X", false, false},
    {&TTimeChild::SpeedButton9, "SpeedButton9", 289, "Make/Change Selection A!", "M", false, false},
    {&TTimeChild::SpeedButton6, "SpeedButton6", 310, "Move Selection A", "<>", false, false},
    {&TTimeChild::SpeedButton15, "SpeedButton15", 331, "Select All Data", "All", false, false},
    {&TTimeChild::SpeedButton3, "SpeedButton3", 352, "Cancel", "X", false, false},
    {&TTimeChild::SpeedButton10, "SpeedButton10", 401, "Make/Change Selection B!", "M", false, false},
    {&TTimeChild::SpeedButton7, "SpeedButton7", 422, "Move Selection B", "<>", false, false},
    {&TTimeChild::SpeedButton11, "SpeedButton11", 443, "Create Selection B from A", "A>B", false, false},
    {&TTimeChild::SpeedButton25, "SpeedButton25", 464, "Select All Data", "All", false, false},
    {&TTimeChild::SpeedButton4, "SpeedButton4", 485, "Cancel", "X", false, false},
};
// F and G are separate toggles here, and nothing in the table links them. Their click handlers
// release the other one, so that at most one overlay is asked for by a click.
const ButtonSpec BottomRow[] = {
    {&TTimeChild::SpeedButton17, "SpeedButton17", 0, "Locate Peak", "^", false, false},
    {&TTimeChild::SpeedButton18, "SpeedButton18", 22, "Show Info on Image", "i", false, false},
    {&TTimeChild::SpeedButton19, "SpeedButton19", 44, "Overlay Free Field Impulse Response (if selected)", "F", true,
     false},
    {&TTimeChild::SpeedButton24, "SpeedButton24", 66, "Overlay Signal Generator Wave", "G", true, false},
    {&TTimeChild::SpeedButton21, "SpeedButton21", 88, "View Left (1) Channel", "L", true, true},
    {&TTimeChild::SpeedButton22, "SpeedButton22", 109, "View Right (2) Channel", "R", true, true},
    {&TTimeChild::SpeedButton23, "SpeedButton23", 132, "Clear Data between Selection A cursors", "C", false, false},
    {&TTimeChild::SpeedButton20, "SpeedButton20", 154, "Clear ALL Data", "CA", false, false},
};

// The parent widget owns the label and deletes it; the returned pointer is only for access.
// NewSlider works the same way.
QLabel* NewLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(x, y);
    return l;
}

QSlider* NewSlider(QWidget* parent, const char* name, Qt::Orientation o, int min, int max, int position) {
    auto* s = new QSlider(o, parent);
    s->setObjectName(name);
    // The range has to come before the position: a new slider spans 0..99 and would cut a start of
    // 32768 to 99, which the range 256..32768 would then raise to 256.
    s->setRange(min, max);
    s->setValue(position);
    s->setSingleStep(1);
    s->setPageStep(5);
    return s;
}

}  // namespace

// Creates the widgets with their parents, so panels come before what they hold. Buttons get their
// final place here, while the panels, the sliders and the two zoom labels stay unplaced until
// layoutControls runs on a resize.
void TTimeChild::buildControls() {
    PanelChild = new QWidget(this);
    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setStyleSheet("background: black");
    // Panel1 is the parent, so positions are relative to the frame; the window is passed as well
    // because the paint box reads its picture and calls its mouse handlers.
    PaintBox1 = new TimePaintBox(*this, Panel1);
    Panel5 = new QWidget(this);
    Panel6 = new QWidget(this);
    Panel7 = new QWidget(this);
    const auto make = [this](const ButtonSpec& b, QWidget* parent, int y, int h) {
        auto* button = new QToolButton(parent);
        button->setObjectName(b.Name);
        button->setAutoRaise(true);
        button->setToolTip(b.Hint);
        button->setText(b.Caption);
        button->setGeometry(b.X, y, 21, h);
        // Checkable first: Qt ignores setChecked on a button that is not checkable, and the
        // toggles that start down would come up released.
        button->setCheckable(b.Toggle);
        button->setChecked(b.Down);
        this->*b.Field = button;
    };
    // The top buttons cover y 2..19 of a panel 21 high. The bottom ones start at 26, below the
    // scroll slider, which takes the first 22 pixels of Panel5, and end at 42 of its 46.
    for (const ButtonSpec& b : TopRow) make(b, PanelChild, 2, 17);
    for (const ButtonSpec& b : BottomRow) make(b, Panel5, 26, 16);
    for (QToolButton* b : {SpeedButton21, SpeedButton22}) {
        QFont f("Arial");
        f.setBold(true);
        b->setFont(f);
    }
    SpeedButton21->setStyleSheet("color: lime");
    SpeedButton22->setStyleSheet("color: red");
    QFont small = font();
    small.setPixelSize(10);
    PanelChild->setFont(small);
    Label1 = NewLabel(PanelChild, "Label1", "Sel.", 156, 4);
    Label2 = NewLabel(PanelChild, "Label2", "Sel. A", 261, 4);
    Label3 = NewLabel(PanelChild, "Label3", "Sel. B", 374, 4);
    Label4 = NewLabel(Panel5, "Label4", "Tot Power:", 179, 28);
    Label4->setFixedWidth(255);
    Label5 = NewLabel(this, "Label5", "X\n\nZ\no\no\nm", 0, 0);
    Label6 = NewLabel(this, "Label6", "Y\n\nZ\no\no\nm", 0, 0);
    DIBSlider1 = NewSlider(Panel5, "DIBSlider1", Qt::Horizontal, 0, 1000, 0);
    // The start of 100 is not the zoom in use: XZoom starts at 50, and resizeEvent sets the slider
    // to it with signals blocked.
    DIBSlider2 = NewSlider(Panel6, "DIBSlider2", Qt::Vertical, 1, 1000, 100);
    // The lowest position, 256, is the strongest zoom, 32768 / 256 = x128, and the highest shows
    // x1.
    DIBSlider3 = NewSlider(Panel7, "DIBSlider3", Qt::Vertical, 256, 32768, 32768);
}

// Buttons are connected by clicked, not toggled, so only the user triggers a handler. The code
// relies on this where it sets buttons itself: on releasing the other overlay, on forcing the
// channel buttons in mono, and on pressing the interval button for an export, which must not open
// the input dialog.
void TTimeChild::connectControls() {
    const auto on = [this](QToolButton* b, auto handler) { connect(b, &QToolButton::clicked, this, handler); };
    // One handler serves these buttons and tells them apart by pointer. The pointer is captured by
    // value, since the loop variable is gone when the click comes.
    for (QToolButton* b : {SpeedButton8, SpeedButton5, SpeedButton13, SpeedButton2, SpeedButton9, SpeedButton6,
                           SpeedButton15, SpeedButton3, SpeedButton10, SpeedButton7, SpeedButton11, SpeedButton25,
                           SpeedButton4})
        on(b, [this, b] { SelectionButtonClick(b); });
    // These two need no more than a redraw: controls() reads their checked state directly on the
    // next refresh.
    for (QToolButton* b : {SpeedButton12, SpeedButton22}) on(b, [this] { Refresh(); });
    on(SpeedButton24, [this] {
        // Pressing G releases F; the opposite case is in SpeedButton19Click. Releasing G leaves F
        // untouched.
        if (SpeedButton24->isChecked()) SpeedButton19->setChecked(false);
        Refresh();
    });
    on(SpeedButton19, [this] { SpeedButton19Click(); });
    on(SpeedButton21, [this] { SpeedButton21Click(); });
    on(SpeedButton18, [this] { SpeedButton18Click(); });
    on(SpeedButton17, [this] { SpeedButton17Click(); });
    on(SpeedButton14, [this] { SpeedButton14Click(); });
    on(SpeedButton26, [this] { SpeedButton26Click(); });
    on(SpeedButton20, [this] { SpeedButton20Click(); });
    on(SpeedButton23, [this] { SpeedButton23Click(); });
    on(SetUserTimeRange, [this] { SetUserTimeRangeClick(); });
    on(SpeedButton16, [this] { PrintSaveBMPClick(SpeedButton16); });
    on(PrintTime, [this] { PrintSaveBMPClick(PrintTime); });
    // Each slider is ignored while the view interval is set.
    connect(DIBSlider1, &QSlider::valueChanged, this, [this] {
        // The scroll position has no field of its own; controls() reads it from the slider, so a
        // refresh is enough.
        if (!SetUserTimeRange->isChecked()) Refresh();
    });
    connect(DIBSlider2, &QSlider::valueChanged, this, [this](int v) {
        if (SetUserTimeRange->isChecked()) return;
        // Stored before the refresh, because controls() takes the zoom from this field and not
        // from the slider. The early return above keeps the last zoom for the time when the
        // interval is switched off.
        XZoom = v;
        Refresh();
    });
    connect(DIBSlider3, &QSlider::valueChanged, this, [this](int v) {
        if (SetUserTimeRange->isChecked()) return;
        // Same order as for XZoom: the field is what the next plot is built from.
        YZoom = v;
        Refresh();
    });
}

}  // namespace velquor
