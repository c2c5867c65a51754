/*
 * Shows one bitmap's output choices and carries them out: a preview window, a 24-bit file or a
 * printed page. Image and SaveMode must be set before the dialog is shown, because showEvent
 * enables the controls from the mode; the save and print handlers test it again. One printer
 * object, made by Printer(), serves the labels, the setup button and printing, so a setup made
 * earlier still holds when the page is printed. Printing asks for the setup once more, then paints
 * title, image and footer in that order.
 */
#include "graphs/FormPrintBitmap.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "graphs/GraphModal.h"
#include "graphs/GraphForms.h"
#include "graphs/PrintBitmapLayout.h"
#include "graphs/ViewLargeBMP.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

// The wait cursor for a scope, restored on every path out.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Copying is
    // deleted because a copy's destructor would restore a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Form fonts are sized in screen pixels of 1/96 inch; on paper the title
// keeps its point size, not its pixel count (11 pixels would be a speck).
QFont AtPointSize(QFont font) {
    // A font sized in points reports a pixel size of -1 and passes through unchanged. 11 pixels
    // become 11 * 72 / 96 = 8.25 points.
    if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / 96);
    return font;
}

}  // namespace

TFormPrintBitmap::TFormPrintBitmap(QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Print");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CheckBox1 = new QCheckBox("Add Page Title", this);
    Edit = new QLineEdit(this);
    FontSelect = new QPushButton("Font", this);
    CheckBox2 = new QCheckBox("Add footer Time Stamp", this);
    Button1 = new QPushButton("Preview Data Graphic Image", this);
    SpeedButton2 = new QPushButton("Save Data Graphic Image (.BMP)", this);
    Button3 = new QPushButton("Printer Setup", this);
    SpeedButton1 = new QPushButton("Print", this);
    Button2 = new QPushButton("Close", this);
    GroupBox1 = new QGroupBox("Printer Information: ", this);
    auto* info = new QVBoxLayout(GroupBox1);
    // The loop goes over the addresses of the label fields, so this order is also their order from
    // top to bottom in the box.
    for (QLabel** l : {&Label1, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11}) {
        *l = new QLabel(GroupBox1);
        info->addWidget(*l);
    }
    GroupBox1->setMinimumWidth(260);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckBox1, 0, 0);
    grid->addWidget(FontSelect, 0, 1);
    grid->addWidget(Edit, 1, 0, 1, 2);
    grid->addWidget(CheckBox2, 2, 0);
    grid->addWidget(Button1, 3, 0, 1, 2);
    grid->addWidget(SpeedButton2, 4, 0, 1, 2);
    grid->addWidget(Button3, 5, 0);
    grid->addWidget(SpeedButton1, 5, 1);
    grid->addWidget(GroupBox1, 0, 2, 6, 1);
    grid->addWidget(Button2, 6, 0, 1, 3);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, [this] { PreviewClick(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { PrintClick(); });
    // A callback that has been set replaces the system dialog. Its result is not used here: the
    // labels are filled again, now with totals, after a cancelled setup too.
    connect(Button3, &QPushButton::clicked, this, [this] {
        if (setupPrinter_) setupPrinter_(Printer());
        else {
            QPrintDialog dialog(&Printer(), this);
            dialog.exec();
        }
        FillPrinterLabels(true);
    });
    // The font of the title field is also the font of the printed title, which PaintPage reads
    // from Edit. Cancelling leaves it alone.
    connect(FontSelect, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, Edit->font(), this);
        if (ok) Edit->setFont(f);
    });
}

// Defined here, where QPrinter is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TFormPrintBitmap::~TFormPrintBitmap() = default;

QPrinter& TFormPrintBitmap::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// Runs at each showing, so a changed SaveMode takes effect the next time the dialog opens. Filling
// the labels also makes the printer at the first showing, in save mode as well.
void TFormPrintBitmap::showEvent(QShowEvent* event) {
    ApplyMode();
    FillPrinterLabels(false);
    QDialog::showEvent(event);
}

// The preview and close buttons are not in the list and stay enabled in both modes.
void TFormPrintBitmap::ApplyMode() {
    for (QWidget* w : {static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(FontSelect),
                       static_cast<QWidget*>(Edit), static_cast<QWidget*>(CheckBox2),
                       static_cast<QWidget*>(Button3), static_cast<QWidget*>(SpeedButton1)})
        w->setEnabled(!SaveMode);
    GroupBox1->setVisible(!SaveMode);
    SpeedButton2->setEnabled(SaveMode);
}

