/*
 * Builds a dialog with two millisecond fields and an OK button. Each showing refills the fields
 * from the stored interval; OK parses both texts, and only a valid pair is written back and closes
 * the dialog as accepted.
 */
#include "graphs/TimeInputForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "graphs/TimeInterval.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

TTimeInputForm::TTimeInputForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("User Input");
    // These flags leave the title bar without a close button; Escape still rejects the dialog and
    // keeps the interval as it was.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Edit1 = new QLineEdit("0", this);
    Edit2 = new QLineEdit("20", this);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(Edit1);
    row->addWidget(new QLabel("to", this));
    row->addWidget(Edit2);
    row->addWidget(new QLabel("ms", this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("SetTime Range", this));
    layout->addLayout(row);
    layout->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (BitBtn1Click()) accept();
    });
}

// Text left from a rejected entry is replaced. Two decimals are shown, so 1.234 appears as 1.23,
// and OK then stores 1.23.
void TTimeInputForm::showEvent(QShowEvent* event) {
    Edit1->setText(QString::fromStdString(FloatToStrF(FromMs, FloatFormat::Fixed, 7, 2)));
    Edit2->setText(QString::fromStdString(FloatToStrF(ToMs, FloatFormat::Fixed, 7, 2)));
    QDialog::showEvent(event);
}

bool TTimeInputForm::BitBtn1Click() {
    const std::string from = Edit1->text().toStdString(), to = Edit2->text().toStdString();
    const std::optional<TimeInterval> i = ParseTimeInterval(from, to);
    if (!i) {
        // Parsing fails only on a text that is no number: if From converts, To is the bad one, and
        // if both are bad From is named.
        const std::string bad = TryStrToFloat(Trimmed(from)) ? to : from;
        MessageDlg("'" + bad + "' is not a valid floating point value", MsgType::Error);
        return false;
    }
    FromMs = i->FromMs;
    ToMs = i->ToMs;
    return true;
}

}  // namespace velquor
