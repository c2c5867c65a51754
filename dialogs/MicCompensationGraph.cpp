#include "dialogs/MicCompensationGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include <QPainter>

#include "core/dsp/CompensationTables.h"
#include "core/files/ReaderChecks.h"
#include "core/shared/SettingsStore.h"
#include "core/windows/WeightWin.h"
#include "dialogs/DialogValues.h"
#include "dialogs/LocaleNumbers.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

int FreqToLogX(int width, double fMin, double fMax, double f) {
    if (f < 0 || fMin < 0 || fMax < 0) return 0;
    const double span = std::log10(fMax + 0.001) - std::log10(fMin + 0.001) + 0.001;
    return static_cast<int>(Round((std::log10(f + 0.001) - std::log10(fMin + 0.001)) / span * width));
}

namespace mic_graph {
int X(double freq) { return std::max(Left, Left + FreqToLogX(Width, 20, 48000, freq)); }
int Y(double db) { return ZeroDbY - static_cast<int>(Round(PixelsPerDb * db)); }
}  // namespace mic_graph

QImage EmptyMicGraph() { return WeightWin ? WeightWin->Image2Picture().copy() : weight_graph::CleanGraph(); }

void DrawSplineGraph(QImage& graph, const int freqs[16], const int gains[16], int degree, int totalGain) {
    using namespace mic_graph;
    QPainter p(&graph);
    p.setPen(Qt::red);
    p.setBrush(Qt::yellow);
    for (int k = 1; k <= 15; ++k) p.drawEllipse(QRect(QPoint(X(freqs[k]) - 2, Y(gains[k]) - 2), QPoint(X(freqs[k]) + 2, Y(gains[k]) + 2)));
    const int rate = InputSampleRate();
    ClearCompensationTable(MicCompCurve);
    BuildMicCompensation(14, rate, std::span<const int>(freqs, 16), std::span<const int>(gains, 16),
                         std::clamp(degree, 2, 39), totalGain);
    // The table holds the negative of the response: the curve shows the response.
    const double w = rate / 16384.0;
    p.setPen(QColor(0, 255, 0));
    QPoint at(Left, ZeroDbY + static_cast<int>(Round(PixelsPerDb * static_cast<double>(MicCompCurve[2]))));
    const auto first = static_cast<int>(Round(20 / w + 1)), last = static_cast<int>(Round(48000 / w + 1));
    for (int j = first; j <= std::min(last, CompensationTableLast); ++j) {
        const double v = std::clamp(static_cast<double>(MicCompCurve[j]), -25.0, 25.0);
        const QPoint to(Left + FreqToLogX(Width, 20, 48000, (j - 1) * w), ZeroDbY + static_cast<int>(Round(PixelsPerDb * v)));
        p.drawLine(at, to);
        at = to;
    }
}

namespace {

// The column texts: each starts at the first character that is neither a
// blank nor a comma and ends before its separator (a comma or a blank).
int cutColumns(const std::string& line, const ManufacturerLayout& layout, std::string columns[5]) {
    std::size_t pos = 0;
    int found = 0;
    for (int c = 1; c <= 4; ++c) {
        pos = line.find_first_not_of(" ,", pos);
        if (pos == std::string::npos) break;
        const std::size_t end = line.find(layout.comma[c] ? ',' : ' ', pos);
        columns[c] = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        ++found;
        if (end == std::string::npos) break;
        pos = end;
    }
    return found;
}

// Editors that save UTF-8 may open the file with a byte order mark: it is no
// part of the first line, which would otherwise be no number.
void skipByteOrderMark(std::istream& in) {
    char mark[3] = {};
    if (in.read(mark, 3) && std::string(mark, 3) == "\xEF\xBB\xBF") return;
    in.clear();
    in.seekg(0);
}

// A table that could not be written whole must not compensate: what is left of it goes.
ImportStatus conversionFailed(const std::string& dataFile) {
    std::remove(dataFile.c_str());
    ReportUnwritableDataFile(dataFile);
    return ImportStatus::Unknown;
}

}  // namespace

