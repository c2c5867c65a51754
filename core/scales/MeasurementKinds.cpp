#include "core/scales/MeasurementKinds.h"

#include <cstdint>

#include "core/shared/SharedTypes.h"
#include "platform/MessageBox.h"

namespace velquor {

bool IsPluginKind(int kind) { return kind >= FirstPluginSlot && kind <= LastPluginSlot; }

std::optional<int> KnownBankOfMeasurementKind(int kind) {
    switch (kind) {
        case ScopeSpectrumKind: return 0;
        case SelectionASpectrumKind: return 1;
        case SelectionBSpectrumKind: return 2;
        default: break;
    }
    if (!IsPluginKind(kind)) return std::nullopt;
    // The scheme byte is signed: 255 (none) reads as -1.
    const int bank = static_cast<std::int8_t>(PluginTable[kind].ToMainScheme[0]);
    if (bank < 0 || bank >= DataBankCount) return std::nullopt;
    return bank;
}

int BankOfMeasurementKind(int kind) {
    if (const auto bank = KnownBankOfMeasurementKind(kind)) return *bank;
    MessageDlg("RightBank ERROR", MsgType::Error);
    return 0;
}

void MeasurementKindName(int kind, std::string& name) {
    switch (kind) {
        case ScopeSpectrumKind: name = "FFT Sel. Scope"; return;
        case SelectionASpectrumKind: name = "FFT Sel. A IR"; return;
        case SelectionBSpectrumKind: name = "FFT Sel. B IR"; return;
        default: break;
    }
    name = IsPluginKind(kind) ? PluginTable[kind].ItemsYAxis : "<Unknown>";
}

}  // namespace velquor
