/*
 * Edits the user's plotted frequency range and four marker switches, which are loaded from the
 * settings at each showing and stored on closing. OK and Escape both end in done(), so either way
 * of closing stores the values. The two numbers are parsed before anything is taken; if one is
 * bad, a message appears and the globals and settings stay as they were.
 */
#include "graphs/MiniInputForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/shared/SettingsStore.h"
#include "graphs/FreqGraphValues.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

constexpr const char* Section = "FreqOverlay";

// Lets one loop serve all four switches. The index runs from 0 to 3 and is not checked, while the
// settings keys end in 1 to 4.
bool* MarkerSwitch(int set) {
    static bool* const switches[4] = {&ShowExtraMarkers1, &ShowExtraMarkers2, &ShowExtraMarkers3, &ShowExtraMarkers4};
    return switches[set];
}

// The class library's StrToInt: a whole number or the conversion message.
bool ToInteger(const QLineEdit* edit, int& value) {
    bool ok = false;
    // Empty text, "12.5" and numbers too big for an int all fail; blanks around a number do not
    // matter. On failure value is left untouched.
    const int v = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        MessageDlg("'" + edit->text().toStdString() + "' is not a valid integer value", MsgType::Error);
        return false;
    }
    value = v;
    return true;
}

}  // namespace

TMiniInputForm::TMiniInputForm(QWidget* parent)
    : QDialog(parent), edit1_(new QLineEdit(this)), edit2_(new QLineEdit(this)), bitBtn1_(new QPushButton("OK", this)) {
    setWindowTitle("User input");
    // Leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Set Frequency Range", this), 0, 0, 1, 4);
    grid->addWidget(edit1_, 1, 0);
    grid->addWidget(new QLabel("to", this), 1, 1);
    grid->addWidget(edit2_, 1, 2);
    grid->addWidget(new QLabel("Hz", this), 1, 3);
    grid->addWidget(new QLabel("(Min 10 Hz)", this), 2, 0, 1, 4);
    const char* captions[4] = {"Show 11, 12,.. 19 Hz Frequencies Markers", "Show 60, 70,.. 90 Hz Frequencies Markers",
                               "Show 120, 140,.. 180 Hz Frequencies Markers",
                               "Show 600, 700,.. 900 Hz Frequencies Markers"};
    for (int i = 0; i < 4; ++i) {
        showFreq_[i] = new QCheckBox(captions[i], this);
        grid->addWidget(showFreq_[i], 3 + i, 0, 1, 4);
    }
    grid->addWidget(bitBtn1_, 7, 1, 1, 2);
    // Makes Enter in either edit field act as OK.
    bitBtn1_->setDefault(true);
    connect(bitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
}

void TMiniInputForm::showEvent(QShowEvent* event) {
    // The stored values replace the globals, so a change made to the globals alone is lost when
    // the form opens. Without stored keys the range is 50 to 20000 Hz.
    UserMinPlottedFreq = Settings().ReadInteger(Section, "UserMinPlottedFreq", 50);
    UserMaxPlottedFreq = Settings().ReadInteger(Section, "UserMaxPlottedFreq", 20000);
    edit1_->setText(QString::number(UserMinPlottedFreq));
    edit2_->setText(QString::number(UserMaxPlottedFreq));
    for (int i = 0; i < 4; ++i) {
        *MarkerSwitch(i) = Settings().ReadBool(Section, "ShowExtraMarkers" + std::to_string(i + 1), false);
        showFreq_[i]->setChecked(*MarkerSwitch(i));
    }
    QDialog::showEvent(event);
}

// Overridden in place of a click handler because QDialog's accept() and reject() both call it.
void TMiniInputForm::done(int result) {
    int low = 0, high = 0;
    // Stops at the first bad number, so one closing shows at most one message. With "100" and
    // "abc" the lower limit is not taken either.
    if (ToInteger(edit1_, low) && ToInteger(edit2_, high)) {
        UserMinPlottedFreq = low;
        UserMaxPlottedFreq = high;
        Settings().WriteInteger(Section, "UserMinPlottedFreq", low);
        Settings().WriteInteger(Section, "UserMaxPlottedFreq", high);
        // Inside the condition, so a changed check box is dropped along with a bad number.
        for (int i = 0; i < 4; ++i) {
            *MarkerSwitch(i) = showFreq_[i]->isChecked();
            Settings().WriteBool(Section, "ShowExtraMarkers" + std::to_string(i + 1), *MarkerSwitch(i));
        }
    }
    // Outside the condition: the form closes after a bad number too, and its next showing loads
    // the stored values again.
    QDialog::done(result);
}

}  // namespace velquor
