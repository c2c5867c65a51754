/*
 * Builds the grid, scroll bar and colour scale, and leaves their contents to the derived window.
 * Showing the window or moving the scroll bar calls UpdateValues, which can write back through
 * ShowScale, SetCell and SetSwatch. While ShowScale runs, filling_ holds off the scroll bar's
 * handler, so a refresh does not start another.
 */
#include "graphs/ValuesWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velquor {

ValuesWindow::ValuesWindow(int textColumns, ColourScaleBar::Ramp ramp, QWidget* parent)
    : QDialog(parent),
      grid_(new QTableWidget(17, textColumns + 1, this)),
      scroll_(new QScrollBar(Qt::Vertical, this)),
      top_(new QLabel("1.0000", this)),
      middle_(new QLabel("0.5000", this)),
      bottom_(new QLabel("0.0000", this)),
      swatchColumn_(textColumns) {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setFocusPolicy(Qt::NoFocus);
    for (int c = 0; c < textColumns; ++c) grid_->setColumnWidth(c, 94);
    grid_->setColumnWidth(swatchColumn_, 20);
    for (int r = 0; r < 17; ++r) {
        grid_->setRowHeight(r, 16);
        // Every cell, the swatch column included, needs an item of its own: item() returns null
        // for an empty cell, and SetCell and SetSwatch use the result unchecked.
        for (int c = 0; c <= textColumns; ++c) grid_->setItem(r, c, new QTableWidgetItem);
    }
    grid_->item(0, swatchColumn_)->setText("V");
    auto* scale = new QVBoxLayout;
    scale->addWidget(new QLabel("Scale", this));
    scale->addWidget(top_);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new ColourScaleBar(ramp, this));
    bar->addWidget(middle_);
    scale->addLayout(bar);
    scale->addWidget(bottom_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(scroll_);
    layout->addLayout(scale);
    connect(scroll_, &QScrollBar::valueChanged, this, [this] {
        if (!filling_) UpdateValues();
    });
}

void ValuesWindow::showEvent(QShowEvent* event) {
    // Filled before the base class handles the event; the constructor cannot do it, since
    // UpdateValues is pure virtual there.
    UpdateValues();
    QDialog::showEvent(event);
}

void ValuesWindow::ShowScale(const std::string& top, const std::string& middle, const std::string& bottom,
                             int scrollMax, int position) {
    filling_ = true;
    top_->setText(QString::fromStdString(top));
    middle_->setText(QString::fromStdString(middle));
    bottom_->setText(QString::fromStdString(bottom));
    // The range must come first because setValue clamps to it: with an old range of 0..0, position
    // 50 would end up as 0.
    scroll_->setRange(0, scrollMax);
    scroll_->setValue(position);
    filling_ = false;
}

void ValuesWindow::SetCell(int row, int column, const std::string& text) {
    grid_->item(row, column)->setText(QString::fromStdString(text));
}

void ValuesWindow::SetSwatch(int row, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    grid_->item(row, swatchColumn_)->setBackground(QColor(r, g, b));
}

}  // namespace velquor
