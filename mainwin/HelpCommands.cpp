#include "mainwin/HelpCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "mainwin/ExternalPrograms.h"
#include "mainwin/HelpWindows.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainValues.h"
#include "mainwin/ManualSetForm.h"
#include "mainwin/MiniSplash.h"
#include "mainwin/host/PluginManager.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace velquor {

namespace {

constexpr int QuickHelpWidth = 315, QuickHelpHeight = 147;

// Plug-in windows step aside while a dialog of the main window is up.
template <typename Body>
void WithPluginFormsMinimised(Body body) {
    MinimizePluginForms();
    body();
    RestorePluginForms();
}

// The about box's picture: the product name upright on a navy strip, 48 x 200.
QPixmap AboutPicture() {
    QPixmap picture(48, 200);
    picture.fill(QColor(0, 0, 128));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.setFont(QFont("Arial", 20, QFont::Bold, true));
    painter.translate(34, 190);
    painter.rotate(-90);
    painter.drawText(0, 0, "Velquor");
    return picture;
}

}  // namespace

HelpCommands::HelpCommands(TMainForm& form) : QObject(&form), form_(form) {
    setObjectName("HelpCommands");
    AboutBox.Picture = AboutPicture();
    buildHelpMenu();
    buildQuickHelp();
    const auto bind = [this](QObject* sender, void (HelpCommands::*handler)()) {
        if (auto* a = qobject_cast<QAction*>(sender)) connect(a, &QAction::triggered, this, handler);
        else if (auto* b = qobject_cast<QToolButton*>(sender)) connect(b, &QToolButton::clicked, this, handler);
    };
    bind(form_.SpeedButton20, &HelpCommands::ShowInternalMixer1Click);
    bind(form_.Action("ShowMixerApplication1"), &HelpCommands::ShowInternalMixer1Click);
    bind(form_.SpeedButton26, &HelpCommands::SpeedButton26Click);
    bind(form_.SpeedButton4, &HelpCommands::AboutForm);
    bind(form_.SpeedButton12, &HelpCommands::WWWCall);
    const QString address = QString::fromStdString(MakerPagesUrl());
    form_.SpeedButton12->setToolTip(address);
    form_.SpeedButton12->setStatusTip(address);
    area_ = form_.MdiArea;
    area_->installEventFilter(this);
}

void HelpCommands::buildHelpMenu() {
    struct Item {
        const char* name;
        const char* caption;
        void (HelpCommands::*handler)();
    };
    for (const Item& item : {Item{"HelpAboutItem", "About", &HelpCommands::HelpAboutItemClick},
                             Item{"VersionInfo1", "Version Info", &HelpCommands::VersionInfo1Click},
                             Item{"ToolbarReference1", "Toolbar Reference", &HelpCommands::ToolHelpClick},
                             Item{"QuickHelp1", "Quick Help", &HelpCommands::QuickHelp1Click},
                             Item{"Help1", "Help", &HelpCommands::SpeedButton26Click},
                             Item{"Manualchange", "Set/Change Manual file path", &HelpCommands::ManualchangeClick},
                             Item{"WebSite1", "Web Site", &HelpCommands::WWWCall}}) {
        QAction* a = form_.HelpMenu->addAction(item.caption);
        a->setObjectName(item.name);
        connect(a, &QAction::triggered, this, item.handler);
    }
}

void HelpCommands::buildQuickHelp() {
    Panel7 = new QFrame(form_.MdiArea);
    Panel7->setObjectName("Panel7");
    Panel7->setFrameShape(QFrame::Panel);
    Panel7->setAutoFillBackground(true);
    Panel7->resize(QuickHelpWidth, QuickHelpHeight);
    auto* layout = new QVBoxLayout(Panel7);
    layout->setSpacing(0);
    layout->setContentsMargins(6, 4, 6, 4);
    const auto link = [&](const char* name, const char* caption, std::function<void()> open, bool red) {
        auto* b = new QPushButton(caption, Panel7);
        b->setObjectName(name);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QString("text-align: left; text-decoration: underline; color: %1;").arg(red ? "red" : "navy"));
        connect(b, &QPushButton::clicked, this, std::move(open));
        layout->addWidget(b);
    };
    link("SpeedButton17", "Toolbar Commands Reference", [this] { ToolHelpClick(); }, true);
    link("SpeedButton15", "Audio Device Connections", [this] { ShowHelpForm(Help001); }, false);
    link("SpeedButton5", "Measuring and Analyzing an Impulse Response", [this] { ShowHelpForm(HelpScreen1); }, false);
    link("SpeedButton13", "Measuring and Analyzing Scope Data", [this] { ShowHelpForm(HelpScreen2); }, false);
    link("SpeedButton16", "Examples of Impulse Responses", [this] { ShowHelpForm(TheoForm); }, false);
    link("SpeedButton14", "Internet Links", [this] { ShowHelpForm(Help002); }, false);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(2);
    CheckBox1 = new QCheckBox("Show the QuickHelp Box when program starts", Panel7);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(true);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    Button1 = new QPushButton("Close", Panel7);
    Button1->setObjectName("Button1");
    Button1->setFixedWidth(52);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    bottom->addWidget(CheckBox1);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
    Panel7->hide();
}

