/*
 * Combines several spectra or impulse responses element by element into one result file.
 * RunFileOperation checks names, sizes and rates, then asks for the result's name, and only after
 * that touches DataBank 4, to which each source is added from DataBank 3 times its weight. Both
 * banks are global, so their former contents are lost. Spectra occupy elements 0 to values - 1 and
 * responses elements 1 to values; reading, summing and writing must agree on that. The last
 * source's header supplies the result's rate and channel text.
 */
#include "dialogs/FileOperations.h"

#include <algorithm>
#include <filesystem>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/DataFileWriters.h"
#include "core/files/ExtraInfoTrailer.h"
#include "core/shared/SharedTypes.h"
#include "dialogs/LocaleNumbers.h"
#include "platform/AsciiCase.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

const std::string Dashes(52, '-');

// Whole banks: a source may fill every element, and bank 4 is scratch of other computations.
void clearBank(DataBankArray& bank) { std::fill(bank.begin(), bank.end(), ComplexValue{}); }

struct SourceSize {
    bool valid = false;
    int values = 0;    // .spe: complex values (size + 1); .ire: samples per channel
    int channels = 1;
    WavHeaderFields header;
};

// Returns false so that a refusal can be written as one return statement.
bool warn(const std::string& text) {
    MessageDlg(text, MsgType::Warning);
    return false;
}

SourceSize readSize(const std::string& path, FileOpType type, std::vector<std::string>& log) {
    SourceSize s;
    s.valid = ReadWavHeaderFields(path, s.header);
    CloseReadFile();
    if (type == FileOpType::Spectra) {
        // A complex value takes 16 bytes: 65552 data bytes give 4097 values and a logged size of
        // 4096.
        const int size = s.header.DataBytes / 16 - 1;
        s.values = size + 1;
        log.push_back("Size=" + std::to_string(size));
    } else {
        s.channels = s.header.ChannelText == "MONO" ? 1 : 2;
        // Below 8 bits the divisor would be 0, so the count is set to 0 instead. With 32 bits,
        // 262144 data bytes give 65536 values, logged as 64K.
        s.values = s.header.Bits >= 8 ? s.header.DataBytes / (s.header.Bits / 8) : 0;
        log.push_back("Size=" + std::to_string(s.values / 1024) + "K " + s.header.ChannelText);
    }
    log.push_back(Dashes);
    return s;
}

// equivalent follows links but needs existing files; the canonical comparison also covers a result
// that does not exist yet, so "/d/./a.spe" is recognised as "/d/a.spe".
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

// The sources' sizes and rates agree, fit a bank and are narrow-band spectra.
bool checkSources(const FileOperation& op, std::vector<SourceSize>& sizes, std::vector<std::string>& log) {
    const bool spectra = op.type == FileOpType::Spectra;
    // Both flags gather over the whole list, so the log names each file before one of these
    // refusals, and a mismatch is reported ahead of a differing rate. The two returns inside the
    // loop stop at once.
    bool mismatch = false, otherRate = false;
    for (const std::string& path : op.files) {
        std::string folder, name, ext;
        SplitFilePath(path, folder, name, ext);
        log.push_back("Check " + name);
        sizes.push_back(readSize(path, op.type, log));
        const SourceSize& s = sizes.back();
        // Testing the first file is enough: a later file of another size fails as a mismatch.
        if (spectra && sizes.size() == 1 && s.values - 1 < 1000)
            return warn("Only narrow band files are allowed for this operation");
        // The size of a file that is no data file is whatever its bytes say: it fails the size check.
        if (s.valid && s.values >= DataBankElements)
            return warn(name + " holds more values than a data bank (" + std::to_string(DataBankElements - 1) + ")");
        const SourceSize& first = sizes.front();
        mismatch = mismatch || !s.valid || s.values != first.values || s.channels != first.channels;
        // Bin k of a spectrum, sample k of a response, stand for other frequencies and times at another rate.
        otherRate = otherRate || s.header.SampleRate != first.header.SampleRate;
    }
    if (!mismatch && !otherRate) log.push_back("Check OK");
    log.push_back(Dashes);
    if (mismatch)
        return warn(spectra ? "Please select only files with the same size!"
                            : "Please select only files with the same size and number of channels!");
    if (otherRate) return warn("Please select only files with the same sample rate!");
    return true;
}

