#pragma once
// What the main window calls on a graph window (frequency or time) when the
// data or the settings changed: the window recomputes its picture (the
// refresh point) and repaints. A paint alone only shows the last picture.

#include <QSize>

namespace velquor {

class GraphWindow {
public:
    virtual ~GraphWindow() = default;
    virtual void RefreshGraph() = 0;
    // The smallest size its frame may be dragged to (empty: no limit).
    virtual QSize MinimumFrameSize() const { return {}; }
};

}  // namespace velquor
