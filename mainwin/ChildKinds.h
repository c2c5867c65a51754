#pragma once
// How the main window treats a child window's measurement kind: its window
// class, its caption, and what choosing a plug-in slot does.

#include <string>

#include "core/scales/MeasurementKinds.h"

namespace velquor {

// Kinds 0 and 1 are time windows; from 2 up, frequency windows (plug-in windows included).
inline bool IsTimeKind(int kind) { return kind == ScopeKind || kind == ImpulseResponseKind; }

// "Selection in Time Window ", "Selection A in Impulse Response Window ",
// "Selection B in Impulse Response Window " for 2, 4, 6; "" otherwise.
std::string MeasurementCaptionPrefix(int kind);

enum class PluginOpenAction {
    WindowAndOpen,  // a frequency window of its own, then the plug-in opens in it
    RefuseSecond,   // "Only one instance of this kind of plugin is allowed"
    Toggle,         // closes an open plug-in, opens a closed one; no child window
    None,
};

// From the plug-in's data type, open type and open count.
PluginOpenAction PluginOpenActionOf(const std::string& dataType, const std::string& openType, int openCount);

}  // namespace velquor
