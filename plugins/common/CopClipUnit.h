#pragma once
// TCopClip: a small window that shows a block of text and copies it to the
// clipboard. Its owner fills Memo1 and shows it; Button1 selects all of
// Memo1, copies it as plain text and hides the window, keeping the text.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

class QImage;

namespace velquor::plugin {

class TCopClip : public QWidget {
public:
    // Scroll bars on: the layout of the room-acoustics table; off: the
    // impedance plug-in's hidden copy.
    enum class Layout { WithScrollBars, Plain };

    explicit TCopClip(Layout layout = Layout::WithScrollBars, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* Button1;

    void Button1Click();
};

// The window rendered off screen (for the gallery).
QImage RenderCopClip(TCopClip& window);

}  // namespace velquor::plugin
