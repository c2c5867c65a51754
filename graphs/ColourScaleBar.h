#pragma once
// The colour scale of the values windows: line i of a bar H pixels high in
// the ramp's colour of (H - i) / H, so the colour of 1 is at the top.

#include <cstdint>

#include <QWidget>

#include "platform/math/Extended.h"

namespace velquor {

class ColourScaleBar : public QWidget {
public:
    using Ramp = void (*)(Extended, std::uint8_t&, std::uint8_t&, std::uint8_t&);
    ColourScaleBar(Ramp ramp, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Ramp ramp_;
};

}  // namespace velquor
