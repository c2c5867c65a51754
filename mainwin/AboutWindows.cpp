/*
 * Builds the about dialog and the splash window in code, with widgets placed at pixel positions. A
 * TAboutBox carries the texts and the picture; Execute hands it to a TAboutWnd, which lays itself
 * out around the picture and runs modally. Its link and system button pass on to the external
 * program helpers, while the splash needs only a mouse press to close.
 */
#include "mainwin/AboutWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "mainwin/ClickableLabel.h"
#include "mainwin/ExternalPrograms.h"
#include "platform/MessageBox.h"

namespace velquor {

// Starts null, and the form's constructor does not enter itself here, so readers have to check it.
TSplashForm* SplashForm = nullptr;

namespace {

// The parent owns the label, so callers may drop the returned pointer.
QLabel* Label(QWidget* parent, const char* name, const QString& text, QRect at) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

}  // namespace

std::string VersionTextOf(const std::string& fourPartVersion) {
    const QStringList parts = QString::fromStdString(fourPartVersion).split('.');
    if (parts.size() != 4) return {};
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts[i].toInt(&ok);
        if (!ok) return {};
    }
    return std::to_string(n[0]) + "." + std::to_string(n[1]) + " (Build: " + std::to_string(n[2]) + "." +
           std::to_string(n[3]) + ")";
}

std::string GetVersionText() { return VersionTextOf(QCoreApplication::applicationVersion().toStdString()); }

void TAboutBox::Execute(QWidget* parent) {
    // exec blocks until the dialog closes, so the window can live on the stack and the box
    // outlives it.
    TAboutWnd window(*this, parent);
    window.exec();
}

