#pragma once
// The about window with its component TAboutBox, the version text, and the
// "About" splash form (which no command shows).

#include <string>

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class QFrame;

namespace velquor {

// "%d.%d (Build: %d.%d)" from the program's four-part version; empty when it has none.
std::string GetVersionText();
std::string VersionTextOf(const std::string& fourPartVersion);

class TAboutBox {
public:
    std::string AppName;
    std::string Copyright = "Copyright (C) the Velquor developers";
    QPixmap Picture;
    std::string Url;  // the maker's pages; empty: MakerPagesUrl()
    std::string Warning =
        "Warning: this computer program is protected by copyright law. Unauthorized reproduction or distribution of "
        "this program, or any portion of it, may result in severe civil and criminal penalties.";

    // Shows the about window modally; it exists only while shown.
    void Execute(QWidget* parent);
};

class TAboutWnd : public QDialog {
public:
    TAboutWnd(const TAboutBox& box, QWidget* parent);

    QLabel *imgApp = nullptr, *lblAppName = nullptr, *lblVersionInfo = nullptr, *lblVersion = nullptr,
           *lblCopyright = nullptr, *lblUrl = nullptr, *lblWarning = nullptr;
    QFrame *bvlOuter = nullptr, *bvlSep = nullptr;
    QPushButton *btnOk = nullptr, *btnSysInfo = nullptr;

    void btnSysInfoClick();
    void lblUrlClick();
};

class TSplashForm : public QDialog {
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    QLabel* Label3 = nullptr;
    // The main window calls it while closing; it has no effect.
    bool FormCloseQuerty() { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

extern TSplashForm* SplashForm;

}  // namespace velquor
