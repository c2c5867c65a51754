#include "core/scales/GraphGeometry.h"

namespace velquor {

int GraphMarginLeft = BaseGraphMarginLeft;
int GraphMarginRight = BaseGraphMarginRight;
int GraphMarginTop = BaseGraphMarginTop;
int GraphMarginBottom = BaseGraphMarginBottom;
int GraphYTitleFontSize = BaseGraphYTitleFontSize;
int GraphXTitleFontSize = BaseGraphXTitleFontSize;
int GraphYLabelFontSize = BaseGraphYLabelFontSize;
int GraphXLabelFontSize = BaseGraphXLabelFontSize;
int GraphTitleFontSize = BaseGraphTitleFontSize;
int GraphPrintScale = 1;

void SetGraphPrintScale(int scale) {
    GraphPrintScale = scale < 1 ? 1 : scale;
    GraphMarginLeft = BaseGraphMarginLeft * GraphPrintScale;
    GraphMarginRight = BaseGraphMarginRight * GraphPrintScale;
    GraphMarginTop = BaseGraphMarginTop * GraphPrintScale;
    GraphMarginBottom = BaseGraphMarginBottom * GraphPrintScale;
    GraphYTitleFontSize = BaseGraphYTitleFontSize * GraphPrintScale;
    GraphXTitleFontSize = BaseGraphXTitleFontSize * GraphPrintScale;
    GraphYLabelFontSize = BaseGraphYLabelFontSize * GraphPrintScale;
    GraphXLabelFontSize = BaseGraphXLabelFontSize * GraphPrintScale;
    GraphTitleFontSize = BaseGraphTitleFontSize * GraphPrintScale;
}

}  // namespace velquor
