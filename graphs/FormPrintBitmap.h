#pragma once
// "Print": previews, saves (24-bit BMP) or prints a rendered graph image.
// In save mode only saving is possible, in print mode only printing; the
// printout carries an optional centred title and a footer time stamp.
// Title text, font and the two check boxes are kept between showings.

#include <functional>
#include <memory>

#include <QDialog>
#include <QImage>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPaintDevice;
class QPrinter;
class QPushButton;

namespace velquor {

class TFormPrintBitmap : public QDialog {
public:
    explicit TFormPrintBitmap(QWidget* parent = nullptr);
    ~TFormPrintBitmap() override;

    QImage Image;  // the bitmap to preview, save or print
    bool SaveMode = false;

    // The file the save button writes (empty: cancelled).
    using FileChooser = std::function<QString()>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // The printer setup dialog: false when cancelled.
    using PrinterSetup = std::function<bool(QPrinter&)>;
    void SetPrinterSetup(PrinterSetup setup) { setupPrinter_ = std::move(setup); }
    // Made on first use: asking the system for its printers takes time the start should not spend.
    QPrinter& Printer();

    // Fills the printer labels (after a setup also the page totals).
    void FillPrinterLabels(bool withTotals);
    // The controls of the current mode.
    void ApplyMode();
    // The file written by the last save (empty when none).
    QString SavedFile() const { return savedFile_; }

    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;
    QLineEdit* Edit = nullptr;
    QPushButton *FontSelect = nullptr, *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr,
           *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;

    void SaveClick();
    void PrintClick();
    void PreviewClick();
    // Paints the page of "Print" (title, image, footer) on a printer or
    // another page; false when the page cannot be painted.
    bool PaintPage(QPaintDevice& page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void printPage();

    std::unique_ptr<QPrinter> printer_;
    FileChooser chooseFile_;
    PrinterSetup setupPrinter_;
    QString savedFile_;
};

}  // namespace velquor
