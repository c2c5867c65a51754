// TSpecChild: its tool bar, sliders and the connections of its controls.

#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include "graphs/KnobSliderPanel.h"
#include "graphs/FreqChild.h"

namespace velquor {

namespace {

// One button of the tool bar. The pointer to member lets a single loop make every button and still
// store it in its own named field.
struct ToolButtonRow {
    QToolButton* TSpecChild::*Member;
    const char* Name;
    const char* Hint;
    // Shown as the button's text, not as a picture.
    const char* Glyph;
    bool Toggle;
    // The first checked state. It counts only together with Toggle, because Qt ignores setChecked
    // on a button that is not checkable.
    bool Down;
};

// In tool-bar order; "More Info..." sits at the right end (placed by the layout).
constexpr ToolButtonRow ToolButtons[] = {
    {&TSpecChild::SpeedButton12, "SpeedButton12", "View Options", "Opt", false, false},
    {&TSpecChild::SpeedButton5, "SpeedButton5", "View Values", "Val", false, false},
    {&TSpecChild::SpeedButton7, "SpeedButton7", "Save as Bitmap", "Bmp", false, false},
    {&TSpecChild::PrintTime, "PrintTime", "Print", "Prn", false, false},
    {&TSpecChild::SpeedButton2, "SpeedButton2", "Graph Appearance", "Col", false, false},
    {&TSpecChild::SpeedButton11, "SpeedButton11", "Y Autoscale Now!", "Y!", false, false},
    {&TSpecChild::SpeedButton50, "SpeedButton50", "Y Autoscale ON/OFF (ON)", "YA", true, true},
    {&TSpecChild::SpeedButton3, "SpeedButton3", "Round dB Y Scale (ON)", "dB", true, true},
    {&TSpecChild::SpeedButton13, "SpeedButton13", "Zoom Out Full", "ZO", false, false},
    {&TSpecChild::SetUserFreqRange, "SetUserFreqRange", "Set Frequency Range", "Fr", true, false},
    {&TSpecChild::UserScale, "UserScale", "Set logarithmic Y range", "Ly", true, false},
    {&TSpecChild::SpeedButton1, "SpeedButton1", "Inverse Fourier Transform", "IFT", false, false},
    {&TSpecChild::Edit, "Edit", "Edit", "Ed", false, false},
    {&TSpecChild::FreqOverButton, "FreqOverButton", "Overlay Frequency Data Window", "Ov", true, false},
    {&TSpecChild::QCcontrolButton, "QCcontrolButton", "Quality Control", "QC", true, false},
    {&TSpecChild::SpeedButton6, "SpeedButton6", "More Info...", "?", false, false},
};

// The buttons stand edge to edge: the fifteen before "More Info..." fill x = 0 to 374. That last
// one starts at 375 until layOut moves it to the right end.
constexpr int ToolButtonWidth = 25;

// QCup and QCdown: the quality-control button's two glyphs.
QIcon QcGlyph(bool down) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setBrush(down ? QColor(220, 0, 0) : QColor(0, 160, 0));
    painter.setPen(Qt::NoPen);
    // The y axis points down, so the apex at y = 2 makes this triangle point up and the one below,
    // with its apex at y = 14, point down.
    const QPolygon up{{8, 2}, {14, 13}, {2, 13}};
    const QPolygon dn{{2, 3}, {14, 3}, {8, 14}};
    painter.drawPolygon(down ? dn : up);
    return QIcon(p);
}

}  // namespace

void TSpecChild::buildToolBar() {
    PanelChild = new QWidget(this);
    QFont font = this->font();
    font.setPointSize(7);
    int x = 0;
    for (const ToolButtonRow& row : ToolButtons) {
        auto* b = new QToolButton(PanelChild);
        b->setObjectName(row.Name);
        b->setToolTip(row.Hint);
        b->setText(row.Glyph);
        b->setFont(font);
        b->setAutoRaise(true);
        // Must come before setChecked, or the buttons that start down would come up unchecked.
        b->setCheckable(row.Toggle);
        b->setChecked(row.Down);
        b->setGeometry(x, 0, ToolButtonWidth, 21);
        x += ToolButtonWidth;
        this->*row.Member = b;
    }
    // Comes after the loop because it reads QCcontrolButton, which the loop has only just made.
    showQcGlyph();
}

// Has to be called after each change of the button's checked state, also one made from code as in
// RefreshGraph; nothing else here ties the icon to that state.
void TSpecChild::showQcGlyph() {
    const bool down = QCcontrolButton->isChecked();
    QCcontrolButton->setIcon(QcGlyph(down));
    QCcontrolButton->setProperty("Glyph", down ? "QCdown" : "QCup");
}

