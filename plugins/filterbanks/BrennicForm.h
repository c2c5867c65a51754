#pragma once
// The filter-banks window: the user picks an octave or third-octave band or a
// custom filter; every change designs it, lists its coefficients and plots its
// response, and ActionNow filters the host's response with it (or undoes).
//
// Refresh points redesign: every control change, the window's show and each
// new set of host parameters (DesignNow), so ActionNow always filters with a
// complete design for the current sample rate. Paint only shows the kept plot.
// A ripple text that is not a number is reported once when typed; the last
// valid design stays in force until it is corrected, or until the host's
// sample rate changes (then the controls are designed with the last valid ripple).

#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>

#include "plugins/common/FormControls.h"
#include "plugins/common/IIRFilter.h"
#include "plugins/filterbanks/FilterChoice.h"
#include "plugins/filterbanks/FilterUndo.h"

namespace velquor::brennic {

class TForm1 : public QWidget {
public:
    TForm1();

    // The update of every refresh point, at the host's sample rate (0: none yet).
    void FilterChange();
    // Filters or restores TimeBank 0 and 1, elements 0..n; nothing while hidden.
    void ActionNow(int n);

    const IIRFilter& Design() const { return filter_; }
    const std::string& FilterState() const { return filterState_; }
    const FilterUndo& Undo() const { return undo_; }
    const QImage& PlotPicture() const { return Image2->Picture(); }

    plugin::RadioGroup *FiltBanksSel, *OctaveSel, *TerOctaveSel, *FiltTypeSel, *ProtoTypeSel;
    QSpinBox *FiltOrderSel, *LowFreqSel, *HighFreqSel;
    QLineEdit* RippleSel;
    QCheckBox* CheckBox1;
    QLabel *Label1, *Label10, *Label11, *Label12, *Label13, *Label14, *Label16;
    QPlainTextEdit* Memo1;
    plugin::KeptImageView* Image2;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    FilterControls ReadControls(bool& rippleValid) const;
    void ShowView(const FilterChoiceView& view);
    void ListCoefficients();
    void ShowInstruction(Instruction instruction);
    void RippleEdited();
    void ShowError(const std::string& text);

    IIRFilter filter_;     // the complete design in force
    IIRFilter candidate_;  // the next one, taken over once complete
    FilterUndo undo_;   // one undo cycle per window
    std::string filterState_;
    Extended lastRipple_ = 1;
    bool changing_ = false;
};

}  // namespace velquor::brennic