// Reads one source into bank 3; false when the reader refused it.
bool readSource(const std::string& path, FileOpType type, int values, int channels) {
    DataBankArray& bank = DataBank[3];
    // A mono response does not write Im, so the zeros set here are what the sum adds for it.
    clearBank(bank);
    int bytes = 0, rate = 0, count = 0;
    std::uint8_t align = 0, bits = 0;
    std::string text;
    if (type == FileOpType::Spectra)
        return LoadSpectrumValues(std::span(bank.data(), static_cast<std::size_t>(values)), path, bytes, rate, align,
                                  bits, text);
    std::vector<Extended> left(static_cast<std::size_t>(values) + 1), right(left.size());
    if (!LoadImpulseFile(left, right, path, count, rate, align, bits, text)) return false;
    // Samples move up by one: left[0] goes to bank[1]. checkSources has kept values below
    // DataBankElements, so bank[values] exists.
    for (int i = 1; i <= values; ++i) {
        bank[i].Re = static_cast<double>(left[i - 1]);
        if (channels == 2) bank[i].Im = static_cast<double>(right[i - 1]);
    }
    return true;
}

bool writeResult(const FileOperation& op, const std::string& result, const SourceSize& last, int values,
                 const std::string& listText) {
    const DataBankArray& sum = DataBank[4];
    if (op.type == FileOpType::Spectra) {
        return SaveSpectrumFile(sum, "Narrow Band(Plugin) ", 4, result, values * 16, last.header.SampleRate, 16, 128,
                                last.header.ChannelText, "Averaged spectra. Files: \r" + listText);
    }
    std::vector<Extended> left(static_cast<std::size_t>(values)), right(left.size());
    // Undoes the shift of readSource; for mono sources right receives the zeros left in Im.
    for (int i = 1; i <= values; ++i) {
        left[i - 1] = sum[i].Re;
        right[i - 1] = sum[i].Im;
    }
    ExtraInfoTrailer trailer;
    trailer.Kind = ExtraInfoKind::ImpResp;
    trailer.Comment = "Averaged I.R. Files: \r" + listText;
    return SaveImpulseFile(left, right, result, values, last.header.SampleRate, last.header.ChannelText, trailer);
}

}  // namespace

void SplitFilePath(const std::string& fullName, std::string& folder, std::string& name, std::string& extension) {
    // Three characters without the dot: "/data/a.spe" gives "/data", "a.spe" and "spe".
    extension = fullName.size() >= 3 ? fullName.substr(fullName.size() - 3) : fullName;
    const auto slash = fullName.rfind('/');
    if (slash == std::string::npos) {
        folder = name = fullName;
        return;
    }
    folder = fullName.substr(0, slash);
    name = fullName.substr(slash + 1);
}

std::optional<double> CommentWeight(const std::string& comment, bool customWeights, bool& found,
                                    std::string& text) {
    found = false;
    text.clear();
    const auto open = comment.find('[');
    // No bracket pair means weight 1 with found false, so ordinary comments pass unweighted and
    // unlogged.
    if (!customWeights || open == std::string::npos || comment.find(']', open) == std::string::npos) return 1.0;
    found = true;
    const auto end = comment.find(']');
    // open + 3 skips "[W=". For "[W=0,75]" open is 0 and end is 7, giving the four characters
    // "0,75". A tag too short for this, such as "[W]" with end 2, returns no weight, which stops
    // the whole operation.
    if (end < open + 3) return std::nullopt;
    text = comment.substr(open + 3, end - open - 3);
    return ReadLocaleFloat(text);
}

