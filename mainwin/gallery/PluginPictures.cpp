// The filter-banks and waterfall plug-ins after a measurement of the
// "Loudspeaker" model: the waterfall's first slice and finished waterfall over
// a selection A from the response's peak, and the filter banks on the third
// octave at 1000 Hz and on a custom Chebyshev band-pass. Each plug-in is
// opened as the menu opens it and refreshed as F5 does; the measurement model
// of the configuration is put back afterwards.

#include <cmath>
#include <cstdio>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>

#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainForm.h"
#include "mainwin/gallery/GalleryPictures.h"
#include "mainwin/host/PluginManager.h"
#include "platform/WindowMessages.h"

namespace velquor::gallery {

namespace {

constexpr int BrennicSlot = 130, TessalySlot = 131;

QWidget* TopLevel(const char* caption) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == caption && w->isVisible()) return w;
    return nullptr;
}

QAbstractButton* Button(QWidget* window, const char* text) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    std::fprintf(stderr, "gallery: no \"%s\" in %s\n", text, window->windowTitle().toLocal8Bit().constData());
    return nullptr;
}

bool Click(QWidget* window, const char* text) {
    QAbstractButton* button = Button(window, text);
    if (button) button->click();
    QApplication::processEvents();
    return button != nullptr;
}

// Opens the plug-in and refreshes it as F5 does; its window, or nullptr.
QWidget* OpenAndRefresh(const char* file, const char* caption) {
    if (!OpenPlugin(file)) return nullptr;
    MainForm->Refresh1Click();
    ProcessPostedMessages();
    QApplication::processEvents();
    QWidget* window = TopLevel(caption);
    if (!window) std::fprintf(stderr, "gallery: %s showed no \"%s\" window\n", file, caption);
    return window;
}

bool MeasureLoudspeaker() {
    const std::string model = Settings().ReadString("SimulatedCard", "Model", "Loopback");
    Settings().WriteString("SimulatedCard", "Model", "Loudspeaker");
    const bool measured = Measure();
    Settings().WriteString("SimulatedCard", "Model", model);
    ProcessPostedMessages();
    return measured;
}

// Selection A from a little before the peak of channel 1, 4096 samples long.
void SelectFromThePeak() {
    int peak = 1;
    for (int i = 1; i <= MLSLength; ++i)
        if (std::fabs(ImpulseResponse1[i]) > std::fabs(ImpulseResponse1[peak])) peak = i;
    const int start = std::max(1, peak - 2);
    IrSelectionA = {start, std::min(start + 4096, MLSLength), true, 0, 0};
}

bool SaveWaterfall(const QString& folder) {
    QWidget* window = OpenAndRefresh("Tessaly.so", "Waterfall Plot");
    if (!window) return false;
    // The Y autoscale fits the first slice's levels before the waterfall is drawn.
    bool ok = Click(window, "Auto") && Save(window, folder, "Tessaly-FirstSlice");
    ok = Click(window, "Waterfall") && Save(window, folder, "Tessaly-Waterfall") && ok;
    ClosePlugin(TessalySlot);
    return ok;
}

bool SaveFilterBanks(const QString& folder) {
    QWidget* window = OpenAndRefresh("Brennic.so", "Filter Banks");
    if (!window) return false;
    bool ok = Click(window, "IEC 1260 1/3 Octave Filters") && Save(window, folder, "Brennic-ThirdOctave1000");
    ok = Click(window, "Custom") && Click(window, "Chebyshev") && ok;
    for (QSpinBox* spin : window->findChildren<QSpinBox*>())
        if (spin->maximum() == 16) spin->setValue(8);  // the filter order
    if (auto* ripple = window->findChild<QLineEdit*>()) ripple->setText("2");
    ok = Save(window, folder, "Brennic-Chebyshev") && ok;
    ClosePlugin(BrennicSlot);
    return ok;
}

bool SavePluginPictures(const QString& folder) {
    if (!MeasureLoudspeaker()) {
        std::fprintf(stderr, "gallery: the Loudspeaker measurement did not end\n");
        return false;
    }
    SelectFromThePeak();
    const bool waterfall = SaveWaterfall(folder);
    return SaveFilterBanks(folder) && waterfall;
}

const bool registered = RegisterPictures("Filter banks and waterfall", SavePluginPictures);

}  // namespace

}  // namespace velquor::gallery
