// TMainForm: controls, menus, tool bar and control bar.

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/windows/TransportIndicators.h"
#include "core/shared/AveragingCombo.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainStartup.h"
#include "mainwin/ProcessingCommands.h"

namespace velquor {

namespace {

// The text decides the button's look: with one, the icon argument is ignored and the button is 28
// pixels wide; without one, the style's standard icon is shown at 21. "REC" thus gives 28 by 20,
// and "Open", which passes only a hint and an icon, 21 by 20. The bar is the parent and deletes
// the button.
QToolButton* speedButton(QToolBar* bar, const char* name, const char* hint, QStyle::StandardPixmap icon,
                         const char* text = nullptr) {
    auto* b = new QToolButton(bar);
    // The object name is how code without the field can find the button through findChild.
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    if (text) b->setText(text);
    else b->setIcon(bar->style()->standardIcon(icon));
    b->setFixedSize(text ? 28 : 21, 20);  // a text stands where a glyph would: it needs the width
    // Each button is appended at the end of the bar, so the order of the calls in buildToolBar is
    // the order from left to right.
    bar->addWidget(b);
    return b;
}

// Makes a thin bar without text that shows a value between 0 and max. Values given later must
// already be on that scale, since QProgressBar ignores a value outside its range.
QProgressBar* gauge(QWidget* parent, const char* name, int max) {
    auto* g = new QProgressBar(parent);
    g->setObjectName(name);
    g->setRange(0, max);
    // A new QProgressBar has no value yet and counts as reset; setting 0 makes it an empty bar
    // with a defined reading.
    g->setValue(0);
    g->setTextVisible(false);
    g->setFixedHeight(12);
    return g;
}

// For fixed headings only: the label gets no object name and no field, so nothing can look it up
// by name later. Its parent deletes it.
QLabel* caption(QWidget* parent, const char* text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet("font-weight: bold;");
    return l;
}

}  // namespace

// Hint and handler may both be null: the item then has no status text, or does nothing of its own
// when chosen. The menu owns the action. The name is the key that Action() searches for, so
// renaming an item here breaks its lookups elsewhere without a compile error.
QAction* TMainForm::addAction(QMenu* menu, const char* name, const char* text, const char* hint,
                              void (TMainForm::*handler)()) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(name);
    if (hint) a->setStatusTip(hint);
    // The lambda drops the checked flag that triggered carries, as the handlers take no argument.
    // With this form as the context object, the connection ends when the form is destroyed.
    if (handler) connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
}

// Searches the form's whole tree of children at each call, which reaches the actions because they
// belong to menus under the menu bar. An unknown name gives null, and FormPaint uses the result
// unchecked, so the names it asks for must exist in buildMenus.
QAction* TMainForm::Action(const char* name) const { return findChild<QAction*>(name); }

