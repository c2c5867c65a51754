/*
 * Holds the shared dialog pointers of the frequency windows. They are null until
 * CreateFreqWindowForms runs and again after ForgetFreqWindowForms, so users test them first.
 */
#include "graphs/FreqWindowForms.h"

#include "graphs/FreqEdit.h"
#include "graphs/FreqViewVal.h"
#include "graphs/LogRange.h"
#include "graphs/MiniInputForm.h"
#include "graphs/OverlayFreq.h"
#include "graphs/QualContr.h"
#include "graphs/ViewOptions.h"

namespace velquor {

TViewOptions* ViewOptions = nullptr;
TFreqViewVal* FreqViewVal = nullptr;
TOverlayFreq* OverlayFreq = nullptr;
TLogRange* LogRange = nullptr;
TFreqEdit* FreqEdit = nullptr;
TQualContr* QualContr = nullptr;
TMiniInputForm* MiniInputForm = nullptr;

void CreateFreqWindowForms(QWidget* parent) {
    ViewOptions = new TViewOptions(parent);
    FreqViewVal = new TFreqViewVal(parent);
    OverlayFreq = new TOverlayFreq(parent);
    LogRange = new TLogRange(parent);
    FreqEdit = new TFreqEdit(parent);
    QualContr = new TQualContr(parent);
    MiniInputForm = new TMiniInputForm(parent);
}

// Deletes nothing, because the Qt parent owns the dialogs; clearing the pointers keeps them from
// dangling once the parent has gone.
void ForgetFreqWindowForms() {
    ViewOptions = nullptr;
    FreqViewVal = nullptr;
    OverlayFreq = nullptr;
    LogRange = nullptr;
    FreqEdit = nullptr;
    QualContr = nullptr;
    MiniInputForm = nullptr;
}

// The null test makes this false while no dialog exists.
bool OverlayFreqShowing() { return OverlayFreq && OverlayFreq->isVisible(); }

}  // namespace velquor
