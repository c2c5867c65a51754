// The quick menu: how it opens, its shared option and its processing items.

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/BarPopupMenu.h"
#include "mainwin/QuickMenu.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {

TEST_F(MainWindowTest, BothOpenInfoWindowItemsFollowEitherClick) {
    startProgram();
    QAction* options = main_->Action("OpenInfoWindowonstart1");
    QAction* quick = main_->findChild<QAction*>("OpenInfoWindowwhenstarting1");
    ASSERT_NE(quick, nullptr);
    const bool before = options->isChecked();
    quick->trigger();
    EXPECT_EQ(options->isChecked(), !before);
    EXPECT_EQ(quick->isChecked(), !before);
    EXPECT_EQ(Settings().ReadBool("General", "OpenInfoWin", before), !before);
    options->trigger();
    EXPECT_EQ(quick->isChecked(), before);
    EXPECT_EQ(Settings().ReadBool("General", "OpenInfoWin", !before), before);
}

TEST_F(MainWindowTest, ARightPressOnTheClientAreaOpensTheQuickMenuOnlyThatButton) {
    startProgram();
    TBarPopupMenu* menu = main_->Quick->BarPopupMenu1;
    QWidget* area = main_->MdiArea->viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(menu->isVisible());
    QTest::mousePress(area, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos().y() - area->mapToGlobal(QPoint(50, 50)).y(), 40);
    menu->hide();
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Start/Stop Sync Rec-Play", "Open Info Window on start", "Other commands",
                                     "Refresh", "Impulse Response Window", "Scope Window", "Spectrum/Plugin Window",
                                     "Open file", "Save file", "Settings", "Quick Settings", "Mixer", "Info Window",
                                     "Control Bar", "Processing"}));
    EXPECT_EQ(main_->findChild<QAction*>("mnuSIgnal")->text(), "Srart/Stop Signal only");
    // Every command item shows its picture; the option and the two submenus show none.
    for (const char* name : {"mnuStartSync", "mnuRec", "mnuSIgnal", "Refresh2", "ImpulseResponseWindow1",
                             "ScopeWindow1", "SpectraPluginsWindow1", "Openfile1", "Savefile1", "Settings2",
                             "QuickSettings2", "Mixer1", "InfoWindow1", "ControlBar1"})
        EXPECT_FALSE(main_->findChild<QAction*>(name)->icon().isNull()) << name;
    for (const char* name : {"OpenInfoWindowwhenstarting1", "Othercommands1", "Processing2"})
        EXPECT_TRUE(main_->findChild<QAction*>(name)->icon().isNull()) << name;
}

TEST_F(MainWindowTest, TheDeviceButtonNamesBothSelectedDevices) {
    startProgram();
    SelectedAudioDeviceOUT = SelectedAudioDeviceIN = 0;  // the simulated card
    main_->findChild<QToolButton*>("Button2")->click();
    EXPECT_EQ(main_->statusBar()->currentMessage().toStdString(),
              "OUTPUT: Simulated Sound Card    INPUT: Simulated Sound Card");
    SelectedAudioDeviceIN = -1;
    main_->findChild<QToolButton*>("Button2")->click();
    EXPECT_EQ(main_->statusBar()->currentMessage().toStdString(), "OUTPUT: Simulated Sound Card    INPUT: (none)");
}

TEST_F(MainWindowTest, ProcessingRunsFromBothMenusAndRefusesAnOddLength) {
    startProgram();
    PcmInBits = 16;
    PcmInChannels = 2;
    PcmInBytesInBuffer = 4096 * 4;
    ImpulseResponse1[5] = 0.25L;
    ImpulseResponse2[5] = -0.5L;
    main_->Action("InverseIR1")->trigger();
    EXPECT_EQ(ImpulseResponse1[5], -0.25L);
    main_->findChild<QAction*>("NormalizeIRPeakto12")->trigger();  // the quick menu's twin
    EXPECT_EQ(ImpulseResponse2[5], 1.0L);
    EXPECT_EQ(ImpulseResponse1[5], -0.5L);
    main_->findChild<QAction*>("X1002")->trigger();
    EXPECT_EQ(IrPeakIndex1, 100);
    EXPECT_TRUE(messageTexts().empty());

    PcmInBytesInBuffer = 5000 * 4;
    main_->Action("ReverseIR1")->trigger();
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_NE(messageTexts()[0].find("Nothing was changed"), std::string::npos);
}

}  // namespace velquor::test