// Items appear in the order of the calls. Object names must stay unique over all the menus,
// because a search by name returns just one match.
void TMainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    FileMenu = bar->addMenu("&File");
    FileMenu->menuAction()->setStatusTip("File related commands");
    addAction(FileMenu, "FileOpenItem", "&Open", "Open an existing file", &TMainForm::FileOpenItemClick);
    addAction(FileMenu, "FileCloseItem", "&Close", "Close current file", &TMainForm::FileCloseItemClick);
    addAction(FileMenu, "FileSaveItem", "&Save", "Save current file", &TMainForm::FileSaveItemClick);
    addAction(FileMenu, "SaveGeneratedSignal1", "Save current generated signal", nullptr,
              &TMainForm::SaveGeneratedSignal1Click);
    FileMenu->addSeparator();
    addAction(FileMenu, "NewScopeWindow1", "New Scope Window", nullptr, nullptr);  // no command
    addAction(FileMenu, "NewImpulseResponseWindow1", "New Impulse Response Window", nullptr, &TMainForm::CreateNewImp);
    addAction(FileMenu, "NewMeasurementWindowSelection1", "New Measurement Window Selection", nullptr,
              &TMainForm::CreateNewMeas);
    FileMenu->addSeparator();
    addAction(FileMenu, "PluginsInfo1", "Plugins Info", nullptr, &TMainForm::PluginsInfo1Click);
    addAction(FileMenu, "VelquorTweak1", "Velquor Tweak", nullptr, &TMainForm::VelquorTweak1Click);
    FileMenu->addSeparator();
    addAction(FileMenu, "FileExitItem", "E&xit", "Exit the application", &TMainForm::FileExitItemClick);
    FileMenu->addSeparator();
    // Qt flips the tick on a click, as no handler is given here. FormPaint sets it from the stored
    // option, which counts as true when it is missing.
    QAction* mru = addAction(FileMenu, "MRUFilesShowOpenDialog1", "MRU Files - Show Open Dialog", nullptr, nullptr);
    mru->setCheckable(true);

    OptionsMenu = bar->addMenu("Options");
    addAction(OptionsMenu, "Settings1", "Settings", nullptr, &TMainForm::ClickSettings);
    addAction(OptionsMenu, "GeometrySetup1", "Geometry Setup", nullptr, &TMainForm::Setup);
    addAction(OptionsMenu, "QuickSettings1", "Quick Settings", nullptr, &TMainForm::QuickSettings1Click);
    addAction(OptionsMenu, "ShowMixerApplication1", "Show Mixer Application", nullptr, nullptr);
    addAction(OptionsMenu, "ShowInfoWindows1", "Show Info Window", nullptr, &TMainForm::ShowInfoWindows1Click);
    addAction(OptionsMenu, "ShowControlbar1", "Show Control Bar", nullptr, &TMainForm::ShowControlbar1Click);
    // Its tick comes from the stored OpenInfoWin option in FormPaint and is off when the option is
    // missing.
    QAction* onStart = addAction(OptionsMenu, "OpenInfoWindowonstart1", "Open Info Window on start", nullptr, nullptr);
    onStart->setCheckable(true);

    MeasureMenu = bar->addMenu("Measure");
    addAction(MeasureMenu, "StartStopRecording1", "Start/Stop Recording", nullptr, &TMainForm::SamplingONOFF);
    addAction(MeasureMenu, "StartStopPlayStimulus1", "Start/Stop Play Stimulus", nullptr, &TMainForm::MLSONOFF);
    addAction(MeasureMenu, "StartStopSYNCRecPlay1", "Start/Stop SYNC Rec/Play", nullptr, &TMainForm::SampAndMLS);
    MeasureMenu->addSeparator();
    addAction(MeasureMenu, "RESET1", "RESET Audio Device", nullptr, &TMainForm::RESET1Click);

    ProcessingMenu = bar->addMenu("Processing");
    addAction(ProcessingMenu, "FileOperations1", "File Operations", nullptr, &TMainForm::FileOperations1Click);
    ProcessingMenu->addSeparator();
    AddProcessingItems(*this, ProcessingMenu, false);

    WindowMenu = bar->addMenu("&Window");
    WindowMenu->menuAction()->setStatusTip("Window related commands such as Tile and Cascade");
    addAction(WindowMenu, "WindowCascadeItem", "&Cascade", "Arrange windows to overlap",
              &TMainForm::WindowCascadeItemClick);
    addAction(WindowMenu, "WindowTileItem", "&Tile", "Arrange windows without overlap", &TMainForm::WindowTileItemClick);
    addAction(WindowMenu, "WindowArrangeItem", "&Arrange Icons", "Arrange window icons at bottom of main window",
              &TMainForm::WindowArrangeItemClick);
    addAction(WindowMenu, "WindowMinimizeItem", "&Minimize All", "Minimize all windows",
              &TMainForm::WindowMinimizeItemClick);
    addAction(WindowMenu, "Refresh1", "Refresh", nullptr, &TMainForm::Refresh1Click);
    WindowMenu->addSeparator();

    HelpMenu = bar->addMenu("&Help");
    HelpMenu->menuAction()->setStatusTip("Help topics");
}

