#include "graphs/TimeViewVal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "graphs/ColourScaleBar.h"
#include "graphs/TimeValuesTable.h"
#include "platform/Colors.h"

namespace velquor {

TTimeViewVal::TTimeViewVal(QWidget* parent)
    : QDialog(parent), grid_(new QTableWidget(17, 4, this)), scroll_(new QScrollBar(Qt::Vertical, this)) {
    setWindowTitle("Time Data Values");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setFocusPolicy(Qt::NoFocus);
    for (int c = 0; c < 3; ++c) grid_->setColumnWidth(c, 94);
    grid_->setColumnWidth(3, 20);  // the swatches, under the "V" header
    for (int r = 0; r < 17; ++r) {
        grid_->setRowHeight(r, 16);
        for (int c = 0; c < 4; ++c) grid_->setItem(r, c, new QTableWidgetItem);
    }
    grid_->item(0, 3)->setText("V");
    QFont cells = grid_->font();
    cells.setPixelSize(10);
    grid_->setFont(cells);
    grid_->setFixedWidth(3 * 94 + 20 + 2 * grid_->frameWidth());
    Label6 = new QLabel("1.0000", this);
    Label8 = new QLabel("0.5000", this);
    Label7 = new QLabel("0.0000", this);
    QFont small("Arial");
    small.setPixelSize(9);
    for (QLabel* l : {Label6, Label8, Label7}) l->setFont(small);
    auto* scale = new QVBoxLayout;
    scale->addWidget(new QLabel("Scale", this));
    scale->addWidget(Label6);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new ColourScaleBar(TimeWavelengthToRGB, this));
    bar->addWidget(Label8);
    scale->addLayout(bar);
    scale->addWidget(Label7);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(scroll_);
    layout->addLayout(scale);
    connect(scroll_, &QScrollBar::valueChanged, this, [this] {
        if (!filling_) UpdateValues();
    });
}

void TTimeViewVal::showEvent(QShowEvent* event) {
    UpdateValues();
    QDialog::showEvent(event);
}

void TTimeViewVal::UpdateValues() {
    filling_ = true;
    const TimeValuesTable t = ComputeTimeValues(Tag, CurrentTimeFormat(), ScaleMax, scroll_->value());
    Label6->setText(QString::fromStdString(t.TopLabel));
    Label8->setText(QString::fromStdString(t.MiddleLabel));
    Label7->setText(QString::fromStdString(t.BottomLabel));
    scroll_->setRange(0, t.ScrollMax);
    scroll_->setValue(t.Position);
    grid_->item(0, 0)->setText("Time (msec)");
    grid_->item(0, 1)->setText(QString::fromStdString(t.Header1));
    grid_->item(0, 2)->setText(QString::fromStdString(t.Header2));
    setWindowTitle(QString::fromStdString(t.Caption));
    for (int r = 1; r <= 16; ++r) {
        const TimeValuesRow& row = t.Rows[static_cast<std::size_t>(r - 1)];
        grid_->item(r, 0)->setText(QString::fromStdString(row.Time));
        grid_->item(r, 1)->setText(QString::fromStdString(row.Value1));
        grid_->item(r, 2)->setText(QString::fromStdString(row.Value2));
        grid_->item(r, 3)->setBackground(QColor(row.R, row.G, row.B));
    }
    filling_ = false;
}

}  // namespace velquor
