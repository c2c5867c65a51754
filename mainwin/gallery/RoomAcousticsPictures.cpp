#include "mainwin/gallery/RoomAcousticsPictures.h"

#include <cmath>
#include <cstdio>

#include <QWidget>

#include "core/engine/RoomDevice.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainForm.h"
#include "mainwin/gallery/GalleryPictures.h"
#include "mainwin/host/PluginManager.h"

namespace velquor::gallery {

namespace {

constexpr int HalvernSlot = 132;
constexpr int RoomMlsType = 15;          // order 17: a period of 2.7 s holds the 2 s room
constexpr int DirectSoundElement = 241;  // 5 ms at 48 kHz

// The measurement: the card's room, mono 16-bit at the order that holds it.
bool MeasureRoom(const std::function<bool()>& measure) {
    Settings().WriteString("SimulatedCard", "Model", RoomModelName);
    Settings().WriteFloat("SimulatedCard", "Gain", 0.25);  // the room's echoes add up: below full scale
    MLSType = RoomMlsType;
    ApplyMeasurementFormat();
    if (!measure()) return false;
    // The direct sound, the largest sample, is moved to a few milliseconds
    // after the start, where a calibrated latency would put it.
    int peak = 1;
    for (int i = 1; i <= MLSLength; ++i)
        if (std::fabs(ImpulseResponse1[i]) > std::fabs(ImpulseResponse1[peak])) peak = i;
    const int period = MLSLength - 1;
    Settings().WriteInteger("SimulatedCard", "Latency", (period - (peak - 1) + DirectSoundElement - 1) % period);
    return measure();
}

}  // namespace

bool SaveRoomAcousticsPictures(const QString& folder, const std::function<bool()>& measure) {
    if (!MeasureRoom(measure)) {
        std::fprintf(stderr, "gallery: the measurement of the room did not end\n");
        return false;
    }
    const std::string file = PluginTable[HalvernSlot].FileName;
    if (file.empty() || !OpenPlugin(file)) {
        std::fprintf(stderr, "gallery: the room-acoustics plug-in was not found\n");
        return false;
    }
    MainForm->Refresh1Click();  // the plug-ins get the measured response
    QWidget* window = TopLevel("Form1", "Room Acoustics");
    bool ok = window != nullptr;
    ok = ok && Click(window, "Schroeder Int.") && Click(window, "CalcRT30");
    ok = ok && Save(window, folder, "RoomAcoustics");
    ok = ok && Click(window, "Ac. Par. Table") && Save(window, folder, "RoomAcousticsTable");
    ok = ok && Click(window, "Ac. Par. Graph") && Save(window, folder, "RoomAcousticsGraph");
    ok = ok && Click(window, "SpeedButton5");
    QWidget* copy = TopLevel("CopClip", "Copy to Clipboard");
    ok = ok && copy && Save(copy, folder, "RoomAcousticsCopClip");
    if (!ok) std::fprintf(stderr, "gallery: the room-acoustics window was not pictured\n");
    ClosePlugin(HalvernSlot);
    return ok;
}

}  // namespace velquor::gallery
