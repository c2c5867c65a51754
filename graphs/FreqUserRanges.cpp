// The user's dB and frequency ranges and extra markers (declared in
// FreqGraphValues.h). A unit of their own: the main window's values
// (mainwin/MainValues.cpp) define the same variables, and a program that links
// both takes that definition without pulling this one in.

#include "graphs/FreqGraphValues.h"

namespace velquor {

int UserLogTop = 100, UserLogBottom = -100, UserLogdBDiv = 10;
int UserMinPlottedFreq = 50, UserMaxPlottedFreq = 20000;
bool ShowExtraMarkers1 = false, ShowExtraMarkers2 = false, ShowExtraMarkers3 = false, ShowExtraMarkers4 = false;

}  // namespace velquor
