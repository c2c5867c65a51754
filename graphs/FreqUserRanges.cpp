// The user's dB and frequency ranges and extra markers (declared in
// FreqGraphValues.h); the main window reads them from the settings at start.

#include "graphs/FreqGraphValues.h"

namespace velquor {

int UserLogTop = 100, UserLogBottom = -100, UserLogdBDiv = 10;
int UserMinPlottedFreq = 50, UserMaxPlottedFreq = 20000;
bool ShowExtraMarkers1 = false, ShowExtraMarkers2 = false, ShowExtraMarkers3 = false, ShowExtraMarkers4 = false;

}  // namespace velquor
