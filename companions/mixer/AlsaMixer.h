#pragma once
// ALSA's simple mixer of one device ("default", "hw:0", ...) as a mixer
// device, laid out by AlsaLayout.h. Change events come from the mixer's poll
// descriptors through socket notifiers. A mixer that vanishes while open
// (a card unplugged) fails every later read and write.

#include <memory>
#include <string>
#include <vector>

#include "companions/mixer/MixerDevice.h"

namespace velquor::mixer {

// "hw:N" for every sound card, in card order.
std::vector<std::string> AlsaCardNames();
// True when the device's mixer opens and loads.
bool AlsaMixerUsable(const std::string& device);
// nullptr when it does not.
std::unique_ptr<MixerDevice> OpenAlsaMixer(const std::string& device);

}  // namespace velquor::mixer
