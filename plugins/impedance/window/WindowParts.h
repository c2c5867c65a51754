#pragma once
// Small builders of the impedance window's controls.

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <initializer_list>

namespace velquor::ombrix {

// A titled box of radio buttons with ids 0..n-1, the first one checked.
QButtonGroup* RadioGroup(QWidget* parent, QLayout* into, const char* name, const char* title,
                         std::initializer_list<const char*> items);
QLabel* Label(QWidget* parent, const char* text, const char* name = "");
// Puts the widgets side by side into one row of a grid, from column `column` on.
void PlaceRow(QGridLayout* grid, int row, std::initializer_list<QWidget*> widgets, int column = 0);

}  // namespace velquor::ombrix
