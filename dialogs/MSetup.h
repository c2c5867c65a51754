#pragma once
// TMSetup ("Measurement Setup"): the geometry of the measurement, the air,
// and the conversions between the geometry and the selections A and B.

#include <functional>
#include <string>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velquor {

class TMSetup : public QDialog {
public:
    explicit TMSetup(QWidget* parent = nullptr);

    // The geometry file to load or save; empty = cancelled. Default: file dialogs.
    std::function<std::string()> chooseLoadFile, chooseSaveFile;

    void FormShow();
    void AggiornaGeomForm();  // the working values into the edits
    void ScriviIrSelVal();    // selections A and B into the read-outs
    void Edit1Change(int edit);  // AB (1), AC (2) or IL (8) changed: spreading factor and angle
    void Edit5Change();       // temperature
    void RadioGroup1Click();
    void RadioGroup2Click();
    void Button3Click();  // "Load"
    void Button4Click();  // "Save"
    void Button5Click();  // "Get Geometry from IR Selections"
    void Button6Click();  // "Set IR Selections from Geometry"
    void OkClick();       // the close query, then the keys
    void CancelClick();

    // Edit1 AB, Edit2 AC, Edit3 CD, Edit4 DE, Edit5 T, Edit6 FG, Edit7 FH, Edit8 IL.
    QLineEdit* Edit[9] = {};
    QLineEdit* ReadOut[17] = {};  // Edit9..Edit16: A start/end ms, points; B likewise
    QRadioButton* MeasType[3] = {};  // RadioGroup1: Free field, Reflection, Transmission
    QRadioButton* SurfPos[2] = {};   // RadioGroup2: Vertical, Orizontal
    QLabel *Label17 = nullptr, *Label30 = nullptr, *Label34 = nullptr, *Label35 = nullptr, *Label36 = nullptr;
    QLabel* LeftLetters[8] = {};   // H, G, F, A, B, C, D, E of the left-hand drawing
    QLabel* RightLetters[6] = {};  // A, B, C, D, I, L of the right-hand drawing
    QPushButton *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button6 = nullptr, *OkButton = nullptr,
                *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    int measType() const;
    void loadValues(class IniFile& file, const char* section);
    bool readEdit(int index, int& value, bool report) const;

    // Working copies: AB, AC, CD, DE, T, FG, FH, IL by edit number.
    int values_[9] = {};
};

extern TMSetup* MSetup;

}  // namespace velquor
