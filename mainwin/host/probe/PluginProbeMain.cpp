// Loads one plug-in library and calls its identity exports, so that the host
// learns in a child process whether loading it crashes or hangs.
// Command line: LIBRARY PROGRAM_PID, the process id of the program that starts it.
// Exit status 0: loaded and answered; 3: the loader refused the file (the
// host reports that itself); 2: bad command line; 4: that program had ended
// already. A crash ends by a signal.
// The probe dies with the program that started it: a plug-in that hangs at
// load would otherwise keep it asleep for ever once that program is killed.

#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "plugins/common/VelquorPlugin.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LIBRARY PROGRAM_PID\n", argv[0]);
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A program that died before the line above sends no signal: the probe has another parent by now. The pid
    // comes from the program, since the probe's own first look may already be too late.
    if (getppid() != static_cast<pid_t>(std::strtol(argv[2], nullptr, 10))) return 4;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        std::fprintf(stderr, "%s\n", reason ? reason : "not loaded");
        return 3;
    }
    for (const char* name : {"GetName", "GetVersion", "GetType", "GetOpenType", "GetDescription", "GetRefreshType",
                             "GetCopyright", "GetValidate", "GetItemsYAxis", "GetItemsYScale"}) {
        if (auto f = reinterpret_cast<VqTextFunction>(dlsym(library, name))) (void)f();
    }
    for (const char* name : {"GetTag", "GetMinYScale", "GetMaxYScale", "GetOffsetYScale", "GetMemoryAllocation"}) {
        if (auto f = reinterpret_cast<VqIntegerFunction>(dlsym(library, name))) (void)f();
    }
    if (auto f = reinterpret_cast<VqSchemeFunction>(dlsym(library, "GetSharedMemoryScheme"))) {
        std::uint8_t toPlug[5] = {255, 255, 255, 255, 255}, toMain[5] = {255, 255, 255, 255, 255};
        f(toPlug, toMain);
    }
    dlclose(library);
    return 0;
}
