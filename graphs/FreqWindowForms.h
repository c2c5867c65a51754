#pragma once
// The dialogs that every frequency window shares, one of each for the whole
// program, created by the main window at start (parented to it) and living
// until the end. A null form: that dialog is not available, and the button
// that opens it does nothing. GUI thread only.

class QWidget;

namespace velquor {

class TViewOptions;
class TFreqViewVal;
class TOverlayFreq;
class TLogRange;
class TFreqEdit;
class TQualContr;
class TMiniInputForm;

extern TViewOptions* ViewOptions;
extern TFreqViewVal* FreqViewVal;
extern TOverlayFreq* OverlayFreq;
extern TLogRange* LogRange;
extern TFreqEdit* FreqEdit;
extern TQualContr* QualContr;
extern TMiniInputForm* MiniInputForm;

// Creates the seven dialogs (parent: the main window).
void CreateFreqWindowForms(QWidget* parent);
// Forgets them (their parent deletes them).
void ForgetFreqWindowForms();

// Whether the overlay window is showing.
bool OverlayFreqShowing();

}  // namespace velquor