// The constructor gives the three slider fields their defaults before calling this. Nothing gets a
// position here; layOut does that afterwards.
void TSpecChild::buildSliders() {
    Panel_01 = new KnobSliderPanel(FreqZoomSlider, this);
    Panel_02 = new KnobSliderPanel(YZoomSlider, this);
    Panel_04 = new KnobSliderPanel(YOffsetSlider, this);
    Panel_01->setObjectName("Panel_01");
    Panel_02->setObjectName("Panel_02");
    Panel_04->setObjectName("Panel_04");
    // These buttons are children of the window itself, not of the slider panels, so layOut has to
    // place them beside the panels.
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        return b;
    };
    Scale1Piu = button("Scale1Piu", "+");
    Scale1Meno = button("Scale1Meno", "-");
    Scale2Piu = button("Scale2Piu", "+");
    Scale2Meno = button("Scale2Meno", "-");
}

// Requires the tool bar, the sliders and the track bar to exist already, as it uses their pointers
// without a test.
void TSpecChild::connectControls() {
    const auto click = [this](QToolButton* b, void (TSpecChild::*handler)()) {
        // The handler is captured by value because the connection outlives this call. The lambda
        // also drops the checked flag that clicked carries; toggle handlers have to read the
        // button instead.
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(SpeedButton12, &TSpecChild::SpeedButton12Click);
    click(SpeedButton5, &TSpecChild::SpeedButton5Click);
    click(SpeedButton6, &TSpecChild::SpeedButton6Click);
    click(SpeedButton1, &TSpecChild::SpeedButton1Click);
    click(FreqOverButton, &TSpecChild::FreqOverButtonClick);
    click(UserScale, &TSpecChild::UserScaleClick);
    click(Edit, &TSpecChild::EditClick);
    click(QCcontrolButton, &TSpecChild::QCcontrolButtonClick);
    click(SpeedButton2, &TSpecChild::SpeedButton2Click);
    // Saving and printing share one handler, and the flag tells them apart.
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { PrintSaveBMPClick(true); });
    connect(PrintTime, &QToolButton::clicked, this, [this] { PrintSaveBMPClick(false); });
    click(SpeedButton11, &TSpecChild::AutoScaleClick);
    click(SpeedButton50, &TSpecChild::ClickOnOffAutoscale);
    click(SpeedButton3, &TSpecChild::ClickRoundYdB);
    click(SpeedButton13, &TSpecChild::ClickFreqEnlarge);
    click(SetUserFreqRange, &TSpecChild::SetFreqRange);
    click(Scale1Piu, &TSpecChild::Scale1PiuClick);
    click(Scale1Meno, &TSpecChild::Scale1MenoClick);
    click(Scale2Piu, &TSpecChild::Scale2PiuClick);
    click(Scale2Meno, &TSpecChild::Scale2MenoClick);
    // Unlike clicked, valueChanged also fires when code moves the track bar, so a position set by
    // the program runs the handler too.
    connect(TrackBar3, &QSlider::valueChanged, this, [this] { TrackBar3Change(); });
    Panel_01->moved = [this] { zoomSliderMoved(); };
    // The Y zoom needs no step of its own: RefreshGraph reads YZoomSlider.Position anew each time.
    Panel_02->moved = [this] { RefreshGraph(); };
    Panel_04->moved = [this] { yOffsetSliderMoved(); };
}

// A range set by the user replaces zooming and scrolling. The zoom knob disappears and its panel
// is locked, while the track bar stays visible but disabled; unchecking the button brings all of
// it back at the next refresh.
void TSpecChild::updateRangeControls() {
    const bool user = SetUserFreqRange->isChecked();
    Panel_01->SetLocked(user);
    Panel_01->Knob()->setEnabled(!user);
    Panel_01->Knob()->setVisible(!user);
    TrackBar3->setEnabled(!user);
}

// RefreshGraph calls this only when dB data is drawn; otherwise the controls keep the state they
// had. The panels stay visible and only their knobs and the four buttons come and go.
void TSpecChild::updateYScaleControls(bool userRange) {
    for (QWidget* w : {static_cast<QWidget*>(Panel_02->Knob()), static_cast<QWidget*>(Panel_04->Knob()),
                       static_cast<QWidget*>(Scale1Piu), static_cast<QWidget*>(Scale1Meno),
                       static_cast<QWidget*>(Scale2Piu), static_cast<QWidget*>(Scale2Meno)}) {
        w->setEnabled(!userRange);
        w->setVisible(!userRange);
    }
}

}  // namespace velquor