void TFormPrintBitmap::FillPrinterLabels(bool withTotals) {
    QPrinter& p = Printer();
    const QPageLayout layout = p.pageLayout();
    // The paint rectangle is the page without its margins, while the full rectangle below includes
    // them; its left and top are therefore the page offsets shown in Label8 and Label9.
    const QRectF mm = layout.paintRect(QPageLayout::Millimeter);
    const QRect px = layout.paintRectPixels(p.resolution());
    const QRect full = layout.fullRectPixels(p.resolution());
    const QString name = p.printerName().isEmpty() ? QString("PDF file") : p.printerName();
    Label1->setText(name);
    Label4->setText(QString("Print Width (mm):  %1").arg(qRound(mm.width())));
    Label5->setText(QString("Print Height (mm):  %1").arg(qRound(mm.height())));
    Label6->setText(QString("Width (Pixel):  %1").arg(px.width()) +
                    (withTotals ? QString(" - Total: %1").arg(full.width()) : QString()));
    Label7->setText(QString("Hight (Pixel):  %1").arg(px.height()) +
                    (withTotals ? QString(" - Total: %1").arg(full.height()) : QString()));
    Label8->setText(QString("Page-offset left (Pixel):  %1").arg(px.left()));
    Label9->setText(QString("Page-offset top (Pixel):  %1").arg(px.top()));
    // QPrinter has a single resolution for both directions, so this label and the next show the
    // same number.
    Label10->setText(QString("DPI (horizontal):  %1").arg(p.resolution()));
    Label11->setText(QString("DPI (vertical):  %1").arg(p.resolution()));
}

void TFormPrintBitmap::PreviewClick() {
    TViewLargeBMP& view = ViewLargeBMPForm();
    view.SetImage(Image);
    ShowGraphDialogModal(view);
}

void TFormPrintBitmap::SaveClick() {
    if (!SaveMode) return;
    const QString name = chooseFile_ ? chooseFile_()
                                     : QFileDialog::getSaveFileName(this, QString(), QString(), "Bitmap (*.bmp)");
    // Cancelling returns before savedFile_ is touched, so it still names the previous save. A
    // failed write does clear it, since it takes the empty result of SaveBitmap24.
    if (name.isEmpty()) return;
    QString error;
    savedFile_ = SaveBitmap24(Image, name, &error);
    if (savedFile_.isEmpty()) {
        const std::string file = BitmapFileName(name).toStdString();
        MessageDlg("The file " + file + " cannot be written (" + error.toStdString() + ").", MsgType::Error);
    }
}

void TFormPrintBitmap::PrintClick() {
    if (SaveMode) return;
    bool accepted = false;
    if (setupPrinter_) accepted = setupPrinter_(Printer());
    else {
        QPrintDialog dialog(&Printer(), this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) return;
    // Set only after the setup dialog has closed, so the dialog keeps the normal pointer; it lasts
    // until printPage returns.
    const WaitCursor wait;
    printPage();
}

void TFormPrintBitmap::printPage() {
    if (!PaintPage(Printer())) MessageDlg("The page cannot be printed.", MsgType::Error);
}

// Takes any paint device and measures everything on it, so the same code fits a printer or another
// page. The height of a capital X in the title font is the vertical unit for both the title and
// the image position, even when no title is printed.
bool TFormPrintBitmap::PaintPage(QPaintDevice& page) {
    QPainter painter;
    if (!painter.begin(&page)) return false;
    const int pageWidth = painter.device()->width();
    const int pageHeight = painter.device()->height();
    const QFont titleFont = AtPointSize(Edit->font());
    painter.setFont(titleFont);
    // Measured on the page, not the screen: 8.25 points are 11 pixels at 96 dpi but about 69 at
    // 600 dpi.
    const QFontMetrics title(titleFont, painter.device());
    const int letter = title.boundingRect("X").height();
    if (CheckBox1->isChecked()) {
        const QString text = Edit->text();
        // drawText takes the baseline, so the ascent is added to put the top of the text line
        // three letter heights down.
        painter.drawText(PrintCenterX(pageWidth, title.horizontalAdvance(text)), 3 * letter + title.ascent(), text);
    }
    const QRect place = PrintImageRect(pageWidth, letter, Image.size());
    painter.drawImage(place, Image);
    if (CheckBox2->isChecked()) {
        QFont footer("Arial");
        // Converts 8 points to device pixels in whole numbers: 600 dpi gives 4800 / 72 = 66.
        footer.setPixelSize(page.logicalDpiY() * 8 / 72);
        painter.setFont(footer);
        const QFontMetrics fm(footer, painter.device());
        const QString stamp = PrintTimeStampText(QDateTime::currentDateTime());
        const int y = pageHeight - fm.boundingRect("X").height();
        // Painted after the image, so the white ground of the stamp covers any part of the image
        // beneath it.
        painter.fillRect(QRect(place.left(), y, fm.horizontalAdvance(stamp), fm.height()), Qt::white);
        painter.drawText(place.left(), y + fm.ascent(), stamp);
    }
    // The result of end() is passed on, so a failure while finishing the page is reported like one
    // at the start.
    return painter.end();
}

}  // namespace velquor