void HelpCommands::PlaceQuickHelp() {
    // Left of the control bar, near the bottom of the main window.
    const QPoint at = form_.MdiArea->mapFrom(&form_, QPoint(form_.width() - 448, form_.height() - 221));
    Panel7->move(std::max(0, at.x()), std::max(0, at.y()));
    Panel7->setVisible(ShowQuickHelp);
    if (ShowQuickHelp) Panel7->raise();
}

bool HelpCommands::eventFilter(QObject* watched, QEvent* event) {
    // The main window's layout reads the setting (FormResize) before the box follows it.
    if (watched == area_ && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { PlaceQuickHelp(); });
    return QObject::eventFilter(watched, event);
}

void HelpCommands::AboutForm() {
    if (Recording || Playing) return;  // never during a measurement
    AboutBox.AppName = "Velquor ";
    AboutBox.Execute(&form_);
}

void HelpCommands::VersionInfo1Click() {
    if (!MiniSplash) return;
    MiniSplash->Timer1()->stop();
    MiniSplash->show();  // it closes itself when it loses activation
}

void HelpCommands::ShowInternalMixer1Click() {
    const MixerChoice choice = ChooseMixer(MixerSelection, ExternalMixerApplication, ExecutableFolder());
    if (!choice.message.empty()) MessageDlg(choice.message, MsgType::Information);
    if (choice.showTweaks && form_.Dialogs().Tweaks) form_.Dialogs().Tweaks();
    if (!choice.program.empty()) StartProgram(choice.program);  // a failed start gives no message
}

void HelpCommands::runManualSetForm() {
    if (!ManualSetForm) return;
    WithPluginFormsMinimised([] { ManualSetForm->exec(); });
}

void HelpCommands::SpeedButton26Click() {
    if (IsOpenablePdf(PDFManualFilePath)) {
        OpenLocalFile(PDFManualFilePath);
        return;
    }
    runManualSetForm();
    if (IsOpenablePdf(PDFManualFilePath)) OpenLocalFile(PDFManualFilePath);
}

void HelpCommands::WWWCall() {
    const std::string url = MakerPagesUrl();
    bool yes = false;
    WithPluginFormsMinimised([&] {
        yes = MessageDlg(BrowserQuestion(url), MsgType::Confirmation, MsgButtons::YesNo) == MsgResult::Yes;
    });
    if (yes) OpenDocument(url);
}

void HelpCommands::QuickHelp1Click() {
    CheckBox1->setChecked(ShowQuickHelp);
    PlaceQuickHelp();
    Panel7->show();
    Panel7->raise();
}

void HelpCommands::CheckBox1Click() {
    ShowQuickHelp = CheckBox1->isChecked();
    Settings().WriteBool("Private", "QuickHelp", ShowQuickHelp);
}

void HelpCommands::Button1Click() {
    Panel7->hide();
    for (THelpForm* f : QuickHelpForms())
        if (f) f->hide();
}

void HelpCommands::ShowHelpForm(THelpForm* shown) {
    for (THelpForm* f : QuickHelpForms())
        if (f && f != shown) f->hide();
    if (FormToolHelp) FormToolHelp->hide();
    if (shown) {
        shown->show();
        shown->raise();
    }
}

void HelpCommands::ToolHelpClick() {
    for (THelpForm* f : QuickHelpForms())
        if (f) f->hide();
    if (FormToolHelp) {
        FormToolHelp->show();
        FormToolHelp->raise();
    }
}

void HelpCommands::ManualchangeClick() { runManualSetForm(); }

}  // namespace velquor
