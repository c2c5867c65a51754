// Child windows, the File and Window menus, the plug-in branches of New
// Measurement, the control bar and the Exit command.

#include <unistd.h>

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>

#include "core/engine/MeasurementState.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/windows/TransportIndicators.h"
#include "mainwin/MainValues.h"
#include "mainwin/PluginHostServices.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/wave/WaveApi.h"
#include "tests/mainwin/MainWindowFixture.h"
#include "tests/mainwin/TestChild.h"

namespace velquor::test {

namespace {

// A plug-in host that opens and closes by the table's open count.
class FakePluginHost : public PluginHostServices {
public:
    void ScanPlugins() override {}
    void MapSharedMemory() override {}
    void UnmapSharedMemory() override {}
    // The call is recorded before the outcome is decided, so a refused open shows in the list too.
    // A refusal leaves OpenCount as it was.
    bool OpenPlugin(const std::string& fileName) override {
        calls.push_back("open " + fileName);
        if (!openSucceeds) return false;
        // The program passes a file name here but a slot number to ClosePlugin, so the slot is
        // searched for. The count is set to 1, not raised, in every entry with that name.
        for (PlugInfo& p : PluginTable)
            if (p.FileName == fileName) p.OpenCount = 1;
        return true;
    }
    // The slot indexes PluginTable directly and must be within its bounds.
    void ClosePlugin(int slot) override {
        calls.push_back("close " + std::to_string(slot));
        PluginTable[slot].OpenCount = 0;
    }
    void ShowPluginsInfo() override {}
    void PluginCloseRequest(int) override {}
    std::vector<std::string> calls;
    bool openSucceeds = true;
};

// Each test drives the real main window through a fake plug-in host, test child windows and a
// scripted measurement choice. The host and the dialogs refer to members of the fixture, so they
// are valid only while it lives.
class ChildWindowsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetPluginServices(&host_);
        startProgram();
        main_->SetChildWindowFactory(MakeTestChild);
        MainFormDialogs dialogs;
        // Stands in for the choice dialog. It reads nextKind_ when it is called, so newMeasurement
        // can script a different choice each time. This is the only dialog supplied, which the
        // test of the menu items relies on.
        dialogs.ChoiceMeasType = [this] { SelectedMeasurementKind = nextKind_; };
        main_->SetDialogs(std::move(dialogs));
    }
    // The host stays registered while the base class tears down, and is then withdrawn because
    // host_ dies with the fixture. PluginTable is global, so its entries are reset or they would
    // reach the next test.
    void TearDown() override {
        MainWindowTest::TearDown();
        SetPluginServices(nullptr);
        for (PlugInfo& p : PluginTable) p = PlugInfo{};
    }
    // The close box of the window system: a spontaneous close, unlike the program's own close().
    bool frameClose() {
        QCloseEvent event;
        QSpontaneKeyEvent::setSpontaneous(&event);
        // notify() is called directly because sendEvent() clears the spontaneous flag, and the
        // close would then look like the program's own.
        QApplication::instance()->notify(main_, &event);
        // A close event starts out accepted, so false means that a handler refused it.
        return event.isAccepted();
    }
    std::vector<std::string> windowMenuEntries() const {
        std::vector<std::string> entries;
        // Entries of children carry the property childEntry. An action without it yields an
        // invalid QVariant, which reads as false, so the menu's fixed commands drop out.
        for (QAction* a : main_->WindowMenu->actions())
            if (a->property("childEntry").toBool()) entries.push_back(a->text().toStdString());
        return entries;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> c;
        // subWindowList() returns creation order by default, not stacking order. The expected
        // lists in the tests depend on that.
        for (QMdiSubWindow* w : main_->MdiArea->subWindowList()) c.push_back(w->windowTitle().toStdString());
        return c;
    }
    // Makes one pass through New Measurement with the given kind as the user's choice, -1 standing
    // for a cancelled one. Events are processed so that posted work is done before the caller
    // checks.
    void newMeasurement(int kind) {
        nextKind_ = kind;
        main_->CreateNewMeas();
        QApplication::processEvents();
    }
    FakePluginHost host_;
    int nextKind_ = -1;
};

}  // namespace

