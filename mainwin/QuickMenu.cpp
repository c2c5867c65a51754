#include "mainwin/QuickMenu.h"

#include <QAction>
#include <QFrame>
#include <QMdiArea>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

#include "core/shared/SettingsStore.h"
#include "mainwin/BarPopupMenu.h"
#include "mainwin/DeviceInfo.h"
#include "mainwin/HelpCommands.h"
#include "mainwin/MainForm.h"
#include "mainwin/ProcessingCommands.h"

namespace velquor {

namespace {

// The quick menu's image list, by image index (13 is not used by any item).
constexpr QStyle::StandardPixmap PopupMenuImages[] = {
    QStyle::SP_MediaPlay,           QStyle::SP_BrowserReload,       QStyle::SP_FileIcon,
    QStyle::SP_FileIcon,            QStyle::SP_FileIcon,            QStyle::SP_DialogOpenButton,
    QStyle::SP_DialogSaveButton,    QStyle::SP_FileDialogDetailedView, QStyle::SP_MediaVolume,
    QStyle::SP_MessageBoxInformation, QStyle::SP_TitleBarShadeButton, QStyle::SP_MediaSeekBackward,
    QStyle::SP_MediaPlay,           QStyle::SP_CustomBase,          QStyle::SP_FileDialogContentsView,
};
constexpr int NoImage = -1;

}  // namespace

QuickMenu::QuickMenu(TMainForm& form, HelpCommands& help) : QObject(&form), form_(form) {
    setObjectName("QuickMenu");
    build(help);
    form_.MdiArea->viewport()->installEventFilter(this);
    form_.Panel1->installEventFilter(this);
    form_.Panel1->setToolTip("Right Click for quick menu");
    QAction* options = form_.Action("OpenInfoWindowonstart1");
    connect(options, &QAction::triggered, this, [this](bool on) { OpenInfoWindowToggled(on); });
    // The small device button on the control bar's title strip.
    auto* device = new QToolButton(form_.Panel6);
    device->setObjectName("Button2");
    device->setText("i");
    device->setToolTip("Input/Output device info");
    device->setGeometry(76, 1, 16, 16);
    connect(device, &QToolButton::clicked, this, [this] { form_.ShowStatusBar(DeviceInfoText()); });
}

void QuickMenu::build(HelpCommands& help) {
    auto* menu = new TBarPopupMenu(&form_);
    BarPopupMenu1 = menu;
    menu->setObjectName("BarPopupMenu1");
    menu->SetBarWidth(20);
    menu->GradientStart = 0;         // black
    menu->GradientEnd = 0xA00000;    // dark blue
    menu->BitmapHorz = BitmapHorzAlignment::bhaCenter;
    menu->BitmapVert = BitmapVertAlignment::bvaBottom;
    menu->BitmapOffset = QPoint(0, -3);
    menu->Bitmap = form_.windowIcon().pixmap(16, 16);
    menu->VerticalFont = QFont("Arial");
    menu->VerticalFont.setPixelSize(15);
    menu->VerticalFont.setBold(true);
    menu->VerticalFont.setItalic(true);
    menu->VerticalText = "Velquor";

    TMainForm* f = &form_;
    const auto item = [menu](QMenu* m, const char* name, const char* caption, int image, auto handler) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        if (image != NoImage) a->setIcon(menu->style()->standardIcon(PopupMenuImages[image]));
        QObject::connect(a, &QAction::triggered, m, handler);
        return a;
    };
    item(menu, "mnuStartSync", "Start/Stop Sync Rec-Play", 0, [f] { f->SampAndMLS(); });
    QAction* onStart = item(menu, "OpenInfoWindowwhenstarting1", "Open Info Window on start", NoImage,
                            [this](bool on) { OpenInfoWindowToggled(on); });
    onStart->setCheckable(true);
    QMenu* other = menu->addMenu("Other commands");
    other->menuAction()->setObjectName("Othercommands1");
    item(other, "mnuRec", "Start/Stop Rec only", 11, [f] { f->SamplingONOFF(); });
    item(other, "mnuSIgnal", "Srart/Stop Signal only", 12, [f] { f->MLSONOFF(); });
    menu->addSeparator();
    item(menu, "Refresh2", "Refresh", 1, [f] { f->Refresh1Click(); });
    menu->addSeparator();
    item(menu, "ImpulseResponseWindow1", "Impulse Response Window", 2, [f] { f->CreateNewImp(); });
    item(menu, "ScopeWindow1", "Scope Window", 3, [f] { f->CreateNewTime(); });
    item(menu, "SpectraPluginsWindow1", "Spectrum/Plugin Window", 4, [f] { f->CreateNewMeas(); });
    menu->addSeparator();
    item(menu, "Openfile1", "Open file", 5, [f] { f->FileOpenItemClick(); });
    item(menu, "Savefile1", "Save file", 6, [f] { f->FileSaveItemClick(); });
    menu->addSeparator();
    item(menu, "Settings2", "Settings", 7, [f] { f->ClickSettings(); });
    item(menu, "QuickSettings2", "Quick Settings", 14, [f] { f->QuickSettings1Click(); });
    item(menu, "Mixer1", "Mixer", 8, [&help] { help.ShowInternalMixer1Click(); });
    item(menu, "InfoWindow1", "Info Window", 9, [f] { f->SpeedButton12Click(); });
    item(menu, "ControlBar1", "Control Bar", 10, [f] { f->ShowControlbar1Click(); });
    menu->addSeparator();
    QMenu* processing = menu->addMenu("Processing");
    processing->menuAction()->setObjectName("Processing2");
    AddProcessingItems(form_, processing, true);
    // The quick item shows the stored option whenever the menu opens.
    connect(menu, &QMenu::aboutToShow, this,
            [this, onStart] { onStart->setChecked(Settings().ReadBool("General", "OpenInfoWin", false)); });
}

void QuickMenu::OpenInfoWindowToggled(bool checked) {
    for (const char* name : {"OpenInfoWindowonstart1", "OpenInfoWindowwhenstarting1"})
        if (QAction* a = form_.findChild<QAction*>(name)) a->setChecked(checked);
    Settings().WriteBool("General", "OpenInfoWin", checked);
}

bool QuickMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::RightButton) return QObject::eventFilter(watched, event);
    if (watched == form_.Panel1) {
        // The bar's press position plus the bar's own left and top, in the main window.
        const QPoint inMain = press->position().toPoint() + form_.Panel1->pos();
        BarPopupMenu1->Popup(form_.mapToGlobal(inMain));
    } else {
        BarPopupMenu1->Popup(ClientAreaPopupPoint(press->globalPosition().toPoint()));
    }
    return true;
}

}  // namespace velquor
