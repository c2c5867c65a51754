#pragma once
// Documents and programs outside Velquor: the PDF manual, the maker's pages,
// and the system-information program (started through platform/ProgramLauncher,
// which also chooses the mixer programs); documents open in the desktop's
// viewer. Tests replace the opener.

#include <functional>
#include <string>

#include "platform/ProgramLauncher.h"

namespace velquor {

// Opens a document or web address with the desktop; false when it could not.
using DocumentOpener = std::function<bool(const std::string& url)>;

void SetDocumentOpener(DocumentOpener opener);  // empty: the desktop's
bool OpenDocument(const std::string& url);
// Opens a local file as a file URL of its absolute path: a bare path would be
// read as an address, so "#", "?" and a leading "-" in its name would change
// what the desktop opens.
bool OpenLocalFile(const std::string& path);

// The maker's pages: "FOptions"/"MakerPagesUrl", by default the page the
// program ships, Data/Help/index.html beside the executable, as a file URL.
std::string MakerPagesUrl();
// The question asked before the browser opens.
std::string BrowserQuestion(const std::string& url);

// Only an existing regular file whose name ends ".pdf" is handed to the viewer.
bool IsOpenablePdf(const std::string& path);

// The first system-information program found on PATH; empty when there is none.
std::string SystemInfoProgram();

}  // namespace velquor
