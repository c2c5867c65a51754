#pragma once
// "Audio Hardware Adjustment": the modal window in which the user edits the
// adjustment table (core/signal/HardwareAdjustment.h), one page per input
// format, and exchanges it with the settings store and adjustment INI files.
//
// The window closes only through its "Close" button, which always stores the
// control values in the settings store. Each showing reads the table from the
// store first and marks the cell of the current recording configuration.

#include <array>
#include <functional>
#include <string>

#include <QColor>
#include <QDialog>

class QPushButton;
class QSpinBox;
class QTabWidget;

namespace velquor {

class TAdjAudioHard : public QDialog {
public:
    explicit TAdjAudioHard(QWidget* parent = nullptr);

    // Table -> the 84 spin edits.
    void ShowAdjustTable();
    // Spin edits -> table; the three displacements become 0.
    void ReadAdjustControls();

    void FormActivate();
    // Selects the page of the input format and marks the current cell.
    void FormPaint();

    void Button3Click();  // "Close"
    void SaveAHClick();
    void LoadAHClick();
    void ZeroPageClick(int page);  // "Set page values to zero" of page 0..2
    void Button4Click() { ZeroPageClick(0); }
    void Button5Click() { ZeroPageClick(1); }
    void Button6Click() { ZeroPageClick(2); }

    // SpinEdit1 .. SpinEdit84 by number 1..84.
    QSpinBox* SpinEdit(int number) const { return spins_[number - 1]; }
    QTabWidget* PageControl() const { return pageControl_; }
    QPushButton* ZeroButton(int page) const { return zeroButtons_[page]; }
    QPushButton* LoadButton() const { return loadButton_; }
    QPushButton* SaveButton() const { return saveButton_; }
    QPushButton* CloseButton() const { return closeButton_; }

    // Asks for an INI file in a folder; an empty result means cancelled.
    // Tests replace the file dialog with a script.
    using FileChooser = std::function<std::string(bool save, const std::string& folder)>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    // The colours of a normal and of the marked spin edit.
    QColor NormalCellColour() const;
    QColor MarkedCellColour() const;

protected:
    void showEvent(QShowEvent* event) override;
    // No Escape, no close box: leaving goes through "Close" only.
    void reject() override {}

private:
    QWidget* buildPage(int page);
    std::string defaultChooseFile(bool save, const std::string& folder);

    QTabWidget* pageControl_ = nullptr;
    std::array<QSpinBox*, 84> spins_{};
    std::array<QPushButton*, 3> zeroButtons_{};
    QPushButton* loadButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    FileChooser chooseFile_;
};

// The program's one instance, created with the other forms at start-up.
extern TAdjAudioHard* AdjAudioHard;

}  // namespace velquor
