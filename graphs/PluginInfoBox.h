#pragma once
// "More Info...": what a plug-in's frequency window tells about its plug-in.
// The facts come from the plug-in through the hosts (PluginHost.h,
// GraphHost.h); without a graph host nothing is shown. GUI thread only.

#include <string>

namespace velquor {

// Asks the plug-in of `slot` and composes the text, lines separated by "\r".
std::string PluginInfoText(int slot);

// The text in an information box, plug-in windows minimised around it.
void ShowPluginInfoBox(int slot);

}  // namespace velquor