TEST_F(ChildWindowsTest, CaptionsNumberEveryNewWindowAndACancelledChoiceUsesANumber) {
    QTest::mouseClick(main_->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(main_->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(main_->SpeedButton8, Qt::LeftButton);
    newMeasurement(-1);  // cancelled
    newMeasurement(4);
    newMeasurement(2);
    // The three buttons take numbers 1 to 3, the cancelled choice uses up 4 without a window, and
    // the kinds 4 and 2 get 5 and 6.
    EXPECT_EQ(captions(), (std::vector<std::string>{"Scope 1", "Scope 2", "Impulse Response 3",
                                                    "Selection A in Impulse Response Window 5",
                                                    "Selection in Time Window 6"}));
    // The counts per kind follow the windows that exist: 2 + 1 + 2 = 5, although the numbering has
    // reached 6.
    EXPECT_EQ(ScopeWindowCount, 2);
    EXPECT_EQ(IrWindowCount, 1);
    EXPECT_EQ(SpecWindowCount, 2);
    EXPECT_EQ(main_->CreateChildWindow("none", -1), nullptr);
}

TEST_F(ChildWindowsTest, ChoosingAKindCascadesAroundAMaximisedChild) {
    main_->CreateNewImp();
    main_->MdiArea->subWindowList().front()->showMaximized();
    newMeasurement(6);
    // The size is asserted first, since the loop below would also pass on an empty list.
    ASSERT_EQ(main_->MdiArea->subWindowList().size(), 2);
    for (QMdiSubWindow* w : main_->MdiArea->subWindowList()) EXPECT_FALSE(w->isMaximized());
}

TEST_F(ChildWindowsTest, PluginBranchesOfNewMeasurement) {
    // The kind chosen in New Measurement is also the slot in the table, so 131 here must match the
    // argument of newMeasurement.
    PlugInfo& time = PluginTable[131];
    time.Name = "Waterfall";
    time.FileName = "Tessaly.so";
    time.DataType = "Time";
    time.OpenType = "OnRequest";
    newMeasurement(131);
    newMeasurement(131);  // the second choice closes it
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"open Tessaly.so", "close 131"}));
    EXPECT_TRUE(captions().empty());

    PlugInfo& freq = PluginTable[40];
    freq.Name = "Analyser";
    freq.FileName = "Analyser.so";
    freq.DataType = "Frequency";
    freq.OpenType = "OnRequest";
    newMeasurement(40);
    ASSERT_EQ(captions().size(), 1u);
    // The number is taken from WindowCounter after the window was made, so the check does not
    // depend on how many numbers the plug-in choices before it used.
    EXPECT_EQ(captions().front(), "Analyser " + std::to_string(WindowCounter));
    newMeasurement(40);  // one instance only
    EXPECT_EQ(captions().size(), 1u);

    // A window whose plug-in does not open goes at once.
    host_.calls.clear();
    // The count is put back to 0 so that the next choice has to open the plug-in again. The
    // expected list below holds the open alone, so closing the old window must not add "close 40".
    freq.OpenCount = 0;
    host_.openSucceeds = false;
    main_->MdiArea->closeAllSubWindows();
    newMeasurement(40);
    QApplication::processEvents();
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"open Analyser.so"}));
    EXPECT_TRUE(captions().empty());
}

TEST_F(ChildWindowsTest, MenuItemsFollowTheChildWindowsAndTheFormsAtHand) {
    const char* childItems[] = {"FileCloseItem", "WindowCascadeItem", "WindowTileItem", "WindowArrangeItem",
                                "WindowMinimizeItem"};
    for (const char* name : childItems) EXPECT_FALSE(main_->Action(name)->isEnabled()) << name;
    main_->CreateNewTime();
    for (const char* name : childItems) EXPECT_TRUE(main_->Action(name)->isEnabled()) << name;
    main_->FileCloseItemClick();
    QApplication::processEvents();
    for (const char* name : childItems) EXPECT_FALSE(main_->Action(name)->isEnabled()) << name;

    // Forms that are not part of the program: their commands are off.
    EXPECT_FALSE(main_->SpeedButton2->isEnabled());  // Settings
    EXPECT_FALSE(main_->Action("Settings1")->isEnabled());
    EXPECT_FALSE(main_->OpenBtn->isEnabled());
    EXPECT_TRUE(main_->SpeedButton9->isEnabled());  // the test's measurement-type choice
    // A cycle's lock and its release keep them off.
    main_->EnableMeasureControls(false);
    main_->EnableMeasureControls(true);
    // The release must not simply switch everything on: a command without its form stays off,
    // while Exit comes back.
    EXPECT_FALSE(main_->SpeedButton2->isEnabled());
    EXPECT_TRUE(main_->ExitBtn->isEnabled());
}

