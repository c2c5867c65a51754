#pragma once
// "View Options": five radio groups (X axis, octave, Y axis, Y scale,
// drawing mode) whose item lists depend on the window kind. OK writes the
// five selections to "Private"/"Hand0".."Hand4", from which the window
// rebuilds its view; Cancel writes nothing.

#include <array>
#include <string>

#include <QDialog>

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace velquor {

class TViewOptions : public QDialog {
public:
    explicit TViewOptions(QWidget* parent = nullptr);

    int Tag = 0;  // the kind of the window that opened the dialog
    Spectrum_ViewState ViewState;
    Spectrum_ViewOpt ViewOpt;
    std::string PluginFileName;

    // List i's group: 0 X Axis, 1 Octave, 2 Y Axis, 3 Y Scale, 4 Drawing Mode.
    QGroupBox* Group(int list) const { return groups_[static_cast<std::size_t>(list)]; }
    // Clicks item `item` of list `list` as the user would.
    void ClickItem(int list, int item);
    QPushButton* OkButton() const { return bitBtn1_; }
    QPushButton* CancelButton() const { return bitBtn2_; }

    // Y Scale only while the first Y Axis item is chosen, Octave only while
    // the third X Axis item is.
    void UpdateGroupStates();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FillGroup(int list, int left, int top);
    std::array<QGroupBox*, 5> groups_{};
    std::array<QButtonGroup*, 5> buttons_{};
    QPushButton* bitBtn1_;
    QPushButton* bitBtn2_;
};

}  // namespace velquor
