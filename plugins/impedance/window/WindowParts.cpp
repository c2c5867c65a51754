/*
 * Builds named controls whose lifetime Qt's parent chain manages, so the returned pointers are not
 * the caller's to delete.
 */
#include "plugins/impedance/window/WindowParts.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velquor::ombrix {

QButtonGroup* RadioGroup(QWidget* parent, QLayout* into, const char* name, const char* title,
                         std::initializer_list<const char*> items) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    int id = 0;
    for (const char* item : items) {
        auto* radio = new QRadioButton(item, box);
        // Explicit ids follow the list order, so checkedId() is the item's position.
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    // The list needs at least one item: with none, button(0) is null. Checking the first makes
    // checkedId() start at 0, not -1.
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

QLabel* Label(QWidget* parent, const char* text, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

void PlaceRow(QGridLayout* grid, int row, std::initializer_list<QWidget*> widgets, int column) {
    for (QWidget* w : widgets) grid->addWidget(w, row, column++);
}

}  // namespace velquor::ombrix
