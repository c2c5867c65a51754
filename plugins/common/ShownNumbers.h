#pragma once
// Numbers as the plug-in windows show them: with the decimal separator of the
// user's LC_NUMERIC. Files, exports and clipboard texts keep the point; the
// readers of typed numbers take either separator.

#include <string>

namespace velquor::plugin {

// A number text written with a point (FloatToStr, FloatToStrF), every point
// replaced by the user's decimal separator.
std::string Shown(std::string pointText);

}  // namespace velquor::plugin