std::string ResultFileName(const std::string& chosen, FileOpType type) {
    const std::string ext = type == FileOpType::Spectra ? ".spe" : ".ire";
    // For spectra "mean" becomes "mean.spe" and "mean.ire" becomes "mean.ire.spe", while
    // "MEAN.SPE" stays.
    if (chosen.size() >= 4 && AsciiUpper(chosen.substr(chosen.size() - 4)) == AsciiUpper(ext)) return chosen;
    return chosen + ext;
}

bool RunFileOperation(const FileOperation& op, std::vector<std::string>& log) {
    // An empty list returns before log.clear(), leaving the caller's lines alone.
    if (op.files.empty()) return warn("No files selected!");
    log.clear();
    const bool spectra = op.type == FileOpType::Spectra;
    std::string listText;
    for (const std::string& path : op.files) {
        std::string folder, name, ext;
        SplitFilePath(path, folder, name, ext);
        if (AsciiUpper(ext) != (spectra ? "SPE" : "IRE"))
            return warn(spectra ? "Please select only SPE files!" : "Please select only IRE files!");
        listText += name + "\r";
    }
    std::vector<SourceSize> sizes;
    if (!checkSources(op, sizes, log)) return false;

    const std::string chosen = op.chooseResult ? op.chooseResult() : std::string();
    if (chosen.empty()) return false;
    const std::string result = ResultFileName(chosen, op.type);
    // Writing over a source would destroy input, so this is refused outright, before the question
    // whether an existing file may be replaced. It needs the name with its final extension.
    for (const std::string& path : op.files)
        if (sameFile(path, result))
            return warn(result + " is one of the selected files: please choose another name for the result");
    std::error_code error;  // a name the system refuses (too long) fails in the write, which says so
    if (std::filesystem::exists(result, error) &&
        MessageDlg(result + " already exists.\rDo you want to replace it?", MsgType::Confirmation,
                   MsgButtons::YesNo) != MsgResult::Yes)
        return false;

    // The bank accumulates and must start at zero. The questions to the user are over by now, so a
    // cancel leaves it as it was.
    clearBank(DataBank[4]);
    const int values = sizes.front().values;
    const int channels = sizes.front().channels;
    const int first = spectra ? 0 : 1, last = spectra ? values - 1 : values;
    for (const std::string& path : op.files) {
        std::string folder, name, ext;
        SplitFilePath(path, folder, name, ext);
        log.push_back("Loading " + name);
        std::string comment;
        ReadTrailerComment(path, spectra, comment);
        bool found = false;
        std::string text;
        const std::optional<double> weight = CommentWeight(comment, op.customWeights, found, text);
        // A malformed weight ends the run with bank 4 partly summed and nothing written.
        if (!weight) {
            MessageDlg("'" + text + "' is not a valid floating point value", MsgType::Error);
            return false;
        }
        if (found) log.push_back("Found custom Weight = " + LocaleFloatText(*weight));
        if (!readSource(path, op.type, values, channels)) return false;
        log.push_back(Dashes);
        for (int i = first; i <= last; ++i) {
            DataBank[4][i].Re += *weight * DataBank[3][i].Re;
            DataBank[4][i].Im += *weight * DataBank[3][i].Im;
        }
    }
    if (op.operation == FileOpKind::Average) {
        // Divides by the number of files, not by the sum of the weights: values 4 and 8 with
        // weights 1 and 0.5 give (4 + 4) / 2 = 4.
        const double n = static_cast<double>(op.files.size());
        for (int i = first; i <= last; ++i) {
            DataBank[4][i].Re /= n;
            DataBank[4][i].Im /= n;
        }
    }
    // Logged ahead of the write, so a log that ends here means that the values were computed but
    // not saved.
    log.push_back("Operation OK");
    if (!writeResult(op, result, sizes.back(), values, listText)) return false;
    log.push_back("Saved file");
    log.push_back(result);
    return true;
}

}  // namespace velquor
