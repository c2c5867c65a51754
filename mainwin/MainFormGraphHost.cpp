// TMainForm as the graph windows' host: the control-bar limit, the popup,
// the plug-in calls of a plug-in's frequency window, the plug-in selection
// state the time windows follow and the overlay window.

#include <QFrame>

#include "graphs/FreqWindowForms.h"
#include "graphs/OverlayFreq.h"
#include "mainwin/MainForm.h"
#include "mainwin/PluginHostServices.h"
#include "mainwin/SmsWin.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginHostValues.h"

namespace velquor {

bool TMainForm::OverlayWindowShowing() const { return OverlayFreqShowing(); }

void TMainForm::CheckOverlays() {
    // Nothing is created on demand here: with no overlay window, the call does nothing.
    if (OverlayFreq) OverlayFreq->CheckOverlays();
}

// Panel1 is a child of this form, so its x and width() are in the same coordinates. The limit
// follows the bar's place at the moment of the call and has to be asked for again after
// placeControlBar has moved the bar.
int TMainForm::ChildWidthLimit() const {
    return ChildWidthLimitBeside(Panel1->isVisible(), Panel1->x(), Panel1->width(), width());
}

void TMainForm::ShowPopup(const std::string& text, int milliseconds) {
    if (smsWin) smsWin->ShowMessageFor(text, milliseconds);
}

void TMainForm::ClosePlugin(int slot) {
    if (PluginHostServices* host = PluginServices()) host->ClosePlugin(slot);
}

// The velquor:: qualifier picks the free function. Without it, the name would find this method
// first and the call would recurse without end; the same holds for the plug-in methods below.
bool TMainForm::TestPluginDataExchange(const std::string& fileName) {
    return velquor::TestPluginDataExchange(fileName);
}

int TMainForm::PluginGetTag(const std::string& fileName) { return velquor::PluginGetTag(fileName); }

int TMainForm::PluginGetMemoryAllocation(const std::string& fileName) {
    return velquor::PluginGetMemoryAllocation(fileName);
}

// The four numbers are passed on by reference, so what the free function writes into them reaches
// the caller's own variables.
void TMainForm::PluginCommandToPlug(const std::string& fileName, int& a, int& b, int& c, int& d) {
    velquor::PluginCommandToPlug(fileName, a, b, c, d);
}

void TMainForm::PluginGetSharedMemoryScheme(const std::string& fileName, std::array<std::uint8_t, 5>& toPlug,
                                            std::array<std::uint8_t, 5>& toMain) {
    velquor::PluginGetSharedMemoryScheme(fileName, toPlug, toMain);
}

PluginSelectionState TMainForm::PluginSelections() const {
    return {PluginSetsSelections, PluginSelectionsAllowed};
}

}  // namespace velquor
