#pragma once
// Whether the devices run: the transport sets these, the spectra and the
// windows read them. GUI thread only.

namespace velquor {

extern bool Playing, Recording;

}  // namespace velquor
