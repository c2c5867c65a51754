/*
 * Lets the user pick an image size from three presets or a custom width and height. A click on a
 * preset or on "Ok" runs TakeSize, which turns the checked item and the two fields into ImageWidth
 * and ImageHeight and shows them in the label. Painting brings the label in line with those two
 * members.
 */
#include "graphs/BMPDimensionForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "graphs/DialogControls.h"
#include "graphs/PrintBitmapLayout.h"

namespace velquor {

TBMPDimensionForm::TBMPDimensionForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Image Options");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* box = new QGroupBox("Image Quality ", this);
    auto* items = new QVBoxLayout(box);
    RadioGroup1 = new QButtonGroup(this);
    int index = 0;
    for (const char* text : {"Low Quality (Fast)", "Normal Quality", "High Quality", "Custom"}) {
        auto* b = new QRadioButton(text, box);
        // The ids 0 to 3 follow the order of the texts and are what BMPDimensionOfItem receives,
        // so reordering the texts would change which size each gives.
        RadioGroup1->addButton(b, index++);
        items->addWidget(b);
    }
    // Checking by code does not emit idClicked, so TakeSize does not run here and the size members
    // keep their values.
    Item(1)->setChecked(true);
    SpinEdit1 = NewSpinEdit(this, 200, 4000, 1000);
    SpinEdit2 = NewSpinEdit(this, 100, 1000, 500);
    // A size typed beyond a limit becomes that limit, not the size shown before.
    for (QSpinBox* s : {SpinEdit1, SpinEdit2}) s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    Label4 = new QLabel("Image Size:", this);
    Button1 = new QPushButton("Ok", this);
    auto* custom = new QHBoxLayout;
    custom->addWidget(new QLabel("Custom size:", this));
    custom->addWidget(new QLabel("X", this));
    custom->addWidget(SpinEdit1);
    custom->addWidget(new QLabel("Y", this));
    custom->addWidget(SpinEdit2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(custom);
    layout->addWidget(Label4);
    layout->addWidget(Button1);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { TakeSize(); });
    // Editing a size field triggers nothing by itself, so the size is taken again here, before the
    // dialog closes.
    connect(Button1, &QPushButton::clicked, this, [this] {
        TakeSize();
        accept();
    });
}

QRadioButton* TBMPDimensionForm::Item(int index) const {
    // The cast holds because the constructor puts nothing but radio buttons in the group; an index
    // outside 0 to 3 gives null.
    return static_cast<QRadioButton*>(RadioGroup1->button(index));
}

void TBMPDimensionForm::TakeSize() {
    // Text still being typed counts (the "Ok" click may come before the field loses focus).
    SpinEdit1->interpretText();
    SpinEdit2->interpretText();
    const QSize s = BMPDimensionOfItem(RadioGroup1->checkedId(), SpinEdit1->value(), SpinEdit2->value());
    ImageWidth = s.width();
    ImageHeight = s.height();
    Label4->setText(BMPDimensionText(s));
}

void TBMPDimensionForm::paintEvent(QPaintEvent* event) {
    const QString text = BMPDimensionText({ImageWidth, ImageHeight});
    // Compared first because a new text asks for another repaint, and this already runs inside
    // one.
    if (Label4->text() != text) Label4->setText(text);
    QDialog::paintEvent(event);
}

}  // namespace velquor
