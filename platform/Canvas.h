#pragma once
// A drawing surface with the calls the graph windows are written against,
// over a QPainter on a QImage. Colours are stored 0x00BBGGRR and turned into
// QColor only when drawn; fonts are sized at 96 dpi, so a point size gives
// the same pixels on every machine. No anti-aliasing: every pixel is exact.
//
// Conventions kept from the stored drawing code:
// - TextOut puts the top-left corner of the text cell at (x, y) and, unless
//   the brush is clear, fills the cell with the brush colour first;
// - Rectangle and FillRect cover x1..x2 - 1 and y1..y2 - 1 (right and bottom
//   edges left out); Rectangle outlines with the pen and fills with the brush;
// - LineTo draws from the pen position and moves it (both end points drawn);
// - pen modes are raster operations on the image: copy, XOR, and
//   mask-pen-not (pen AND NOT screen).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>

class QImage;
class QPainter;
class QFont;

namespace velquor {

enum class PenMode { Copy, Xor, MaskPenNot };
enum class PenStyle { Solid, Dot, Clear };
enum class BrushStyle { Solid, Clear };

struct CanvasPen {
    std::uint32_t Color = 0;  // 0x00BBGGRR
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
    PenMode Mode = PenMode::Copy;
};

struct CanvasBrush {
    std::uint32_t Color = 0xFFFFFF;
    BrushStyle Style = BrushStyle::Solid;
};

struct CanvasFont {
    std::string Name = "Arial";  // "Small Fonts", "Arial", "Times New Roman", ...
    int Size = 8;                // points at 96 dpi
    std::uint32_t Color = 0;
    bool Italic = false;
    bool Bold = false;
};

// The family that stands in for a font name of the stored layouts.
std::string CanvasFontFamily(const std::string& name);
// The QFont a canvas font stands for (pixel size from points at 96 dpi).
QFont CanvasQFont(const CanvasFont& font);

class Canvas {
public:
    // Draws on image, which must outlive the canvas; the image is converted
    // to 32-bit RGB when it is not already.
    explicit Canvas(QImage& image);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;

    int Width() const;
    int Height() const;
    QPoint PenPos() const { return penPos_; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const std::string& text);
    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(int x1, int y1, int x2, int y2);
    // A closed polygon outlined with the pen and filled with the brush.
    void Polygon(const std::vector<QPoint>& points);
    // Copies source (any size) stretched into x1..x2 - 1, y1..y2 - 1.
    void StretchDraw(int x1, int y1, int x2, int y2, const QImage& source);

    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    // The colour of one pixel as 0x00BBGGRR; -1 outside the image.
    std::int64_t Pixel(int x, int y) const;

    // The painter for drawing code that needs more than these calls; its
    // pen, brush and font are set by the calls above before each use.
    QPainter& Painter() { return *painter_; }

private:
    void ApplyPen();
    void ApplyBrush();

    QImage& image_;
    std::unique_ptr<QPainter> painter_;
    QPoint penPos_{0, 0};
};

// Writes text at (x, y) turned by escapement tenths of a degree counter-
// clockwise (900: reading upward); (x, y) is the top-left corner of the text
// before turning. The canvas font is left as it was.
void TextOutRotated(Canvas& canvas, int x, int y, int escapement, const std::string& text);

}  // namespace velquor
