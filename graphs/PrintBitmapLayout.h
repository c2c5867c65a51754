#pragma once
// Sizes and places of the graph image export: the size presets of "Image
// Options", the limits of a rendered image, where a printout puts its title,
// image and footer, and the 24-bit BMP file.

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>

class QImage;

namespace velquor {

// "Low Quality (Fast)" 500 x 250, "Normal Quality" 1000 x 500, "High Quality"
// 2000 x 1000, "Custom" (3) the two fields.
QSize BMPDimensionOfItem(int item, int customX, int customY);
// "Image Size (Pixels): X=1000  Y=500".
QString BMPDimensionText(QSize size);
// A requested image size limited to at most 4000 x 1000 (and at least 1 x 1).
QSize LimitedImageSize(QSize requested);

// The image on a printed page: left 12 % and width 76 % of the page width
// (each rounded), top at 5 x the title font's "X" height, aspect ratio kept.
QRect PrintImageRect(int pageWidth, int letterHeight, QSize bitmap);
// x of a text centred on the page.
int PrintCenterX(int pageWidth, int textWidth);
// The footer time stamp "m/d/yy  h:nn".
QString PrintTimeStampText(const QDateTime& when);

// The name a bitmap is saved under: ".bmp" added to a name without extension.
QString BitmapFileName(const QString& fileName);
// Saves image as a 24-bit BMP under BitmapFileName(fileName).
// Returns the file written; empty on failure, with the reason in error.
QString SaveBitmap24(const QImage& image, const QString& fileName, QString* error = nullptr);

}  // namespace velquor
