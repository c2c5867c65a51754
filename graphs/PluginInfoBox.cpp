/*
 * Composes a report on one plug-in from its PluginTable entry and from answers obtained through
 * the graph host and the plug-in host, then shows it in a box. The graph host is required; without
 * a plug-in host the window facts stay at the defaults of PluginWindowInfo. The queries are
 * ordered: parameters are sent before the window facts are asked for, and the command goes out
 * before the shared memory scheme is read.
 */
#include "graphs/PluginInfoBox.h"

#include <cmath>

#include "core/host/GraphHost.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SharedTypes.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

std::string YesNo(bool v) { return v ? "YES" : "NO"; }

std::string Pair(int a, int b) { return std::to_string(a) + "-" + std::to_string(b); }

}  // namespace

std::string PluginInfoText(int slot) {
    GraphHost* graph = CurrentGraphHost();
    // The kind is tested before slot indexes PluginTable; a slot that is no plug-in kind gives an
    // empty text.
    if (!graph || !IsPluginKind(slot)) return {};
    const PlugInfo& plug = PluginTable[static_cast<std::size_t>(slot)];
    const std::string& f = plug.FileName;
    PluginHost* host = CurrentPluginHost();

    PluginWindowInfo info;
    if (host) {
        host->SendMainToPlugParam(f, slot);
        host->PluginSetWindowInfoMode(f, info);
    }
    const bool exchange = graph->TestPluginDataExchange(f);
    const int megabytes = static_cast<int>(Round(graph->PluginGetMemoryAllocation(f) / 1048576.0L));

    std::string t = plug.Name + ", Vr." + plug.Version + "\r\r";
    t += "- Domain: " + plug.DataType + "\r";
    t += exchange ? "- Data exchange: OK\r" : "- Data exchange NOT Working\r";
    t += "- Description: " + plug.Description + "\r";
    t += "- ID Type: " + std::to_string(graph->PluginGetTag(f)) + "\r";
    // A bank of 256K complex doubles takes 256 x 1024 x 16 bytes = 4 MB, hence the division by 4:
    // 64 MB are 16 banks. A remainder is dropped, so 10 MB count as 2.
    t += "- Memory Allocation: " + std::to_string(megabytes) + " Mb (" + std::to_string(megabytes / 4) +
         "x256K Complex double precision data banks)\r";
    t += "- Opened Windows: " + std::to_string(plug.OpenCount) + "\r";

    int a = 1, b = 2, c = 3, d = 4;
    graph->PluginCommandToPlug(f, a, b, c, d);
    if (host) host->SendMainToPlugParam(f, slot);
    // 255 means "not required" in the tests below, so entries the plug-in leaves untouched add
    // nothing to the list.
    std::array<std::uint8_t, 5> toPlug{255, 255, 255, 255, 255}, toMain{255, 255, 255, 255, 255};
    graph->PluginGetSharedMemoryScheme(f, toPlug, toMain);

    t += "- Requires: ";
    if (toPlug[0] != 255) t += "Scope Selection, ";
    if (toPlug[1] != 255) t += "I.R. Selection (A), ";
    if (toPlug[2] != 255) t += "I.R. Selection (B), ";
    t += "\r- Data Window Type: " + info.S8 + "\r";
    t += "- Forced Data Selection: " + YesNo(info.S7) + "\r";
    if (info.S7) {
        t += "  - Scope Sel.: " + Pair(info.S1, info.S2) + "\r";
        t += "  - I.R. Sel.(A): " + Pair(info.S3, info.S4) + "\r";
        t += "  - I.R. Sel.(B): " + Pair(info.S5, info.S6) + "\r";
    }
    t += "- Forced Data Subtraction: " + YesNo(info.S9) + "\r";
    if (info.S9) {
        t += "  - Subtracted Data FFT Points: " + Pair(info.S14, info.S15) + "\r";
        t += "  - Free Field Data FFT Points: " + Pair(info.S16, info.S17) + "\r";
    }
    t += "- Transmission Measurement: " + YesNo(info.S10) + "\r";
    // Reads the same S14 to S17 as the subtraction block, so with both flags set the same ranges
    // appear twice under different labels.
    if (info.S10) {
        t += "  - Transmitted Data FFT Points: " + Pair(info.S14, info.S15) + "\r";
        t += "  - Free Field  Data FFT Points: " + Pair(info.S16, info.S17) + "\r";
    }
    t += "- Credits: " + plug.Credits;
    return t;
}

void ShowPluginInfoBox(int slot) {
    // Repeats the tests of PluginInfoText, which returns an empty text in these cases, so that no
    // empty box appears.
    if (!CurrentGraphHost() || !IsPluginKind(slot)) return;
    MainWindowHost* main = CurrentMainWindowHost();
    if (main) main->SetBusyCursor(true);
    const std::string text = PluginInfoText(slot);
    // Must come before the box, or the busy cursor would stay on while the user reads it. A return
    // added between the two calls would have to reset it too.
    if (main) main->SetBusyCursor(false);
    ShowMessageOverPlugins(text, MsgType::Information);
}

}  // namespace velquor
