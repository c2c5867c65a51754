#pragma once
// TMicCalibWin ("Microphone compensation"): the microphone's response as 15
// points and a polynomial, or as the maker's table; the graph of what is
// compensated; the settings written when the window closes.

#include <functional>
#include <string>

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace velquor {

struct ManufacturerLayout;

class TMicCalibWin : public QDialog {
public:
    explicit TMicCalibWin(QWidget* parent = nullptr);

    // File choices; empty = cancelled. Defaults: file dialogs.
    std::function<std::string()> chooseIniLoad, chooseIniSave, chooseManufacturerFile;

    void FormShow();   // the keys into the controls, then the graph
    void FormClose();  // the controls into the keys
    void GainChange(); // any point, degree or total gain: the graph again
    void Button4Click();   // "Flat"
    void Button2Click();   // "Load" (points)
    void Button3Click();   // "Save" (points)
    void SetMode(int mode);  // tab or "Compensation Mode ": both follow
    // Manufacturer tab: "Load", "View ASCII File", "Refresh", "Check", "Unload".
    void Button6Click();
    void Button5Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    const QImage& Graph() const { return graph_; }

    QSpinBox* SpinEdit[34] = {};  // 1..15 Hz, 16..30 dB, 31 degree, 32 total gain, 33 information lines
    QLineEdit *Edit16 = nullptr, *Edit1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr,
                *Button6 = nullptr, *Button8 = nullptr, *Button9 = nullptr, *Button10 = nullptr;
    QTabWidget* MicCompTypes = nullptr;
    QRadioButton* RadioGroup5[2] = {};
    QRadioButton* ColumnRole[5][2] = {};  // RadioGroup1..4
    QCheckBox* CheckBox[5] = {};          // 1..4
    QLabel* StaticText1 = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void redraw();
    void showStatus(int status);
    ManufacturerLayout layout() const;

    QImage graph_;
    bool reading_ = false;
};

extern TMicCalibWin* MicCalibWin;

}  // namespace velquor
