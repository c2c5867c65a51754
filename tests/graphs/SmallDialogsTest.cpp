#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "graphs/FreqEdit.h"
#include "graphs/FreqEditOperation.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/LogRange.h"
#include "graphs/MiniInputForm.h"
#include "graphs/QualContr.h"
#include "tests/support/QtTestApp.h"

namespace velquor {
namespace {

class SmallDialogsTest : public test::GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        test::TestApp();
    }
};

// Types into a spin edit as a user does: the whole text selected, then the keys.
void TypeInto(QSpinBox* spin, const char* text) {
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Shows a dialog as the active window, so that a click moves the focus.
void ShowActive(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// A number typed past a field's end is taken as that end, as the class
// library's spin edit does when it loses the focus; the keystroke that left
// the range was refused, so "-300" dB in the -200..200 field added -30 dB.
TEST_F(SmallDialogsTest, NumbersTypedPastAFieldsEndsAreTakenAsThatEnd) {
    TFreqEdit edit;
    ShowActive(edit);
    TypeInto(edit.FromSpin(), "0");
    TypeInto(edit.ToSpin(), "300000");
    TypeInto(edit.SetSpin(), "201");
    TypeInto(edit.AddSpin(), "-300");
    QTest::mouseClick(edit.OkButton(), Qt::LeftButton);
    EXPECT_EQ(FreqEditValues.FromHz, 1);
    EXPECT_EQ(FreqEditValues.ToHz, 200000);
    EXPECT_EQ(FreqEditValues.SetDb, 200);
    EXPECT_EQ(FreqEditValues.AddDb, -200);
    EXPECT_EQ(FreqEditValues.Operation, FreqEditAdd);  // the field typed last

    TLogRange range;
    ShowActive(range);
    TypeInto(range.TopSpin(), "600");
    TypeInto(range.BottomSpin(), "-600");
    TypeInto(range.DbDivSpin(), "0");
    QTest::mouseClick(range.OkButton(), Qt::LeftButton);
    EXPECT_EQ(UserLogTop, 500);
    EXPECT_EQ(UserLogBottom, -500);
    EXPECT_EQ(UserLogdBDiv, 1);

    TQualContr qc;
    ShowActive(qc);
    TypeInto(qc.FromSpin(), "-5");
    TypeInto(qc.ToSpin(), "99999999999");  // more than any integer holds
    QTest::mouseClick(qc.OkButton(), Qt::LeftButton);
    EXPECT_EQ(QualityControl.FromHz, 1);
    EXPECT_EQ(QualityControl.ToHz, 200000);

    ShowActive(qc);  // and inside the range a typed number stays as typed
    TypeInto(qc.FromSpin(), "73");
    QTest::keyClick(qc.FromSpin(), Qt::Key_Return);
    EXPECT_EQ(QualityControl.FromHz, 73);
}

TEST_F(SmallDialogsTest, QualityControlStoresOnlyOnOk) {
    QualityControl = {"/a/up.spe", "/a/lo.spe", 100, 10000};
    TQualContr dialog;
    std::vector<std::string> answers{"/b/upper.spe", ""};  // the second choice is cancelled
    dialog.SetFileChooser([&] {
        const std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    dialog.show();
    EXPECT_EQ(dialog.UpperEdit()->text(), "/a/up.spe");
    EXPECT_EQ(dialog.ToSpin()->value(), 10000);
    QTest::mouseClick(dialog.UpperBrowse(), Qt::LeftButton);
    QTest::mouseClick(dialog.LowerBrowse(), Qt::LeftButton);
    EXPECT_EQ(dialog.UpperEdit()->text(), "/b/upper.spe");
    EXPECT_EQ(dialog.LowerEdit()->text(), "/a/lo.spe");
    dialog.FromSpin()->setValue(200);

    dialog.reject();  // closed without Ok: nothing stored
    EXPECT_EQ(QualityControl.UpperFile, "/a/up.spe");
    EXPECT_EQ(QualityControl.FromHz, 100);
    EXPECT_EQ(Settings().ReadString("FreqOverlay", "QC_UpperFile", "none"), "none");

    dialog.show();
    answers = {"/c/up.spe"};
    QTest::mouseClick(dialog.UpperBrowse(), Qt::LeftButton);
    dialog.ToSpin()->setValue(15000);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(QualityControl.UpperFile, "/c/up.spe");
    EXPECT_EQ(QualityControl.ToHz, 15000);
    EXPECT_EQ(Settings().ReadString("FreqOverlay", "QC_UpperFile", ""), "/c/up.spe");
    EXPECT_EQ(Settings().ReadString("FreqOverlay", "QC_LowerFile", ""), "/a/lo.spe");
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "QC_FreqFreqFrom", 0), 100);
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "QC_FreqFreqTo", 0), 15000);
}

TEST_F(SmallDialogsTest, UserInputStoresAsTypedOnAnyClose) {
    Settings().WriteInteger("FreqOverlay", "UserMinPlottedFreq", 80);
    Settings().WriteBool("FreqOverlay", "ShowExtraMarkers3", true);
    TMiniInputForm form;
    form.show();
    EXPECT_EQ(form.LowEdit()->text(), "80");
    EXPECT_EQ(form.HighEdit()->text(), "20000");
    EXPECT_TRUE(form.ShowFreq(3)->isChecked());
    EXPECT_TRUE(ShowExtraMarkers3);

    form.LowEdit()->setText("5");
    form.HighEdit()->setText("30000");
    form.ShowFreq(1)->setChecked(true);
    form.reject();  // not only OK: every close stores
    EXPECT_EQ(UserMinPlottedFreq, 5);
    EXPECT_EQ(UserMaxPlottedFreq, 30000);
    EXPECT_TRUE(ShowExtraMarkers1);
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "UserMinPlottedFreq", 0), 5);
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "UserMaxPlottedFreq", 0), 30000);
    EXPECT_TRUE(Settings().ReadBool("FreqOverlay", "ShowExtraMarkers1", false));

    form.show();
    form.HighEdit()->setText("12k");
    form.ShowFreq(1)->setChecked(false);
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    EXPECT_EQ(Messages(), std::vector<std::string>{"'12k' is not a valid integer value"});
    EXPECT_EQ(UserMaxPlottedFreq, 30000);  // range and markers unchanged
    EXPECT_TRUE(ShowExtraMarkers1);
}

}  // namespace
}  // namespace velquor