// Must run before buildControlBar, which moves two of the buttons made here onto the bar, and
// before placeControlBar, which reads this tool bar's height.
void TMainForm::buildToolBar() {
    SpeedBar1 = addToolBar("SpeedBar1");
    SpeedBar1->setObjectName("SpeedBar1");
    SpeedBar1->setMovable(false);
    OpenBtn = speedButton(SpeedBar1, "OpenBtn", "Open", QStyle::SP_DialogOpenButton);
    SaveBtn = speedButton(SpeedBar1, "SaveBtn", "Save", QStyle::SP_DialogSaveButton);
    // The icon argument merely fills the parameter, because a text is given: the button shows "T"
    // in the wider size.
    SpeedButton1 = speedButton(SpeedBar1, "SpeedButton1", "New Time Window", QStyle::SP_FileIcon, "T");
    SpeedButton8 = speedButton(SpeedBar1, "SpeedButton8", "New Impulse Response Window", QStyle::SP_FileIcon, "IR");
    SpeedButton9 = speedButton(SpeedBar1, "SpeedButton9", "New Measurement Window", QStyle::SP_FileIcon, "F");
    SpeedBar1->addSeparator();
    SpeedButton2 = speedButton(SpeedBar1, "SpeedButton2", "Settings", QStyle::SP_FileDialogDetailedView);
    SpeedButton10 = speedButton(SpeedBar1, "SpeedButton10", "Measurement Setup", QStyle::SP_FileDialogInfoView);
    SpeedButton20 = speedButton(SpeedBar1, "SpeedButton20", "Audio Device Mixer", QStyle::SP_MediaVolume);
    SpeedButton21 = speedButton(SpeedBar1, "SpeedButton21", "Sampling Info", QStyle::SP_MessageBoxInformation);
    SpeedButton22 = speedButton(SpeedBar1, "SpeedButton22", "Show/Hide Control Bar", QStyle::SP_TitleBarShadeButton);
    SpeedBar1->addSeparator();
    SpeedButton3 = speedButton(SpeedBar1, "SpeedButton3", "Start/Stop Record", QStyle::SP_MediaSeekBackward, "REC");
    SpeedButton6 = speedButton(SpeedBar1, "SpeedButton6", "Start/Stop MLS", QStyle::SP_MediaPlay, "PLY");
    SpeedButton7 = speedButton(SpeedBar1, "SpeedButton7", "Syncro Start/Stop MLS and Sampling", QStyle::SP_MediaPlay,
                               "SYN");
    SpeedBar1->addSeparator();
    // The starting text is replaced by AverageModeText() in FormPaint and again after the Settings
    // dialog.
    Label15 = new QLabel("Av.", SpeedBar1);
    Label15->setObjectName("Label15");
    SpeedBar1->addWidget(Label15);
    // The dashes stand until FormPaint writes AveragesDoneText(). The minimum width keeps the
    // combo beside it from shifting while the text is short.
    Label17 = new QLabel("----", SpeedBar1);
    Label17->setObjectName("Label17");
    Label17->setMinimumWidth(48);
    SpeedBar1->addWidget(Label17);
    ComboBox1 = new QComboBox(SpeedBar1);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(false);  // typed text would give a count of 0, which no list offers
    ComboBox1->setMaxVisibleItems(32);
    // An entry's position carries its meaning: ComboBox2Change turns the index, not the text, into
    // a number of blocks. The order of these texts must therefore agree with BlocksOfComboIndex
    // and ComboIndexOfBlocks.
    for (const std::string& t : AveragingComboTexts()) ComboBox1->addItem(QString::fromStdString(t));
    SpeedBar1->addWidget(ComboBox1);
    SpeedBar1->addSeparator();
    SpeedButton28 = speedButton(SpeedBar1, "SpeedButton28", "Cascade Windows", QStyle::SP_TitleBarNormalButton);
    SpeedButton29 = speedButton(SpeedBar1, "SpeedButton29", "Tile Windows", QStyle::SP_FileDialogListView);
    SpeedButton30 = speedButton(SpeedBar1, "SpeedButton30", "Minimize Windows", QStyle::SP_TitleBarMinButton);
    SpeedButton31 = speedButton(SpeedBar1, "SpeedButton31", "Refresh Windows", QStyle::SP_BrowserReload);
    SpeedBar1->addSeparator();
    SpeedButton26 = speedButton(SpeedBar1, "SpeedButton26", "Help", QStyle::SP_DialogHelpButton);
    // Its hint is the maker's address, set by the help commands that know it.
    SpeedButton12 = speedButton(SpeedBar1, "SpeedButton12", "", QStyle::SP_DirHomeIcon);
    ExitBtn = speedButton(SpeedBar1, "ExitBtn", "Exit", QStyle::SP_DialogCloseButton);
    QuickSettButton = new QToolButton(this);  // lives on the control bar, made here with the other buttons
    QuickSettButton->setObjectName("QuickSettButton");
    QuickSettButton->setText("Quick Sett.");
    QuickSettButton->setToolTip("Quick Settings (use when plugins opened)");
    // Like the Quick Settings button, it starts as a child of the form and is moved into Panel1 by
    // buildControlBar.
    RTAbutton = new QToolButton(this);
    RTAbutton->setObjectName("RTAbutton");
    RTAbutton->setText("RTA");

    // The buttons call the same handlers as the matching menu items, so a change in a handler
    // affects both ways in. Open, for one, is reached from OpenBtn and from FileOpenItem.
    connect(OpenBtn, &QToolButton::clicked, this, &TMainForm::FileOpenItemClick);
    connect(SaveBtn, &QToolButton::clicked, this, &TMainForm::FileSaveItemClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TMainForm::CreateNewTime);
    connect(SpeedButton8, &QToolButton::clicked, this, &TMainForm::CreateNewImp);
    connect(SpeedButton9, &QToolButton::clicked, this, &TMainForm::CreateNewMeas);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMainForm::ClickSettings);
    connect(SpeedButton10, &QToolButton::clicked, this, &TMainForm::Setup);
    // The handler's number differs from the button's: SpeedButton12Click is what SpeedButton21
    // runs.
    connect(SpeedButton21, &QToolButton::clicked, this, &TMainForm::SpeedButton12Click);
    connect(SpeedButton22, &QToolButton::clicked, this, &TMainForm::ShowControlbar1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TMainForm::SamplingONOFF);
    connect(SpeedButton6, &QToolButton::clicked, this, &TMainForm::MLSONOFF);
    connect(SpeedButton7, &QToolButton::clicked, this, &TMainForm::SampAndMLS);
    // The activated signal comes only from a choice by the user. The setCurrentIndex calls in
    // FormCreate, FormPaint and ClickSettings do not raise it, so they store nothing. With
    // currentIndexChanged, the -1 that FormPaint sets in asynchronous mode would be turned into a
    // block count and written to the settings.
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox2Change(); });
    connect(SpeedButton28, &QToolButton::clicked, this, &TMainForm::WindowCascadeItemClick);
    connect(SpeedButton29, &QToolButton::clicked, this, &TMainForm::WindowTileItemClick);
    connect(SpeedButton30, &QToolButton::clicked, this, &TMainForm::WindowMinimizeItemClick);
    connect(SpeedButton31, &QToolButton::clicked, this, &TMainForm::Refresh1Click);
    connect(ExitBtn, &QToolButton::clicked, this, &TMainForm::FileExitItemClick);
    connect(QuickSettButton, &QToolButton::clicked, this, &TMainForm::QuickSettings1Click);
    connect(RTAbutton, &QToolButton::clicked, this, &TMainForm::RTAbuttonClick);
}