TEST_F(ChildWindowsTest, TileStacksFullWidthChildrenAndTheFrameKeepsItsMinimumSize) {
    main_->CreateNewTime();
    main_->CreateNewImp();
    main_->WindowTileItemClick();
    const QList<QMdiSubWindow*> list = main_->MdiArea->subWindowList();
    // Child geometry is relative to the viewport of the area, so its width is the full width a
    // tiled child can have.
    const int width = main_->MdiArea->viewport()->width();
    EXPECT_EQ(list[0]->geometry().width(), width);
    EXPECT_EQ(list[1]->geometry().width(), width);
    EXPECT_EQ(list[0]->geometry().top(), 0);
    // With the first child at top 0, its height is exactly where the second must begin, without
    // gap or overlap.
    EXPECT_EQ(list[1]->geometry().top(), list[0]->geometry().height());
    EXPECT_EQ(main_->minimumSize(), QSize(646, 460));
    main_->WindowMinimizeItemClick();
    for (QMdiSubWindow* w : main_->MdiArea->subWindowList()) EXPECT_TRUE(w->isMinimized());
}

TEST_F(ChildWindowsTest, TheControlBarCannotBeDraggedWhileBusyAndXHidesIt) {
    EXPECT_TRUE(main_->BeginControlBarDrag());
    // SamplingONOFF is a toggle: this call starts recording and the next one stops it, so the bar
    // is hidden below in the idle state.
    main_->SamplingONOFF();
    EXPECT_FALSE(main_->BeginControlBarDrag());
    main_->SamplingONOFF();
    main_->SpeedButton11Click();
    EXPECT_FALSE(main_->Panel1->isVisible());
    main_->ShowControlbar1Click();
    EXPECT_TRUE(main_->Panel1->isVisible());
}

// The bar's groups from top to bottom, each part under its caption.
TEST_F(ChildWindowsTest, TheControlBarShowsEachGroupUnderItsCaption) {
    // The layout must have settled before any position is read.
    QApplication::processEvents();
    // Captions are matched by their exact text, so the trailing blank in "Status " and "Sampling "
    // counts. A missing one is reported and gives -1, which lets the remaining comparisons run.
    const auto captionTop = [this](const char* text) {
        for (QLabel* l : main_->Panel1->findChildren<QLabel*>())
            if (l->text() == text && l->isVisible()) return l->mapTo(main_->Panel1, QPoint(0, 0)).y();
        ADD_FAILURE() << "no caption \"" << text << "\"";
        return -1;
    };
    // Parts may lie in nested containers, so each position is mapped to Panel1 to make them
    // comparable.
    const auto top = [this](QWidget* w) {
        EXPECT_TRUE(w->isVisible());
        return w->mapTo(main_->Panel1, QPoint(0, 0)).y();
    };
    const TransportIndicators& parts = *main_->Indicators;
    const int order[] = {captionTop("Sampling Settings:"), top(parts.rateLabel()),     top(parts.bitsLabel()),
                         top(parts.channelsLabel()),       captionTop("Input Buffer Status"), top(main_->Gauge1),
                         top(main_->Label9),               top(parts.lengthLabel()),  captionTop("Status "),
                         captionTop("Sampling "),          captionTop("Engine"),      top(main_->Gauge4),
                         captionTop("Peak Input Level:")};
    // Each part is compared with the one before it, strictly: two parts at the same height fail.
    for (std::size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]) << "part " << i;
    EXPECT_EQ(top(parts.statusLabel()), captionTop("Status "));
    EXPECT_EQ(parts.statusLabel()->text(), "FREE");
    for (QWidget* w : {parts.animationLabel(), parts.playPanel(), parts.recordPanel()})
        EXPECT_GE(top(w) + w->height(), captionTop("Engine"));
    EXPECT_EQ(parts.playPanel()->text(), "P");
    EXPECT_EQ(parts.recordPanel()->text(), "R");
    // Every text fits inside the 118-pixel bar.
    const int inner = main_->Panel1->contentsRect().right();
    for (QLabel* l : main_->Panel1->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty()) continue;
        // The width of the text itself is measured, since a label squeezed by the layout would
        // seem to fit while its text is cut off.
        const int right = l->mapTo(main_->Panel1, QPoint(0, 0)).x() + l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_LE(right, inner) << l->text().toStdString();
    }
}

