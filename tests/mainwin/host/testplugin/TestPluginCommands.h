#pragma once
// The test plug-in's report codes of CommandToPlug(A, B, C, D), A first.

namespace TestCommand {
enum : int {
    Parameter = 100,      // B = parameter 1..52 -> C = its value (Extended in hundredths, text: its length)
    WindowName = 101,     // B = character index of the stored window name -> C = its code (-1 beyond)
    Windows = 102,        // B = window exists, C = OpenLocalForm calls, D = CloseLocalForm calls since load
    Actions = 103,        // B = ActionNow calls, C = the last N, D = MainToPlugParam calls since load
    SeenOutputs = 104,    // B, C, D = outputs 11, 12, 13 as the last SetWindowInfoMode received them
    WindowState = 105,    // B = visible, C = enabled
    UserCloses = 106,     // the user closes the window; B = still visible afterwards
    SetActionGain = 107,  // B = factor ActionNow applies to both banks (1: leaves them alone)
};
}
