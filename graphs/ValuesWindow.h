#pragma once
// The frame both values windows share: a grid of a header row and sixteen
// rows (text columns of 94 pixels, then a colour swatch column under "V"),
// a scroll bar that pages through the data, and a colour scale with its top,
// middle and bottom labels. The derived window fills it in UpdateValues,
// which runs on show and on every scroll.

#include <cstdint>
#include <string>

#include <QDialog>

#include "graphs/ColourScaleBar.h"

class QLabel;
class QScrollBar;
class QTableWidget;

namespace velquor {

class ValuesWindow : public QDialog {
public:
    virtual void UpdateValues() = 0;

    QTableWidget* StringGrid1() const { return grid_; }
    QScrollBar* ScrollBar1() const { return scroll_; }
    QLabel* TopLabel() const { return top_; }
    QLabel* MiddleLabel() const { return middle_; }
    QLabel* BottomLabel() const { return bottom_; }

protected:
    ValuesWindow(int textColumns, ColourScaleBar::Ramp ramp, QWidget* parent);

    void showEvent(QShowEvent* event) override;

    // The scale labels and the scroll range; a scroll set from here pages nothing.
    void ShowScale(const std::string& top, const std::string& middle, const std::string& bottom, int scrollMax,
                   int position);
    void SetCell(int row, int column, const std::string& text);
    void SetSwatch(int row, std::uint8_t r, std::uint8_t g, std::uint8_t b);

    QTableWidget* grid_;
    QScrollBar* scroll_;

private:
    QLabel* top_;
    QLabel* middle_;
    QLabel* bottom_;
    int swatchColumn_;
    bool filling_ = false;
};

}  // namespace velquor
