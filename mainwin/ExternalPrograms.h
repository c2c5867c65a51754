#pragma once
// Documents and programs outside Velquor: the PDF manual, the maker's pages,
// the mixer programs and the system-information program. Programs start with
// an argument list, never through a shell; documents open in the desktop's
// viewer. Tests replace both openers.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velquor {

// Opens a document or web address with the desktop; false when it could not.
using DocumentOpener = std::function<bool(const std::string& url)>;
// Starts a program by itself (no handle kept); false when it could not start.
using ProgramStarter = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

void SetDocumentOpener(DocumentOpener opener);  // empty: the desktop's
void SetProgramStarter(ProgramStarter starter);  // empty: a detached process
bool OpenDocument(const std::string& url);
bool StartProgram(const std::string& program, const std::vector<std::string>& args = {});

// The maker's pages: "FOptions"/"MakerPagesUrl", by default the page the
// program ships, Data/Help/index.html beside the executable, as a file URL.
std::string MakerPagesUrl();
// The question asked before the browser opens.
std::string BrowserQuestion(const std::string& url);

// Only an existing regular file whose name ends ".pdf" is handed to the viewer.
bool IsOpenablePdf(const std::string& path);

// What the mixer command does for a MixerSelection.
struct MixerChoice {
    std::string program;     // empty: nothing is started
    std::string message;     // an information box first, when not empty
    bool showTweaks = false; // then the tweak window, without waiting
};
MixerChoice ChooseMixer(int selection, const std::string& externalApplication,
                        const std::filesystem::path& executableFolder);

// The first system-information program found on PATH; empty when there is none.
std::string SystemInfoProgram();

}  // namespace velquor
