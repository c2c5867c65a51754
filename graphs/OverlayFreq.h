#pragma once
// "Overlay Frequency Data": the four overlay slots (colour, file, enable
// flag, dB offset). A slot whose file does not fit the current FFT size and
// input rate is unchecked and marked with a red "!"; never a message box.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velquor {

class TOverlayFreq : public QDialog {
public:
    explicit TOverlayFreq(QWidget* parent = nullptr);

    // The kind of the frequency window activated last (-1 until one is).
    int Tag = -1;

    // Colour and file dialogs; tests script them. The colour chooser returns
    // 0x00BBGGRR or -1 when cancelled, the file chooser "" when cancelled.
    using ColourChooser = std::function<long long()>;
    using FileChooser = std::function<std::string()>;
    void SetColourChooser(ColourChooser c) { chooseColour_ = std::move(c); }
    void SetFileChooser(FileChooser c) { chooseFile_ = std::move(c); }

    void CheckOverlays();
    void ColorClick(int slot);   // "Color" and swatch, slots 1..4
    void FileClick(int slot);    // "File"
    void SetClick(int slot);     // "Set"
    void CheckBoxClick(int slot);

    struct Row {
        QLabel* Swatch;
        QCheckBox* Enable;
        QPushButton* Color;
        QPushButton* Set;
        QPushButton* File;
        QLineEdit* Edit;
        QLabel* Mark;
        QSpinBox* Offset;
        QLabel* Info;
    };
    const Row& SlotRow(int slot) const { return rows_[static_cast<std::size_t>(slot - 1)]; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void ShowSwatch(int slot);
    bool ValidateSlot(int slot);
    std::array<Row, 4> rows_{};
    ColourChooser chooseColour_;
    FileChooser chooseFile_;
    std::uint32_t lastColour_ = 0;  // the colour dialog's last colour, black at first use
};

}  // namespace velquor
