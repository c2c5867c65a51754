#include "graphs/FreqViewVal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "graphs/ColourScaleBar.h"
#include "graphs/FreqValuesTable.h"
#include "platform/Colors.h"

namespace velquor {

TFreqViewVal::TFreqViewVal(QWidget* parent)
    : QDialog(parent),
      grid_(new QTableWidget(17, 3, this)),
      scroll_(new QScrollBar(Qt::Vertical, this)),
      label2_(new QLabel("1.0000", this)),
      label4_(new QLabel("0.5000", this)),
      label3_(new QLabel("0.0000", this)) {
    setWindowTitle("View Values");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setColumnWidth(0, 94);
    grid_->setColumnWidth(1, 94);
    grid_->setColumnWidth(2, 20);  // the swatches, under the "V" header
    for (int r = 0; r < 17; ++r) {
        grid_->setRowHeight(r, 16);
        for (int c = 0; c < 3; ++c) grid_->setItem(r, c, new QTableWidgetItem);
    }
    grid_->item(0, 2)->setText("V");
    auto* scale = new QVBoxLayout;
    scale->addWidget(new QLabel("Scale", this));
    scale->addWidget(label2_);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new ColourScaleBar(WavelengthToRGB, this));
    bar->addWidget(label4_);
    scale->addLayout(bar);
    scale->addWidget(label3_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(scroll_);
    layout->addLayout(scale);
    connect(scroll_, &QScrollBar::valueChanged, this, [this] {
        if (!filling_) UpdateValues();
    });
}

void TFreqViewVal::showEvent(QShowEvent* event) {
    UpdateValues();
    QDialog::showEvent(event);
}

void TFreqViewVal::UpdateValues() {
    filling_ = true;
    const FreqValuesTable t = ComputeFreqValues(Tag, ViewState, ScaleBottom, ScaleTop, scroll_->value());
    label2_->setText(QString::fromStdString(t.TopLabel));
    label4_->setText(QString::fromStdString(t.MiddleLabel));
    label3_->setText(QString::fromStdString(t.BottomLabel));
    scroll_->setRange(0, t.ScrollMax);
    scroll_->setValue(t.Position);
    grid_->item(0, 0)->setText("Hz");
    grid_->item(0, 1)->setText("Values");
    setWindowTitle(QString::fromStdString(t.Caption));
    for (int r = 1; r <= 16; ++r) {
        const FreqValuesRow& row = t.Rows[static_cast<std::size_t>(r - 1)];
        grid_->item(r, 0)->setText(QString::fromStdString(row.Frequency));
        grid_->item(r, 1)->setText(QString::fromStdString(row.Value));
        grid_->item(r, 2)->setBackground(QColor(row.R, row.G, row.B));
    }
    filling_ = false;
}

}  // namespace velquor
