/*
 * Maps measurement kinds to caption prefixes and plug-in properties to the action that opening
 * should take. Both functions depend on their arguments alone, and values they don't know give an
 * empty prefix or None.
 */
#include "mainwin/ChildKinds.h"

namespace velquor {

std::string MeasurementCaptionPrefix(int kind) {
    switch (kind) {
    case ScopeSpectrumKind: return "Selection in Time Window ";
    case SelectionASpectrumKind: return "Selection A in Impulse Response Window ";
    case SelectionBSpectrumKind: return "Selection B in Impulse Response Window ";
    default: return "";
    }
}

PluginOpenAction PluginOpenActionOf(const std::string& dataType, const std::string& openType, int openCount) {
    if (dataType == "Frequency") {
        if (openType == "FreqAlone") return PluginOpenAction::Toggle;
        // A count of 0 goes on to the next line and gets a window.
        if (openType == "OnRequest" && openCount == 1) return PluginOpenAction::RefuseSecond;
        return PluginOpenAction::WindowAndOpen;
    }
    if ((dataType == "Time" || dataType == "Scope") && openType == "OnRequest") return PluginOpenAction::Toggle;
    return PluginOpenAction::None;
}

}  // namespace velquor
