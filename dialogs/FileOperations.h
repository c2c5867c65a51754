#pragma once
// Average or sum of narrow-band spectra (.spe) or impulse responses (.ire),
// each optionally weighted by the "[W=x]" of its trailer comment. Works in
// DataBank 3 (each source) and 4 (the result). Sources are only read; the
// result is written only when everything was computed, through the writers'
// temporary file. No widgets.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velquor {

enum class FileOpType { Spectra = 0, ImpulseResponses = 1 };
enum class FileOpKind { Average = 0, Sum = 1 };

struct FileOperation {
    std::vector<std::string> files;  // full paths, in list order
    FileOpType type = FileOpType::Spectra;
    FileOpKind operation = FileOpKind::Average;
    bool customWeights = true;
    // Asks for the result's name ("Save operation result as..."); empty = cancelled.
    std::function<std::string()> chooseResult;
};

// extension := the last three characters; folder := the text before the last
// "/", name := the text after it; without "/" folder and name are the whole text.
void SplitFilePath(const std::string& fullName, std::string& folder, std::string& name, std::string& extension);

// The weight of a comment: 1, unless custom weights are on and the comment
// holds "[" and a later "]": then the text from the third character after "["
// up to the first "]" (text). Empty when that text is no number.
std::optional<double> CommentWeight(const std::string& comment, bool customWeights, bool& found, std::string& text);

// ".spe"/".ire" appended unless the name ends in it (any case).
std::string ResultFileName(const std::string& chosen, FileOpType type);

// "Proceed": every step, its refusals (warning boxes) and the log lines.
// True when the result file was written.
bool RunFileOperation(const FileOperation& op, std::vector<std::string>& log);

}  // namespace velquor
