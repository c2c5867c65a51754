#pragma once
// TQuickSettForm ("Quick Settings"): blocks, averaging, step, weighting
// window and the selection channels, applied at once and stored.

#include <array>

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace velquor {

class IniFile;

// Block list item <-> count: items 0..15 are 1..16, items 16..21 32, 64, 128, 256, 1024, 4096; -1 for other counts.
int BlocksItemOfCount(int count);
int BlocksCountOfItem(int item);

class TQuickSettForm : public QDialog {
public:
    explicit TQuickSettForm(QWidget* parent = nullptr);

    void FormShow();     // every control from the store
    // "Apply and Close"; during a cycle the sampling values stay as they are.
    void Button1Click();
    void Button2Click();  // "Note"
    void Button3Click();  // "Cancel"

    QComboBox *ComboBox3 = nullptr, *SubModeAver = nullptr, *ComboBox4 = nullptr, *ComboBox6 = nullptr;
    QRadioButton *RadioButton5 = nullptr, *RadioButton6 = nullptr;  // Repeat, Average
    QRadioButton* RadioGroup2[3] = {};                                 // Full, Half-left, Half-right
    QRadioButton* RadioGroup9[2] = {};                                 // scope selection channel
    QRadioButton* RadioGroup10[2] = {};                                // IR A
    QRadioButton* RadioGroup11[2] = {};                                // IR B
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    // Blocks, averaging and step: locked while a cycle runs, whose passes they plan.
    QGroupBox* SamplingGroup = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applySampling(IniFile& store);  // blocks, averaging, step; the input planned again
    // The channel groups in the order of StoredSelectionChannels: scope, IR A, IR B.
    std::array<QRadioButton* const*, 3> channelGroups() const { return {RadioGroup9, RadioGroup10, RadioGroup11}; }
};

extern TQuickSettForm* QuickSettForm;

}  // namespace velquor