// The bar is a plain child of the form, outside the main window's own layout, so placeControlBar
// has to position it by hand. Its contents do have a layout: a single column, filled from top to
// bottom in the order of the addWidget calls. buildToolBar must have run, as two of its buttons
// move in here.
void TMainForm::buildControlBar() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    Panel1->setToolTip("Right Click for quick menu");
    // The width of 118 lasts, because placeControlBar keeps it. The height of 336 is only a start
    // and is replaced at the first placement.
    Panel1->resize(118, 336);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);

    Panel6 = new QFrame(Panel1);
    Panel6->setObjectName("Panel6");
    Panel6->setAutoFillBackground(true);
    Panel6->setStyleSheet("background-color: navy;");
    Panel6->setFixedHeight(18);
    Label12 = new QLabel("Control", Panel6);
    Label12->setObjectName("Label12");
    Label12->setStyleSheet("color: white; font-weight: bold;");
    // The title strip has no layout, so its places are fixed: the label ends before x = 74 and the
    // close button runs from 94 to 109. They depend on the bar's width of 118 and need changing
    // with it.
    Label12->setGeometry(4, 1, 70, 16);
    SpeedButton11 = new QToolButton(Panel6);
    SpeedButton11->setObjectName("SpeedButton11");
    SpeedButton11->setText("X");
    SpeedButton11->setGeometry(94, 1, 16, 16);
    connect(SpeedButton11, &QToolButton::clicked, this, &TMainForm::SpeedButton11Click);
    // Strip and label are both watched, so that the form's event filter sees events on either of
    // them before the widget does.
    Panel6->installEventFilter(this);
    Label12->installEventFilter(this);
    column->addWidget(Panel6);
    SpeedButton4 = new QToolButton(Panel1);
    SpeedButton4->setObjectName("SpeedButton4");
    SpeedButton4->setText("About");
    column->addWidget(SpeedButton4);

    Indicators = new TransportIndicators(Panel1);
    Indicators->setObjectName("TransportIndicators");
    // The indicator's parts are set into the column one at a time below, between captions and
    // gauges; the Indicators widget itself is never added to the layout.
    Indicators->LendPartsTo(Panel1);
    column->addWidget(caption(Panel1, "Sampling Settings:"));
    for (QLabel* format : {Indicators->rateLabel(), Indicators->bitsLabel(), Indicators->channelsLabel()})
        column->addWidget(format);
    column->addWidget(caption(Panel1, "Input Buffer Status"));
    // The scale has 1000 steps, so a half-full gauge is the value 500, not 50; Gauge4 below counts
    // to 100.
    Gauge1 = gauge(Panel1, "Gauge1", 1000);
    column->addWidget(Gauge1);
    Label9 = new QLabel("Sampled 0K", Panel1);
    Label9->setObjectName("Label9");
    column->addWidget(Label9);
    column->addWidget(Indicators->lengthLabel());
    auto* status = new QHBoxLayout;
    status->addWidget(caption(Panel1, "Status "));
    // The stretch of 1 gives the status text all the width that the caption leaves over.
    status->addWidget(Indicators->statusLabel(), 1);
    column->addLayout(status);
    auto* engine = new QHBoxLayout;
    auto* engineCaption = new QVBoxLayout;
    engineCaption->setSpacing(0);
    // The caption is split over two labels, one above the other, which leaves more of the narrow
    // row to the three parts beside it.
    engineCaption->addWidget(caption(Panel1, "Sampling "));
    engineCaption->addWidget(caption(Panel1, "Engine"));
    engine->addLayout(engineCaption);
    for (QLabel* part : {Indicators->animationLabel(), Indicators->playPanel(), Indicators->recordPanel()})
        engine->addWidget(part);
    column->addLayout(engine);
    Gauge4 = gauge(Panel1, "Gauge4", 100);
    column->addWidget(Gauge4);
    // setParent hides a visible widget, but this one has not been shown yet, so no show() is
    // needed: it appears together with Panel1.
    QuickSettButton->setParent(Panel1);
    column->addWidget(QuickSettButton);
    RTAbutton->setParent(Panel1);
    column->addWidget(RTAbutton);
    StaticText2 = new QLabel(Panel1);
    StaticText2->setObjectName("StaticText2");
    StaticText2->setAutoFillBackground(true);
    // A long text wraps and grows downward instead of asking for more width than the narrow bar
    // has.
    StaticText2->setWordWrap(true);
    column->addWidget(StaticText2);
    column->addWidget(caption(Panel1, "Peak Input Level:"));
    // Both channels use the same range, so the lengths of the two gauges can be compared directly.
    Gauge2 = gauge(Panel1, "Gauge2", 32760);
    Gauge2->setToolTip("Left Channel");
    column->addWidget(Gauge2);
    Gauge3 = gauge(Panel1, "Gauge3", 32760);
    Gauge3->setToolTip("Right Channel");
    column->addWidget(Gauge3);
    // The stretch takes up the spare height, so the rows stay together at the top when
    // placeControlBar makes the bar taller.
    column->addStretch(1);
}

