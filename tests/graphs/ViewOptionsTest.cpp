/*
 * Checks the view options dialog, which works on a copy of the window's view. Showing it fills
 * ViewOpt from ViewState, clicks change only ViewOpt, and Ok writes the choices to the settings
 * while Cancel drops them. Some groups are enabled or disabled by what is chosen in others.
 */
#include "graphs/ViewOptions.h"

#include <memory>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "tests/support/QtTestApp.h"

namespace velquor {
namespace {

class ViewOptionsTest : public test::GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        test::TestApp();
        dialog = std::make_unique<TViewOptions>();
        dialog->Tag = 2;
        // These choices appear as list positions: the logarithmic axis is item 1 of its list and
        // the power dB scale item 2.
        dialog->ViewState.XAxis = XAxisLogarithmic;
        dialog->ViewState.YAxis = YAxisMagnitude;
        dialog->ViewState.YScale = YScalePowerDb;
        dialog->ViewState.YMode = YModeDb;
        dialog->ViewState.DrawingMode = DrawingModeDraw;
    }
    // The digit in the key is the list's number, so the result can be indexed with the List
    // constants. -9 marks a key that was not written.
    static std::vector<int> HandKeys() {
        std::vector<int> v;
        for (int i = 0; i < 5; ++i) v.push_back(Settings().ReadInteger("Private", "Hand" + std::to_string(i), -9));
        return v;
    }
    std::unique_ptr<TViewOptions> dialog;  // made once the application exists
};

TEST_F(ViewOptionsTest, ShowsTheViewAndAppliesTheDependencyRule) {
    dialog->show();
    EXPECT_EQ(dialog->ViewOpt.Selected[ListXAxis], 1);
    EXPECT_EQ(dialog->ViewOpt.Selected[ListYScale], 2);
    EXPECT_TRUE(dialog->Group(ListYScale)->isEnabled());
    EXPECT_FALSE(dialog->Group(ListOctave)->isEnabled());  // not the octave axis
    // Three items of 26 pixels plus 12 give a height of 90.
    EXPECT_EQ(dialog->Group(ListXAxis)->height(), 3 * 26 + 12);
    // QRect::bottom() is the last row inside the rectangle, so an offset of 10 leaves 9 free rows
    // between the groups.
    EXPECT_EQ(dialog->Group(ListOctave)->y(), dialog->Group(ListXAxis)->geometry().bottom() + 10);
    const QList<QRadioButton*> items = dialog->Group(ListXAxis)->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 3);
    // isVisible() also needs the parents to be shown, which is why the dialog is opened first.
    for (const QRadioButton* item : items) EXPECT_TRUE(item->isVisible()) << item->text().toStdString();

    dialog->ClickItem(ListYAxis, 1);  // Phase: no Y scale
    EXPECT_FALSE(dialog->Group(ListYScale)->isEnabled());
    dialog->ClickItem(ListXAxis, 2);  // Octave (+)
    EXPECT_TRUE(dialog->Group(ListOctave)->isEnabled());
    // Changing the X axis must not reset the Y axis chosen before.
    EXPECT_EQ(dialog->ViewOpt.Selected[ListYAxis], 1);
}

TEST_F(ViewOptionsTest, OkWritesTheHandKeysAndCancelNothing) {
    dialog->show();
    dialog->ClickItem(ListXAxis, 0);
    dialog->ClickItem(ListDrawingMode, 1);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(HandKeys(), (std::vector<int>{-9, -9, -9, -9, -9}));

    dialog->show();  // shown again from the window's view: the clicks are gone
    EXPECT_EQ(dialog->ViewOpt.Selected[ListXAxis], 1);
    dialog->ClickItem(ListDrawingMode, 1);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    const std::vector<int> keys = HandKeys();
    // Ok writes the lists that were not clicked too, with the values taken from the view.
    EXPECT_EQ(keys[ListXAxis], 1);
    EXPECT_EQ(keys[ListYAxis], 0);
    EXPECT_EQ(keys[ListYScale], 2);
    EXPECT_EQ(keys[ListDrawingMode], 1);
}

}  // namespace
}  // namespace velquor
