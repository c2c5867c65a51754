#pragma once
// The program's main routine: one copy per user, the few settings read
// before any window exists, the forms, the start window and the message loop.

#include <string>

namespace velquor {

// What the main routine reads before the forms exist.
struct StartValues {
    int mlsType = 6;
    int deviceIn = 0, deviceOut = 0;
    int mainHandle = 0;  // "Shared"/"MainHandle" as found
    bool previousRunInterrupted = false;
    int mixerSelection = 0;
    std::string externalMixer;
};

// Reads (and writes back the mixer values); also sets the program-wide globals.
StartValues ReadStartValues();

// True when "MainHandle" found at start says the last run did not end normally.
bool InterruptedRun(int mainHandle);

// The main routine; returns the process's exit code (0 also for a second copy).
int RunProgram(int argc, char** argv);

}  // namespace velquor
