#include "core/scales/GraphGeometry.h"

namespace velquor {

int GraphMarginLeft = BaseGraphMarginLeft;
int GraphMarginRight = BaseGraphMarginRight;
int GraphMarginTop = BaseGraphMarginTop;
int GraphMarginBottom = BaseGraphMarginBottom;

}  // namespace velquor
