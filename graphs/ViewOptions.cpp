/*
 * Runs a dialog of five radio groups that are rebuilt from ViewOpt each time it is shown. A
 * button's id is its item index, so a click goes straight into ViewOpt.Selected and then updates
 * which groups are enabled. The caller sets Tag, ViewState and PluginFileName before showing;
 * accepting the dialog stores the selections.
 */
#include "graphs/ViewOptions.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/shared/SettingsStore.h"

namespace velquor {

namespace {

constexpr const char* GroupCaptions[5] = {"X Axis", "Octave", "Y Axis", "Y Scale", "Drawing Mode"};
constexpr int ItemHeight = 26;

}  // namespace

TViewOptions::TViewOptions(QWidget* parent)
    : QDialog(parent), bitBtn1_(new QPushButton("OK", this)), bitBtn2_(new QPushButton("Cancel", this)) {
    setWindowTitle("View Options");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(400, 312);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        groups_[i] = new QGroupBox(GroupCaptions[i], this);
        buttons_[i] = new QButtonGroup(groups_[i]);
        connect(buttons_[i], &QButtonGroup::idClicked, this, [this, i](int id) {
            ViewOpt.Selected[i] = id;
            UpdateGroupStates();
        });
    }
    bitBtn1_->setGeometry(272, 240, 110, 28);
    bitBtn2_->setGeometry(272, 274, 110, 28);
    bitBtn1_->setDefault(true);
    connect(bitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bitBtn2_, &QPushButton::clicked, this, &QDialog::reject);
}

void TViewOptions::FillGroup(int list, int left, int top) {
    const auto i = static_cast<std::size_t>(list);
    QGroupBox* group = groups_[i];
    // buttons() returns a list of its own, so removing and deleting buttons inside the loop does
    // not disturb it.
    for (QAbstractButton* b : buttons_[i]->buttons()) {
        buttons_[i]->removeButton(b);
        delete b;
    }
    // Count is held to the size of the item array, so neither a negative nor an oversized count
    // can index outside it.
    const int count = std::clamp(ViewOpt.Count[i], 0, static_cast<int>(ViewOpt.Items[i].size()));
    for (int k = 0; k < count; ++k) {
        auto* item = new QRadioButton(QString::fromStdString(ViewOpt.Items[i][static_cast<std::size_t>(k)]), group);
        item->setGeometry(8, 18 + k * ItemHeight, 100, 22);
        item->show();  // made while the dialog shows, after its children were shown
        buttons_[i]->addButton(item, k);
    }
    group->setGeometry(left, top, 120, count * ItemHeight + 12);
    const int selected = ViewOpt.Selected[i];
    const bool any = selected >= 0 && selected < count;
    // setChecked does not emit idClicked, so filling a group leaves ViewOpt.Selected as it was.
    if (any) buttons_[i]->button(selected)->setChecked(true);
    // A group without a valid selection is hidden, even if it has items.
    group->setEnabled(any);
    group->setVisible(any);
}

void TViewOptions::showEvent(QShowEvent* event) {
    FillViewOptItems(Tag, ViewOpt, PluginFileName);
    ViewStateToViewOpt(Tag, ViewOpt, ViewState);
    FillGroup(ListXAxis, 16, 10);
    // Octave sits below X Axis, so X Axis must be filled first. With three items that group is 3 *
    // 26 + 12 = 90 high, its bottom() is 99 and Octave starts at 109.
    FillGroup(ListOctave, 16, groups_[ListXAxis]->geometry().bottom() + 10);
    FillGroup(ListYAxis, 144, 10);
    FillGroup(ListYScale, 144, groups_[ListYAxis]->geometry().bottom() + 10);
    FillGroup(ListDrawingMode, 272, 10);
    // Must follow the fills, since FillGroup sets the enabled state by selection alone.
    UpdateGroupStates();
    QDialog::showEvent(event);
}

void TViewOptions::UpdateGroupStates() {
    groups_[ListYScale]->setEnabled(buttons_[ListYAxis]->checkedId() == 0);
    groups_[ListOctave]->setEnabled(buttons_[ListXAxis]->checkedId() == 2);
}

void TViewOptions::ClickItem(int list, int item) {
    // An id without a button is ignored, and click() does nothing on a disabled button.
    if (QAbstractButton* b = buttons_[static_cast<std::size_t>(list)]->button(item)) b->click();
}

void TViewOptions::done(int result) {
    // Both accept and reject end here, so the selections are written before the dialog closes.
    if (result == QDialog::Accepted) {
        for (int i = 0; i < 5; ++i)
            Settings().WriteInteger("Private", "Hand" + std::to_string(i), ViewOpt.Selected[static_cast<std::size_t>(i)]);
    }
    QDialog::done(result);
}

}  // namespace velquor
