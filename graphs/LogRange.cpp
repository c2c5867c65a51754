/*
 * Edits the fixed dB range of the frequency windows, with the three globals as the live values and
 * the spin boxes as a draft. Showing the dialog fills the boxes from the globals; the buttons
 * write back what the boxes hold or an end computed from them. The two "Set" buttons span ten
 * divisions from the end that stays. The settings store is written by "Ok" alone, so values taken
 * by the other buttons last until then just in memory.
 */
#include "graphs/LogRange.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "core/shared/SettingsStore.h"
#include "graphs/DialogControls.h"
#include "graphs/FreqGraphValues.h"

namespace velquor {

TLogRange::TLogRange(QWidget* parent)
    : QDialog(parent),
      top_(NewSpinEdit(this, -500, 500)),
      bottom_(NewSpinEdit(this, -500, 500)),
      dbDiv_(NewSpinEdit(this, 1, 20)),
      button1_(new QPushButton("Set (constant Top)", this)),
      button3_(new QPushButton("Set (constant Bottom)", this)),
      refresh_(new QPushButton("Refresh", this)),
      button2_(new QPushButton("Ok", this)) {
    setWindowTitle("Logarithmic Plot custom settings");
    // With CustomizeWindowHint Qt shows just the parts asked for, so the title bar has no close
    // button. Escape still closes the dialog, without storing but also without undoing what was
    // already taken.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Top", this), 0, 0);
    grid->addWidget(top_, 0, 1);
    grid->addWidget(new QLabel("dB", this), 0, 2);
    grid->addWidget(new QLabel("Bottom", this), 1, 0);
    grid->addWidget(bottom_, 1, 1);
    grid->addWidget(new QLabel("dB", this), 1, 2);
    grid->addWidget(new QLabel("Y dB/div", this), 2, 0);
    grid->addWidget(dbDiv_, 2, 1);
    grid->addWidget(button1_, 3, 0);
    grid->addWidget(button3_, 3, 1);
    grid->addWidget(refresh_, 4, 0);
    grid->addWidget(button2_, 4, 1);
    // No default button: Enter takes the typed number and presses nothing. Qt
    // would make "Set (constant Top)" the default, so a Bottom typed and entered
    // was replaced at once by Top - 10 x dB/div.
    for (QPushButton* b : {button1_, button3_, refresh_, button2_}) b->setAutoDefault(false);
    connect(button1_, &QPushButton::clicked, this, &TLogRange::Button1Click);
    connect(button3_, &QPushButton::clicked, this, &TLogRange::Button3Click);
    connect(refresh_, &QPushButton::clicked, this, &TLogRange::RefreshClick);
    connect(button2_, &QPushButton::clicked, this, &TLogRange::Button2Click);
}

void TLogRange::showEvent(QShowEvent* event) {
    // A global outside its box's range is shown at the nearest limit and stays as it is until a
    // button writes it.
    dbDiv_->setValue(UserLogdBDiv);
    bottom_->setValue(UserLogBottom);
    top_->setValue(UserLogTop);
    RefreshSpectrumWindows();
    QDialog::showEvent(event);
}

void TLogRange::SeparateEqualPair() {
    // With Top and Bottom both 20 the Top box goes to 30 while UserLogTop stays 20.
    if (top_->value() == bottom_->value()) top_->setValue(bottom_->value() + 10);
}

void TLogRange::RefreshClick() {
    UserLogTop = top_->value();
    UserLogBottom = bottom_->value();
    UserLogdBDiv = dbDiv_->value();
    // Must follow the three assignments, so that the globals keep the typed pair. A later "Ok"
    // reads the boxes and so stores the separated one.
    SeparateEqualPair();
    RefreshSpectrumWindows();
}

void TLogRange::Button1Click() {
    // Top 20 with 5 dB/div gives 20 - 10 x 5 = -30.
    const int bottom = top_->value() - 10 * dbDiv_->value();
    UserLogBottom = bottom;
    bottom_->setValue(bottom);
    // The two ends lie at least 10 apart unless the box cut the computed one off: Top -500 with 1
    // dB/div asks for -510, the box stays at -500, and Top then moves to -490.
    SeparateEqualPair();
    RefreshSpectrumWindows();
}

void TLogRange::Button3Click() {
    // The mirror case: Bottom -30 with 5 dB/div gives Top -30 + 50 = 20.
    const int top = bottom_->value() + 10 * dbDiv_->value();
    UserLogTop = top;
    top_->setValue(top);
    SeparateEqualPair();
    RefreshSpectrumWindows();
}

void TLogRange::Button2Click() {
    // Takes what the boxes show, so numbers typed but not yet refreshed count too. This handler
    // does not redraw.
    UserLogTop = top_->value();
    UserLogBottom = bottom_->value();
    UserLogdBDiv = dbDiv_->value();
    Settings().WriteInteger("FreqOverlay", "UserLogTop", UserLogTop);
    Settings().WriteInteger("FreqOverlay", "UserLogBottom", UserLogBottom);
    Settings().WriteInteger("FreqOverlay", "UserLogdBDiv", UserLogdBDiv);
    accept();
}

}  // namespace velquor
