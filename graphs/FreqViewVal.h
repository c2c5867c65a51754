#pragma once
// "View Values": a stay-on-top window listing sixteen frequency/value rows of
// a frequency window's data with colour swatches and a colour scale. The
// frequency window refreshes it after each of its refresh points.

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"
#include "graphs/ValuesWindow.h"

namespace velquor {

class TFreqViewVal : public ValuesWindow {
public:
    explicit TFreqViewVal(QWidget* parent = nullptr);

    int Tag = 0;
    Spectrum_ViewState ViewState;
    Extended ScaleBottom = 0;
    Extended ScaleTop = 1;

    void UpdateValues() override;
};

}  // namespace velquor
