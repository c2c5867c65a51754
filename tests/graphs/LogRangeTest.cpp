/*
 * Operates the dialog for the user's dB range through its fields, buttons and keys. Showing it
 * copies UserLogTop, UserLogBottom and UserLogdBDiv into the fields; the buttons write back to
 * those globals, and Ok also stores them in the settings. The fixture's refreshes counter shows
 * how often the frequency windows were asked to redraw.
 */
#include "graphs/LogRange.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "GraphsFixture.h"

namespace velquor {
namespace {

class LogRangeTest : public test::GraphsWindowTest {};

TEST_F(LogRangeTest, ShowTakesTheValuesAndRedraws) {
    UserLogTop = 30;
    UserLogBottom = -70;
    UserLogdBDiv = 5;
    TLogRange dialog;
    dialog.show();
    EXPECT_EQ(dialog.TopSpin()->value(), 30);
    EXPECT_EQ(dialog.BottomSpin()->value(), -70);
    EXPECT_EQ(dialog.DbDivSpin()->value(), 5);
    EXPECT_EQ(refreshes, 1);
}

// The clicks build on each other. Ten divisions span the range: 20 - 10 * 10 gives -80 for Bottom,
// then -80 + 10 * 5 gives -30 for Top. Set Bottom also stores the new Top at once.
TEST_F(LogRangeTest, SetButtonsKeepOneEndAndRefreshSeparatesAnEqualPair) {
    TLogRange dialog;
    dialog.show();
    dialog.TopSpin()->setValue(20);
    dialog.DbDivSpin()->setValue(10);
    QTest::mouseClick(dialog.SetTopButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.BottomSpin()->value(), -80);
    EXPECT_EQ(UserLogBottom, -80);
    EXPECT_EQ(UserLogTop, 100);  // Top is taken over by Refresh and Ok only

    dialog.DbDivSpin()->setValue(5);
    QTest::mouseClick(dialog.SetBottomButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.TopSpin()->value(), -30);
    EXPECT_EQ(UserLogTop, -30);

    dialog.TopSpin()->setValue(0);
    dialog.BottomSpin()->setValue(0);
    // The equal pair is parted in the field only: Top shows 10 while the globals both hold 0.
    QTest::mouseClick(dialog.RefreshButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.TopSpin()->value(), 10);
    EXPECT_EQ(UserLogTop, 0);
    EXPECT_EQ(UserLogBottom, 0);
    EXPECT_EQ(refreshes, 4);  // show and three buttons
}

TEST_F(LogRangeTest, OkStoresTheThreeKeys) {
    TLogRange dialog;
    dialog.show();
    dialog.TopSpin()->setValue(15);
    dialog.BottomSpin()->setValue(-45);
    dialog.DbDivSpin()->setValue(6);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(UserLogTop, 15);
    // The default 0 differs from all three expected numbers, so a missing key cannot pass.
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "UserLogTop", 0), 15);
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "UserLogBottom", 0), -45);
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "UserLogdBDiv", 0), 6);
}

// Enter in a field takes the number and presses no button; Escape closes and
// stores nothing.
TEST_F(LogRangeTest, EnterPressesNoButtonAndEscapeStoresNothing) {
    UserLogTop = 20;
    UserLogBottom = -80;
    UserLogdBDiv = 10;
    TLogRange dialog;
    dialog.show();
    QSpinBox* bottom = dialog.BottomSpin();
    // Keys go to the field; selecting its text makes the typed number replace the old one instead
    // of being inserted into it.
    bottom->setFocus();
    bottom->selectAll();
    QTest::keyClicks(bottom, "-60");
    QTest::keyClick(bottom, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(bottom->value(), -60);  // not Top - 10 x dB/div = -80
    EXPECT_EQ(UserLogBottom, -80);    // taken over by Refresh and Ok only
    EXPECT_EQ(refreshes, 1);          // the show's

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(UserLogBottom, -80);
    // Reading as text with a default that is no number proves the key was not written at all.
    EXPECT_EQ(Settings().ReadString("FreqOverlay", "UserLogBottom", "unset"), "unset");
}

}  // namespace
}  // namespace velquor
