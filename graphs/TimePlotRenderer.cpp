/*
 * Replays a model's display list onto a canvas. Each item goes by its variant type to one
 * ItemPainter overload, which sets the pen, brush or font it needs and then draws. Items are drawn
 * in list order, so a later one covers an earlier one, and the model itself is only read.
 */
#include "graphs/TimePlotRenderer.h"

#include <QImage>

namespace velquor {

namespace {

struct ItemPainter {
    Canvas& canvas;

    void operator()(const PlotRect& r) const {
        canvas.Pen = r.Pen;
        canvas.Brush = r.Brush;
        canvas.Rectangle(r.X1, r.Y1, r.X2, r.Y2);
    }
    void operator()(const PlotPath& p) const {
        canvas.Pen = p.Pen;
        for (const PathStep& s : p.Steps) {
            if (!s.Line) {
                canvas.MoveTo(s.P.x(), s.P.y());
                continue;
            }
            // The pen is changed only where a step's colour differs from the current one. A move
            // draws nothing, so its colour is ignored.
            if (canvas.Pen.Color != s.Colour) canvas.Pen.Color = s.Colour;
            canvas.LineTo(s.P.x(), s.P.y());
        }
    }
    void operator()(const PlotText& t) const {
        canvas.Font = t.Font;
        canvas.Brush = t.Brush;
        if (t.Escapement != 0) TextOutRotated(canvas, t.X, t.Y, t.Escapement, t.Text);
        else canvas.TextOut(t.X, t.Y, t.Text);
    }
    void operator()(const PlotLogo& l) const { canvas.StretchDraw(l.X1, l.Y1, l.X2, l.Y2, TimeLogoImage()); }
};

}  // namespace

const QImage& TimeLogoImage() {
    // Built on the first call and shared by later ones.
    static const QImage logo = [] {
        // A "V" over a baseline, one bit per pixel.
        QImage image(14, 15, QImage::Format_Mono);
        image.setColorCount(2);
        image.setColor(0, qRgb(255, 255, 255));
        image.setColor(1, qRgb(0, 0, 0));
        image.fill(0);
        for (int y = 1; y < 12; ++y) {
            // Integer division slopes the strokes: dx is 0 at y = 1, 5 at y = 10 and 6 at y = 11,
            // so they start in columns 1 and 12 and meet in columns 6 and 7.
            const int dx = y * 6 / 11;
            image.setPixel(1 + dx, y, 1);
            image.setPixel(12 - dx, y, 1);
        }
        for (int x = 1; x < 13; ++x) image.setPixel(x, 13, 1);
        return image;
    }();
    return logo;
}

void RenderTimePlot(Canvas& canvas, const TimePlotModel& model) {
    const ItemPainter painter{canvas};
    for (const PlotItem& item : model.Items) std::visit(painter, item);
}

}  // namespace velquor