// Has to run after each change of the form's size, since no layout moves the bar. FormResize and
// FormPaint both call it. Without a bar it does nothing.
void TMainForm::placeControlBar() {
    if (!Panel1) return;
    // Client coordinates: below the menu bar and the tool bar, at the right edge.
    const int top = menuBar()->height() + SpeedBar1->height();
    // Take a form 1000 wide and 700 high, with a menu bar of 22, a tool bar of 28 and a status bar
    // of 20. The client height is 658, and the bar gets x = 1000 - 118 - 10 = 872, top = 50 and
    // height 658 - 28 - 30 = 600. It ends at 650, 30 above the status bar. In a very low window
    // the height stops at 120.
    const int clientHeight = height() - menuBar()->height() - statusBar()->height();
    Panel1->move(width() - Panel1->width() - 10, top);
    Panel1->resize(Panel1->width(), std::max(120, clientHeight - SpeedBar1->height() - 30));
    // The MDI area is a sibling that fills the same space; raising the bar keeps it in front of
    // the graph windows.
    Panel1->raise();
}

// The texts are asked for anew at each call and nothing is cached, so it must be called again
// after the format changes, as ClickSettings does. It needs the Indicators made by
// buildControlBar.
void TMainForm::showFormatLabels() {
    Indicators->ShowFormat(RateLabelText(), BitsLabelText(), ChannelsLabelText());
    Indicators->ShowLength(LengthLabelText());
}

}  // namespace velquor
