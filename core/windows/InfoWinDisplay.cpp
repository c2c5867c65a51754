#include "core/windows/InfoWinDisplay.h"

#include <QPushButton>
#include <QTextEdit>

#include "core/windows/InfoWin.h"
#include "platform/Colors.h"

namespace velquor {

bool InfoWinDisplay::Visible() const { return window_.isVisible(); }

void InfoWinDisplay::SetLabel(int number, const std::string& text) { window_.SetLabel(number, text); }

void InfoWinDisplay::AppendLogLine(const std::string& text, std::uint32_t colour) {
    window_.AppendLogLine(text, BgrColor(colour));
}

void InfoWinDisplay::EnableLog(bool focus) {
    window_.InfoRichedit()->setEnabled(true);
    if (focus) window_.InfoRichedit()->setFocus();
}

void InfoWinDisplay::DisableLog() { window_.InfoRichedit()->setEnabled(false); }

void InfoWinDisplay::ClearLog() { window_.ClearLog(); }

void InfoWinDisplay::UpdateCycleInfo(int peakIndex1, int peakIndex2) { window_.UpdateCycleInfo(peakIndex1, peakIndex2); }

void InfoWinDisplay::EnableCloseButton() { window_.Button1()->setEnabled(true); }

void InfoWinDisplay::ConfinaMouseFinestra() { window_.ConfinaMouseFinestra(); }

}  // namespace velquor
