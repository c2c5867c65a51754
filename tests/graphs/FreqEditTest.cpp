#include "graphs/FreqEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "graphs/FreqEditOperation.h"
#include "tests/support/QtTestApp.h"

namespace velquor {
namespace {

class FreqEditDialogTest : public test::GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        test::TestApp();
        FreqEditValues = {};
    }
};

TEST_F(FreqEditDialogTest, LevelFieldsChooseTheOperationAndOkStoresAll) {
    TFreqEdit dialog;
    dialog.show();
    EXPECT_TRUE(dialog.AddItem()->isChecked());
    dialog.FromSpin()->setValue(300);
    dialog.ToSpin()->setValue(900);
    dialog.SetSpin()->setValue(-12);
    EXPECT_TRUE(dialog.SetItem()->isChecked());
    dialog.AddSpin()->setValue(3);
    EXPECT_TRUE(dialog.AddItem()->isChecked());
    dialog.SetSpin()->setValue(-6);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(FreqEditValues.FromHz, 300);
    EXPECT_EQ(FreqEditValues.ToHz, 900);
    EXPECT_EQ(FreqEditValues.Operation, FreqEditSet);
    EXPECT_EQ(FreqEditValues.AddDb, 3);
    EXPECT_EQ(FreqEditValues.SetDb, -6);

    dialog.show();  // reopened: the last values, not 50 and 20000
    EXPECT_EQ(dialog.FromSpin()->value(), 300);
    EXPECT_EQ(dialog.ToSpin()->value(), 900);
}

TEST_F(FreqEditDialogTest, ClickingALevelFieldChoosesItsOperation) {
    TFreqEdit dialog;
    dialog.show();
    const auto click = [](QSpinBox* spin) {
        QTest::mouseClick(spin->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(5, 5));
    };
    click(dialog.SetSpin());
    EXPECT_TRUE(dialog.SetItem()->isChecked());
    EXPECT_EQ(dialog.SetSpin()->value(), 0) << "a click alone changes no value";
    click(dialog.AddSpin());
    EXPECT_TRUE(dialog.AddItem()->isChecked());
}

TEST_F(FreqEditDialogTest, CancelStoresNothing) {
    TFreqEdit dialog;
    dialog.show();
    dialog.FromSpin()->setValue(700);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(FreqEditValues.FromHz, FreqEditRequest{}.FromHz);
}

}  // namespace
}  // namespace velquor
