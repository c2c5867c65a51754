/*
 * Calculates image sizes, page positions and texts for exporting a graph, and writes the bitmap
 * file. The functions share no state. Limiting is a separate step: BMPDimensionOfItem returns
 * custom sizes as given, and only LimitedImageSize brings them into range.
 */
#include "graphs/PrintBitmapLayout.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include "platform/NumberFormat.h"

namespace velquor {

QSize BMPDimensionOfItem(int item, int customX, int customY) {
    switch (item) {
        case 0: return {500, 250};
        case 1: return {1000, 500};
        case 2: return {2000, 1000};
        // Any item outside 0..2 counts as custom, negative ones included.
        default: return {customX, customY};
    }
}

QString BMPDimensionText(QSize size) {
    return QString("Image Size (Pixels): X=%1  Y=%2").arg(size.width()).arg(size.height());
}

QSize LimitedImageSize(QSize requested) {
    // Each side is limited by itself, so the aspect ratio can change: 8000 x 1000 becomes 4000 x
    // 1000.
    return {std::clamp(requested.width(), 1, 4000), std::clamp(requested.height(), 1, 1000)};
}

QRect PrintImageRect(int pageWidth, int letterHeight, QSize bitmap) {
    const int left = static_cast<int>(Round(static_cast<Extended>(pageWidth) * 12 / 100));
    const int width = static_cast<int>(Round(static_cast<Extended>(pageWidth) * 76 / 100));
    // A 1000 x 500 bitmap on a page 5000 wide gets left 600, width 3800 and height 500 x 3800 /
    // 1000 = 1900. The product is formed in long long so that it cannot overflow an int, and a
    // bitmap without width gives height 0 instead of a division by zero.
    const int height = bitmap.width() > 0 ? static_cast<int>(static_cast<long long>(bitmap.height()) * width /
                                                             bitmap.width())
                                          : 0;
    return {left, 5 * letterHeight, width, height};
}

// A text wider than the page gives a negative x and sticks out equally on both sides.
int PrintCenterX(int pageWidth, int textWidth) { return (pageWidth - textWidth) / 2; }

QString PrintTimeStampText(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    return QString("%1/%2/%3  %4:%5")
        .arg(d.month())
        .arg(d.day())
        .arg(d.year() % 100, 2, 10, QChar('0'))
        .arg(t.hour())
        .arg(t.minute(), 2, 10, QChar('0'));
}

QString BitmapFileName(const QString& fileName) {
    // The suffix is whatever follows the last dot, so "graph.v2" counts as having an extension and
    // is kept.
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + ".bmp" : fileName;
}

QString SaveBitmap24(const QImage& image, const QString& fileName, QString* error) {
    const QString name = BitmapFileName(fileName);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return {};
    }
    // BMP from an RGB888 image is written with 24 bits per pixel.
    QImageWriter writer(&file, "BMP");
    // flush belongs to the test because QFile buffers its output: a full disk may show only there.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)) || !file.flush()) {
        if (error) *error = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        return {};
    }
    return name;
}

}  // namespace velquor
