#pragma once
// "Time Data Values": a stay-on-top window listing sixteen consecutive
// samples of the Scope data or the impulse responses with their times and a
// colour swatch each; the time window that opened it feeds it at its
// refresh points.

#include "graphs/ValuesWindow.h"
#include "platform/math/Extended.h"

namespace velquor {

class TTimeViewVal : public ValuesWindow {
public:
    explicit TTimeViewVal(QWidget* parent = nullptr);

    int Tag = 0;            // 0 Scope, 1 impulse response
    Extended ScaleMax = 1;  // the magnitude the colour scale spans

    void UpdateValues() override;
};

}  // namespace velquor