TAboutWnd::TAboutWnd(const TAboutBox& box, QWidget* parent) : QDialog(parent) {
    setObjectName("AboutWnd");
    const QString name = QString::fromStdString(box.AppName);
    setWindowTitle(QString("About %1 \u00AE").arg(name));
    // The window is sized around its picture (48 x 200 at design): its width follows the
    // picture's, its height the taller of the picture and the text beside it.
    constexpr int TextBlock = 112, BelowTop = 121;  // sep, notice and buttons under the top block
    bvlOuter = new QFrame(this);
    bvlOuter->setObjectName("bvlOuter");
    bvlOuter->setFrameShape(QFrame::Box);
    imgApp = Label(this, "imgApp", "", QRect(16, 16, 0, 0));
    // The width without the picture's 48 design pixels. A 48 x 200 picture brings it back to 297
    // with a height of 16 + 200 + 121 = 337; without a picture the window is 249 x 249.
    int width = 297 - 48;
    if (box.Picture.isNull()) {
        bvlOuter->hide();  // no picture: no image area and no bevel
    } else {
        // A picture lower than 200 still gets an area 200 high, so the bevel and window do not
        // shrink with it.
        const int w = box.Picture.width(), h = std::max(200, box.Picture.height());
        imgApp->setPixmap(box.Picture);
        imgApp->setGeometry(16, 16, w, h);
        width += w;
        // One pixel larger on every side, so the frame shows around the picture.
        bvlOuter->setGeometry(15, 15, w + 2, h + 2);
    }
    const int height = 16 + std::max(imgApp->height(), TextBlock) + BelowTop;
    // Text starts 8 pixels right of the picture, or at the margin when the image label kept its
    // zero width. For a 48-wide picture left is 72 and textWidth 217.
    const int left = imgApp->width() > 0 ? imgApp->x() + imgApp->width() + 8 : 16;
    const int textWidth = width - left - 8;
    lblAppName = Label(this, "lblAppName", QString("%1 \u00AE").arg(name), QRect(left, 16, textWidth, 20));
    lblVersionInfo = Label(this, "lblVersionInfo", "Version:", QRect(left, 40, 60, 18));
    lblVersion = Label(this, "lblVersion", QString::fromStdString(GetVersionText()), QRect(left + 62, 40, 160, 18));
    lblVersion->setStyleSheet("font-weight: bold;");
    // The caption goes when there is no version text, so it never stands alone.
    lblVersionInfo->setVisible(!lblVersion->text().isEmpty());
    lblCopyright = Label(this, "lblCopyright", QString::fromStdString(box.Copyright), QRect(left, 64, 225, 25));
    lblCopyright->setWordWrap(true);
    const std::string url = box.Url.empty() ? MakerPagesUrl() : box.Url;
    auto* link = new ClickableLabel(QString::fromStdString(url), this);
    link->setObjectName("lblUrl");
    link->setGeometry(left, 94, textWidth, 18);
    link->setStyleSheet("color: blue;");
    link->setCursor(Qt::PointingHandCursor);
    // More than a hint: lblUrlClick reads the address back from this tooltip, so changing it
    // changes what opens.
    link->setToolTip(QString::fromStdString(url));
    link->clicked = [this] { lblUrlClick(); };
    lblUrl = link;
    bvlSep = new QFrame(this);
    bvlSep->setObjectName("bvlSep");
    bvlSep->setFrameShape(QFrame::HLine);
    // Placed from the bottom edge: BelowTop is 121, so the line sits 11 pixels under the top block
    // whatever the picture's height.
    bvlSep->setGeometry(8, height - 110, width - 16, 2);
    lblWarning = Label(this, "lblWarning", QString::fromStdString(box.Warning), QRect(8, height - 104, width - 16, 60));
    lblWarning->setWordWrap(true);
    QFont notice("Arial");
    // A pixel size keeps the notice in step with its fixed 60-pixel box; a point size would vary
    // with the screen's resolution.
    notice.setPixelSize(9);
    lblWarning->setFont(notice);
    btnOk = new QPushButton("OK", this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnOk->setGeometry(width - 88, height - 36, 80, 26);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    btnSysInfo = new QPushButton("System Info...", this);
    btnSysInfo->setObjectName("btnSysInfo");
    btnSysInfo->setGeometry(width - 180, height - 36, 88, 26);
    connect(btnSysInfo, &QPushButton::clicked, this, [this] { btnSysInfoClick(); });
    setFixedSize(width, height);
}

void TAboutWnd::btnSysInfoClick() {
    if (!StartProgram(SystemInfoProgram())) MessageDlg("Could not execute system information!", MsgType::Error);
}

void TAboutWnd::lblUrlClick() {
    // Override cursors stack in Qt, so this call must be matched by exactly one restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OpenDocument(lblUrl->toolTip().toStdString());
    QApplication::restoreOverrideCursor();
}

// Frameless, so there is no title bar to close it with; mousePressEvent does that.
TSplashForm::TSplashForm(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName("SplashForm");
    setWindowTitle("About");
    setFixedSize(383, 318);
    setStyleSheet("TSplashForm, QDialog { background: black; }");
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(0, 0, 383, 318);
    // The name selector keeps the white background to this panel. A plain QFrame rule would also
    // reach the labels, lines and memo, which all derive from QFrame.
    panel->setStyleSheet("QFrame#Panel1 { background: white; } QLabel { color: navy; }");
    auto* logo = Label(panel, "Image1", "Velquor", QRect(13, 10, 357, 89));
    logo->setAlignment(Qt::AlignCenter);
    logo->setStyleSheet("font: bold italic 40px 'Arial'; color: navy;");
    Label(panel, "Label1", "MLS real time audio measurement and analysis tool", QRect(13, 104, 357, 18))
        ->setAlignment(Qt::AlignCenter);
    auto* top = new QFrame(panel);
    top->setFrameShape(QFrame::HLine);
    top->setGeometry(13, 128, 357, 2);
    Label3 = Label(panel, "Label3", "Velquor\u00AE ", QRect(34, 134, 314, 28));
    Label3->setStyleSheet("font: bold italic 24px 'Arial'; color: navy;");
    Label3->setAlignment(Qt::AlignCenter);
    auto* bottom = new QFrame(panel);
    bottom->setFrameShape(QFrame::HLine);
    bottom->setGeometry(13, 166, 357, 2);
    auto* memo = new QPlainTextEdit(panel);
    memo->setObjectName("Memo1");
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setGeometry(13, 176, 357, 130);
    // The notice comes from a default-constructed box, so text set on another TAboutBox does not
    // appear here.
    memo->setPlainText(QString::fromStdString(TAboutBox{}.Warning));
}

// Labels and plain frames leave mouse presses unhandled, so Qt passes those up to the form and a
// click on them closes it too.
void TSplashForm::mousePressEvent(QMouseEvent*) { close(); }

}  // namespace velquor
