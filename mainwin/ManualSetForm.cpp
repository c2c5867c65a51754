/*
 * Lets the user choose where the PDF manual lies and offers a link to the maker's pages. Each
 * showing reloads the path from the settings into the global and the edit field. The button runs
 * the file chooser and writes a chosen path to the field, the global and the settings at once, so
 * closing has no choice left to save. The chooser is a replaceable function, and the link asks
 * before it opens the address.
 */
#include "mainwin/ManualSetForm.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/shared/SettingsStore.h"
#include "mainwin/ClickableLabel.h"
#include "mainwin/ExternalPrograms.h"
#include "mainwin/MainValues.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace velquor {

TManualSetForm* ManualSetForm = nullptr;

namespace {

// Returns the label it was given, so that creation, naming and placing fit in one expression; the
// parent passed to the label's constructor owns it, not this helper.
QLabel* Placed(QLabel* label, const char* name, QRect at) {
    label->setObjectName(name);
    label->setGeometry(at);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TManualSetForm::TManualSetForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName("ManualSetForm");
    setWindowTitle("Manual path set");
    setFixedSize(581, 243);
    Label1 = Placed(new QLabel("The manual is available as a printable PDF file. In order to read it, the free Adobe "
                               "Acrobat Reader must be installed.",
                               this),
                    "Label1", QRect(72, 12, 500, 36));
    Label2 = Placed(new QLabel("Velquor manual can be downloaded here:", this), "Label2", QRect(72, 56, 250, 18));
    auto* link = new ClickableLabel(QString::fromStdString(MakerPagesUrl()), this);
    // The handler is set through link because Label3 is declared as a plain QLabel, which has no
    // clicked member.
    link->clicked = [this] { Label3Click(); };
    Label3 = Placed(link, "Label3", QRect(72, 76, 500, 18));
    Label3->setStyleSheet("color: blue; text-decoration: underline;");
    Label3->setCursor(Qt::PointingHandCursor);
    Label4 = Placed(new QLabel("Please set the correct path of the manual file", this), "Label4",
                    QRect(72, 108, 400, 18));
    Label4->setStyleSheet("color: red; font-weight: bold;");
    auto* icon = new QLabel(this);
    // FormShow looks the icon up by this name to give it the focus, so the two strings have to
    // match.
    icon->setObjectName("Panel1");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setGeometry(16, 16, 40, 40);
    icon->setFocusPolicy(Qt::StrongFocus);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(16, 136, 549, 24);
    Button1 = new QPushButton("Set Manual PDF File Path", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(16, 200, 200, 28);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button2 = new QPushButton("Close", this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(485, 200, 80, 28);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    // No default button: Enter on the focused icon or in the path presses nothing.
    // Qt would make "Set Manual PDF File Path" the default and open the file chooser.
    for (QPushButton* b : {Button1, Button2}) b->setAutoDefault(false);
    chooser_ = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(ExecutableFolder().string()),
                                            "PDF Files (*.pdf)", nullptr, QFileDialog::DontUseNativeDialog);
    };
}

void TManualSetForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TManualSetForm::FormShow() {
    PDFManualFilePath = Settings().ReadString("FOptions", "PDFManualFilePath", "");
    Edit1->setText(QString::fromStdString(PDFManualFilePath));
    // With the focus on the icon, keys typed right after opening do not alter the path.
    if (QWidget* icon = findChild<QWidget*>("Panel1")) icon->setFocus();
}

void TManualSetForm::Button1Click() {
    // An empty function counts as a cancelled choice, since calling an empty std::function would
    // throw.
    const QString chosen = chooser_ ? chooser_() : QString();
    // A cancelled choice keeps the stored path.
    if (chosen.isEmpty()) return;
    Edit1->setText(chosen);
    PDFManualFilePath = chosen.toStdString();
    Settings().WriteString("FOptions", "PDFManualFilePath", PDFManualFilePath);
}

void TManualSetForm::Label3Click() {
    const std::string url = MakerPagesUrl();
    if (MessageDlg(BrowserQuestion(url), MsgType::Confirmation, MsgButtons::YesNo) == MsgResult::Yes)
        OpenDocument(url);
}

}  // namespace velquor