bool ParseManufacturerLine(const std::string& line, double& freq, double& resp, const ManufacturerLayout& layout) {
    freq = resp = -9999;
    std::string columns[5];
    if (cutColumns(line, layout, columns) == 0) return false;
    double value[5] = {};
    for (int c = 1; c <= 4; ++c) {
        if (columns[c].empty()) continue;
        const auto v = ReadLocaleFloat(columns[c]);
        if (!v) return false;
        value[c] = *v;
    }
    const auto give = [](double& target, double v) {
        if (target == -9999) target = v;
    };
    if (!columns[1].empty() && layout.columnRole[1] == 0) give(freq, value[1]);
    if (!columns[2].empty() && layout.columnRole[2] == 0) give(freq, value[2]);
    if (!columns[2].empty() && layout.columnRole[2] == 1) give(resp, value[2]);
    if (!columns[3].empty() && layout.columnRole[3] == 0) give(resp, value[3]);
    if (!columns[4].empty() && layout.columnRole[4] == 0) give(resp, value[4]);
    return true;
}

ImportStatus ImportManufacturerFile(const std::string& fileName, const ManufacturerLayout& layout, QImage* graph) {
    const std::string dataFile = MicCompensationDataFile();
    if (fileName.empty() || fileName == "<none>") {
        std::remove(dataFile.c_str());
        return ImportStatus::Unknown;
    }
    std::ifstream in(fileName);
    if (!in) {
        // The converted table of a file that is gone must not compensate later on.
        std::remove(dataFile.c_str());
        MessageDlg("Microphone Manufacturer File (" + fileName + ") not found\rCompensation Disabled", MsgType::Error);
        MicCompsFileManufacturer.clear();
        MicCompensation = false;
        return ImportStatus::Unknown;
    }
    // A Data folder that cannot be made (a file of that name, no rights) fails in the open below.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(dataFile).parent_path(), error);
    std::ofstream out(dataFile, std::ios::trunc);
    if (!out) return conversionFailed(dataFile);
    skipByteOrderMark(in);
    std::string line;
    for (int i = 0; i < layout.infoLines && std::getline(in, line); ++i) {
    }
    std::optional<QPainter> painter;
    if (graph) {
        *graph = EmptyMicGraph();
        painter.emplace(graph);
        painter->setPen(QColor(0, 255, 0));
        painter->setBrush(Qt::yellow);
    }
    QPoint at(mic_graph::Left, 0);
    bool firstRecognized = false, anyRecognized = false;
    int counter = 1;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++counter;
        double freq = 0, resp = 0;
        const bool ok = ParseManufacturerLine(line, freq, resp, layout);
        if (counter == 2) firstRecognized = ok;
        anyRecognized = anyRecognized || ok;
        const bool shown = resp > -25 && resp < 25;
        const QPoint point(mic_graph::X(freq), shown ? mic_graph::Y(resp) : mic_graph::ZeroDbY);
        // The curve starts at the first data line, understood or not (then on the 0 dB line).
        if (counter == 2) at = point;
        // A line without a frequency or a response has no point to give.
        if (!ok || freq == -9999 || resp == -9999) continue;
        if (counter <= 1024) out << LocaleFloatText(freq) << '\n' << LocaleFloatText(resp) << '\n';
        if (!painter) continue;
        if (freq < 20 && shown) at = point;
        else if (counter > 2 && freq >= 20 && freq <= 48000 && shown) {
            painter->drawLine(at, point);
            at = point;
        }
    }
    out.close();
    if (out.fail()) return conversionFailed(dataFile);
    if (counter > 1024) MessageDlg(TooManyPointsText, MsgType::Error);
    if (graph) return firstRecognized ? ImportStatus::Recognized : ImportStatus::NotRecognized;
    return anyRecognized ? ImportStatus::Recognized : ImportStatus::NotRecognized;
}

std::string NumberedLine(int number, const std::string& line) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "[Line %03d]    ", number);
    return prefix + line;
}

}  // namespace velquor
