/*
 * Draws through one QPainter that stays open on the image as long as the canvas lives. Pen, Brush
 * and Font are plain public data that the drawing calls turn into Qt objects when they need them,
 * so a change takes effect at the next call. Calls that apply the pen also set its raster
 * operation and put source-over back afterwards, so a XOR pen does not affect later text or fills.
 * TextOutRotated turns the same painter around an ordinary TextOut.
 */
#include "platform/Canvas.h"

#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "platform/Colors.h"

namespace velquor {

namespace {

constexpr int ScreenDpi = 96;

// XOR undoes itself: the same line drawn a second time brings back the pixels below it. Copy ends
// in source-over, which for opaque colours simply replaces the pixel.
QPainter::CompositionMode CompositionOf(PenMode mode) {
    switch (mode) {
        case PenMode::Xor: return QPainter::RasterOp_SourceXorDestination;
        case PenMode::MaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
        case PenMode::Copy: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

}  // namespace

std::string CanvasFontFamily(const std::string& name) {
    if (name == "Times New Roman") return "Liberation Serif";
    if (name == "Courier New") return "Liberation Mono";
    // "Small Fonts", Arial and anything unknown.
    return "Liberation Sans";
}

QFont CanvasQFont(const CanvasFont& font) {
    QFont f(QString::fromStdString(CanvasFontFamily(font.Name)));
    // Size 8 gives 8 x 96 / 72 = 10.67, rounded to 11 pixels. The lower bound of 1 is there
    // because Qt refuses a pixel size of 0 or less.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * ScreenDpi / 72.0))));
    f.setItalic(font.Italic);
    f.setBold(font.Bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

Canvas::Canvas(QImage& image) : image_(image) {
    // The conversion replaces the caller's own image, as image_ is a reference. It has to come
    // before the painter opens, since an image cannot be exchanged while it is being painted on.
    if (image_.format() != QImage::Format_RGB32) image_ = image_.convertToFormat(QImage::Format_RGB32);
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
}

Canvas::~Canvas() { painter_->end(); }

int Canvas::Width() const { return image_.width(); }
int Canvas::Height() const { return image_.height(); }

void Canvas::ApplyPen() {
    if (Pen.Style == PenStyle::Clear) {
        painter_->setPen(Qt::NoPen);
    } else {
        QPen pen(BgrColor(Pen.Color));
        // Qt takes width 0 as a cosmetic pen, so smaller widths count as 1.
        pen.setWidth(std::max(1, Pen.Width));
        pen.setStyle(Pen.Style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
        pen.setCapStyle(Qt::SquareCap);
        painter_->setPen(pen);
    }
    painter_->setCompositionMode(CompositionOf(Pen.Mode));
}

void Canvas::ApplyBrush() {
    painter_->setBrush(Brush.Style == BrushStyle::Solid ? QBrush(BgrColor(Brush.Color)) : QBrush(Qt::NoBrush));
}

void Canvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }

void Canvas::LineTo(int x, int y) {
    ApplyPen();
    const QPoint to(x, y);
    painter_->drawLine(penPos_, to);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    penPos_ = to;
}

void Canvas::TextOut(int x, int y, const std::string& text) {
    const QString s = QString::fromStdString(text);
    const QFont font = CanvasQFont(Font);
    const QFontMetrics metrics(font);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (Brush.Style == BrushStyle::Solid)
        painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), BgrColor(Brush.Color));
    painter_->setFont(font);
    painter_->setPen(BgrColor(Font.Color));
    painter_->drawText(QPoint(x, y + metrics.ascent()), s);
    // The pen ends at the top right corner of the text cell, where a following LineTo starts.
    penPos_ = QPoint(x + metrics.horizontalAdvance(s), y);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    // Reversed corners are not swapped: they draw nothing, like an empty range. With x1 = 2 and x2
    // = 5 the one-pixel outline covers columns 2 to 4.
    if (x2 <= x1 || y2 <= y1) return;
    ApplyPen();
    ApplyBrush();
    if (Pen.Style == PenStyle::Clear) {
        // Without an outline, drawRect on the shortened rectangle would miss the last column and
        // row, so the full size is filled directly.
        painter_->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), painter_->brush());
    } else {
        // A one-pixel outline of QRect(x, y, w, h) covers w + 1 columns.
        painter_->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::FillRect(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1 || Brush.Style == BrushStyle::Clear) return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), BgrColor(Brush.Color));
}

void Canvas::Polygon(const std::vector<QPoint>& points) {
    if (points.size() < 2) return;
    ApplyPen();
    ApplyBrush();
    painter_->drawPolygon(points.data(), static_cast<int>(points.size()));
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::StretchDraw(int x1, int y1, int x2, int y2, const QImage& source) {
    if (x2 <= x1 || y2 <= y1 || source.isNull()) return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(QRect(x1, y1, x2 - x1, y2 - y1), source);
}

int Canvas::TextWidth(const std::string& text) const {
    return QFontMetrics(CanvasQFont(Font)).horizontalAdvance(QString::fromStdString(text));
}

int Canvas::TextHeight(const std::string&) const { return QFontMetrics(CanvasQFont(Font)).height(); }

std::int64_t Canvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
    const QRgb rgb = image_.pixel(x, y);
    // Packed colours lie in 0..0xFFFFFF, so -1 cannot be mistaken for one; pure red gives 255.
    return static_cast<std::int64_t>(qRed(rgb)) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

void TextOutRotated(Canvas& canvas, int x, int y, int escapement, const std::string& text) {
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.translate(x, y);
    // Qt counts whole degrees and turns clockwise for positive angles, so an escapement of 900
    // becomes -90.
    painter.rotate(-escapement / 10.0);
    canvas.TextOut(0, 0, text);
    painter.restore();
}

}  // namespace velquor
