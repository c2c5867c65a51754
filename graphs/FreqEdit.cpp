#include "graphs/FreqEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "graphs/DialogControls.h"
#include "graphs/FreqEditOperation.h"

namespace velquor {

namespace {

// Selects an operation item when its level field is changed or clicked.
void SelectWith(QSpinBox* spin, QRadioButton* item) {
    QObject::connect(spin, &QSpinBox::valueChanged, item, [item] { item->setChecked(true); });
    QObject::connect(spin, &QSpinBox::editingFinished, item, [item] { item->setChecked(true); });
    // A press on its text or its arrows selects it too.
    new PressAction(spin, [item] { item->setChecked(true); });
    if (auto* text = spin->findChild<QLineEdit*>()) new PressAction(text, [item] { item->setChecked(true); });
}

}  // namespace

TFreqEdit::TFreqEdit(QWidget* parent)
    : QDialog(parent),
      spinEdit1_(NewSpinEdit(this, 1, 200000, 50)),
      spinEdit2_(NewSpinEdit(this, 1, 200000, 20000)),
      spinEdit3_(NewSpinEdit(this, -200, 200, 0)),
      spinEdit4_(NewSpinEdit(this, -200, 200, 0)),
      add_(new QRadioButton("Add to Magnitude Spectrum                   dB  ", this)),
      set_(new QRadioButton("Set Magnitude Spectrum to                    dB  ", this)),
      button1_(new QPushButton("Ok", this)),
      button2_(new QPushButton("Cancel", this)) {
    setWindowTitle("Frequency Domain Edit");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Frequency Range:", this), 0, 0);
    grid->addWidget(new QLabel("From", this), 1, 0);
    grid->addWidget(spinEdit1_, 1, 1);
    grid->addWidget(new QLabel("to", this), 1, 2);
    grid->addWidget(spinEdit2_, 1, 3);
    grid->addWidget(new QLabel("Hz", this), 1, 4);
    auto* group = new QGroupBox("Operation: ", this);
    auto* groupGrid = new QGridLayout(group);
    groupGrid->addWidget(add_, 0, 0);
    groupGrid->addWidget(spinEdit3_, 0, 1);
    groupGrid->addWidget(set_, 1, 0);
    groupGrid->addWidget(spinEdit4_, 1, 1);
    grid->addWidget(group, 2, 0, 1, 5);
    grid->addWidget(button1_, 3, 1);
    grid->addWidget(button2_, 3, 3);
    add_->setChecked(true);
    SelectWith(spinEdit3_, add_);
    SelectWith(spinEdit4_, set_);
    connect(button1_, &QPushButton::clicked, this, &TFreqEdit::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFreqEdit::Button1Click() {
    FreqEditValues.FromHz = spinEdit1_->value();
    FreqEditValues.ToHz = spinEdit2_->value();
    FreqEditValues.Operation = set_->isChecked() ? FreqEditSet : FreqEditAdd;
    FreqEditValues.AddDb = spinEdit3_->value();
    FreqEditValues.SetDb = spinEdit4_->value();
    accept();
}

}  // namespace velquor
