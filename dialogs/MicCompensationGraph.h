#pragma once
// The microphone window's graph and the maker's calibration files: the
// logarithmic frequency axis, the drawing of the points and of the curve the
// program compensates, and the conversion of a maker's table into the
// program's compensation data file. No widgets.

#include <string>

#include <QImage>

namespace velquor {

// round((lg(F + 0.001) - lg(FMin + 0.001)) / (lg(FMax + 0.001) - lg(FMin + 0.001) + 0.001) x Width); 0 for a negative frequency.
int FreqToLogX(int width, double fMin, double fMax, double f);

namespace mic_graph {
constexpr int Left = 39, Width = 356, ZeroDbY = 81;
constexpr double PixelsPerDb = 2.6;
int X(double freq);      // 39 + FreqToLogX(356, 20, 48000, f), never left of 39
int Y(double db);        // 81 - round(2.6 x dB)
}  // namespace mic_graph

// The clean graph of the weighting viewer, to draw on.
QImage EmptyMicGraph();

// Spline method: the 15 points (elements 1..15) as dots, MicCompCurve built
// at order 14 for the input rate and drawn (limited to +-25 dB).
void DrawSplineGraph(QImage& graph, const int freqs[16], const int gains[16], int degree, int totalGain);

// ---- the maker's file ----
struct ManufacturerLayout {
    int infoLines = 0;
    int columnRole[5] = {};   // 1..4: the radio items (column 1: 0 Freq., 1 Index; 2: 0 Freq., 1 Resp.; 3, 4: 0 Response, 1 Phase)
    bool comma[5] = {};       // 1..4: the column ends with a comma
};

// -9999 where a value is not given; false for a line that is not understood.
bool ParseManufacturerLine(const std::string& line, double& freq, double& resp, const ManufacturerLayout& layout);

enum class ImportStatus { Unknown, Recognized, NotRecognized };
// Converts the file into MicCompensationDataFile() (at most 1023 points, the
// 1024-point message once when there are more) and, with a graph, draws the
// response. The status tells whether the first data line (draw) or any data
// line (check) was understood. A missing file switches the compensation off
// with a message and clears the maker's file name; it and "<none>" give
// Unknown (the status shown stays); so does a data file that cannot be
// written, which is reported and removed.
ImportStatus ImportManufacturerFile(const std::string& fileName, const ManufacturerLayout& layout, QImage* graph);

constexpr const char* TooManyPointsText =
    "Maximum allowed number of data points for microphone compensation is 1024!\rData below point number 1024 will be "
    "ignored";

// "[Line 001]    text" for the viewer.
std::string NumberedLine(int number, const std::string& line);

}  // namespace velquor