TEST_F(ChildWindowsTest, ExitAsksOnlyWithTheSplashAndTheClosedRunLeavesMinusOne) {
    // The file is opened anew at each call to see what the program has written since. The default
    // 0 tells a missing entry from both the process id and the -1 of a closed run.
    const auto mainHandle = [] { return IniFile(ConfigFolder() / "Velquor.ini").ReadInteger("Shared", "MainHandle", 0); };
    EXPECT_EQ(mainHandle(), static_cast<int>(getpid()));

    // A synchronous cycle refuses the frame's close.
    main_->SampAndMLS();
    EXPECT_FALSE(frameClose());
    EXPECT_TRUE(main_->isVisible());
    // The same command stops the cycle, so the exits below are tried without its lock.
    main_->SampAndMLS();

    DoSplash = true;
    testing_hooks::SetMessageAnswers({MsgResult::No});
    main_->FileExitItemClick();
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_EQ(messageTexts().front(), "Quit Velquor?");
    EXPECT_TRUE(main_->isVisible());

    // The earlier question is dropped, so the empty list below speaks for the second exit alone.
    testing_hooks::ClearShownMessages();
    DoSplash = false;
    main_->FileExitItemClick();
    EXPECT_TRUE(messageTexts().empty());
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(mainHandle(), -1);
    main_->FormPaint();  // no paint writes it again once closing began
    EXPECT_EQ(mainHandle(), -1);
}

// The lock of a synchronous cycle holds the frame only: Exit still ends the program, the cycle stopped.
TEST_F(ChildWindowsTest, ExitDuringASynchronousCycleClosesTheProgram) {
    main_->SampAndMLS();
    // Without this check the test could pass on a cycle that never started.
    ASSERT_TRUE(Recording && Playing && CycleRunning);
    DoSplash = true;
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    main_->FileExitItemClick();
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Quit Velquor?"}));
    EXPECT_FALSE(main_->isVisible());
    EXPECT_FALSE(Recording || Playing || CycleRunning);
    // Counts the wave handles still open, so a device left behind by the stopped cycle would show
    // here.
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    EXPECT_EQ(IniFile(ConfigFolder() / "Velquor.ini").ReadInteger("Shared", "MainHandle", 0), -1);
}

// The Window menu lists the open children by their current captions; an entry activates its window.
TEST_F(ChildWindowsTest, TheWindowMenuListsEveryChildByItsCurrentCaption) {
    main_->CreateNewTime();
    main_->CreateNewImp();
    QApplication::processEvents();
    EXPECT_EQ(windowMenuEntries(), (std::vector<std::string>{"Scope 1", "Impulse Response 2"}));
    const QList<QMdiSubWindow*> list = main_->MdiArea->subWindowList();
    // The title is set on the inner widget, as QMdiSubWindow takes over the title of the widget it
    // holds.
    list[0]->widget()->setWindowTitle("room (Loaded)");  // as a load names the window
    // No events are processed and the menu is not opened in between, so the entry must follow the
    // caption at once.
    EXPECT_EQ(windowMenuEntries(), (std::vector<std::string>{"room (Loaded)", "Impulse Response 2"}));
    for (QAction* a : main_->WindowMenu->actions())
        if (a->text() == "room (Loaded)") a->trigger();
    EXPECT_EQ(main_->MdiArea->activeSubWindow(), list[0]);
    list[1]->close();
    // processEvents() alone does not carry out deferred deletions outside an event loop, so they
    // are sent explicitly. list[1] must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(windowMenuEntries(), (std::vector<std::string>{"room (Loaded)"}));
}

}  // namespace velquor::test
