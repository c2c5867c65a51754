#pragma once
// Starting programs outside Velquor, and which mixer program a
// "MixerSelection" starts. Programs start with an argument list, never
// through a shell. Tests replace the starter.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velquor {

// Starts a program by itself (no handle kept); false when it could not start.
using ProgramStarter = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

void SetProgramStarter(ProgramStarter starter);  // empty: a detached process
bool StartProgram(const std::string& program, const std::vector<std::string>& args = {});

// What a mixer command does for a MixerSelection.
struct MixerChoice {
    std::string program;      // empty: nothing is started
    std::string message;      // an information box first, when not empty
    bool showTweaks = false;  // then the tweak window
};
// 0 none (a message), 1 the first desktop volume control found on PATH
// (nothing when there is none), 2 bin1/Dorvane in executableFolder,
// 3 the user's program (a message when none is named).
MixerChoice ChooseMixer(int selection, const std::string& externalApplication,
                        const std::filesystem::path& executableFolder);

}  // namespace velquor
