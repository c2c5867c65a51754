// The copy-to-clipboard window: copies its whole text, hides, keeps the text,
// and renders off screen (the gallery's picture of it).

#include <cstdlib>

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <gtest/gtest.h>

#include "platform/FormFont.h"
#include "plugins/common/CopClipUnit.h"

namespace velquor::plugin {
namespace {

// The first call builds the application and later calls return the same one, so each test can call
// this before it creates a widget.
QApplication& App() {
    static int argc = 1;
    static char name[] = "plugins_common_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Must come before the constructor, which picks the platform plugin. The final 0 keeps a
        // value already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto* created = new QApplication(argc, argv);  // outlives every test
        UseFormFont();
        return created;
    }();
    return *app;
}

TEST(CopClip, ButtonCopiesAllTextHidesAndKeepsIt) {
    App();
    TCopClip window;
    EXPECT_EQ(window.windowTitle(), "Copy to Clipboard");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.Button1->text(), "Copy Text to Clipboard");
    const QString table = "Band   EDT   RT20\n125    0.41  0.44\n250    0.38  0.40";
    window.Memo1->setPlainText(table);
    window.show();
    window.Memo1->moveCursor(QTextCursor::Start);  // a partial cursor must not limit the copy
    window.Button1->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), table);
    EXPECT_FALSE(window.isVisible());
    // Showing the window again proves that the click only hid it and did not clear the memo.
    window.show();
    EXPECT_EQ(window.Memo1->toPlainText(), table);
}

TEST(CopClip, EmptyTextStillHidesAndTheTwoLayoutsHaveTheirSizes) {
    App();
    TCopClip plain(TCopClip::Layout::Plain);
    plain.show();
    // The memo was never filled, so this click takes the empty-text path; only the hiding is
    // checked, not the clipboard.
    plain.Button1->click();
    EXPECT_FALSE(plain.isVisible());
    EXPECT_EQ(plain.size(), QSize(801, 477));
    EXPECT_EQ(plain.Button1->geometry(), QRect(335, 421, 122, 25));
    EXPECT_EQ(plain.Memo1->font().pixelSize(), 13);

    TCopClip scrolled;
    EXPECT_EQ(scrolled.size(), QSize(801, 433));
    EXPECT_EQ(scrolled.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The button's top is at 401: 41 pixels up from the bottom of the 433-pixel window, then 9
    // down.
    EXPECT_EQ(scrolled.Button1->geometry().topLeft(), QPoint(335, 433 - 41 + 9));
}

TEST(CopClip, RendersOffScreenAtItsSize) {
    App();
    TCopClip window;
    window.Memo1->setPlainText(
        "Parameter   Unfilt.   125 Hz   250 Hz   500 Hz\n"
        "EDT [s]     0.412     0.455    0.430    0.401\n"
        "RT20 [s]    0.438     0.470    0.441    0.420\n"
        "C50 [dB]    4.81      2.95     4.10     5.33");
    const QImage image = RenderCopClip(window);
    // Fatal on a mismatch, because the pixel reads below use fixed coordinates that must lie
    // inside the image: (340, 413), 12 pixels below the button's top, and (400, 200) in the memo.
    ASSERT_EQ(image.size(), QSize(801, 433));
    // The button face differs from the memo's white background.
    EXPECT_NE(image.pixel(335 + 5, 433 - 41 + 9 + 12), image.pixel(400, 200));
}

}  // namespace
}  // namespace velquor::plugin
