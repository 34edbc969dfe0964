#pragma once
// Page units to device pixels, in one place.
//
// Page coordinates have their origin at the lower-left corner and y growing
// upwards; Qt's device coordinates have it at the top-left with y growing
// downwards. A page point names the device pixel it falls into: in pixel units
// without a viewport, page point (x, y) is the pixel x columns from the left
// and y rows from the bottom. Shapes are built on those pixels: a box covers
// its corner pixels, a line its end pixels, a text anchor is the pixel the
// alignment refers to.

#include <QPointF>
#include <QRectF>
#include <QSize>

namespace gfx {

struct DeviceMapping {
    QSize device;       // pixels of the target
    double scaleX = 1;  // device pixels per page unit
    double scaleY = 1;
    double originX = 0;    // device pixels from the left of page x = 0
    double originY = 0;    // device pixels from the bottom of page y = 0
    double dpiY = 96;      // resolution of the target
    int patternScale = 1;  // size of one pattern pixel in device pixels

    // Continuous device position, y upwards from the bottom edge.
    double ux(double x) const { return originX + x * scaleX; }
    double uy(double y) const { return originY + y * scaleY; }

    // The device pixel of a page point, in Qt's coordinates (row 0 at the top).
    int column(double x) const;
    int row(double y) const;
    QPoint pixel(QPointF p) const { return {column(p.x()), row(p.y())}; }
    QPointF pixelCenter(QPointF p) const { return {column(p.x()) + 0.5, row(p.y()) + 0.5}; }

    // The pixels a box with these corners covers, both corners included.
    QRect box(QPointF corner1, QPointF corner2) const;

    double averageScale() const { return (scaleX + scaleY) / 2; }
};

}  // namespace gfx
