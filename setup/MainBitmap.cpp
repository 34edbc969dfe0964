/*
 * Paints a backdrop bitmap one pixel wider and taller than the given area. It draws a
 * top-to-bottom gradient of 256 bands, then gray bevel strokes OR-ed into the top-right and
 * bottom-left corners, then the title at the lower left and the maker at the upper right. Each
 * text is drawn in black and then in white two pixels up and left, which leaves a shadow. The
 * dialog overload only passes on the drawing area's current size.
 */
#include "setup/MainBitmap.h"

#include <cstdlib>

#include "platform/gfx/PresentationSpace.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/DrawingArea.h"
#include "ui/Bitmaps.h"

gfx::Bitmap MAINBITMAP(xb::Dialog* window, const QString& title, const QString& maker) {
    return MAINBITMAP(window->drawingArea()->currentSize(), title, maker);
}

gfx::Bitmap MAINBITMAP(QSize area, const QString& title, const QString& maker) {
    const double w = area.width();
    const double h = area.height();
    gfx::Bitmap bitmap = gfx::Bitmap::create(area.width() + 1, area.height() + 1);
    // A bitmap that could not be created is returned unpainted.
    if (bitmap.isNull()) return bitmap;
    gfx::PresentationSpace ps(bitmap);
    gfx::Font font = gfx::Font::ofPoints(QStringLiteral("Arial"), 28);
    font.setBold(true);
    ps.setFont(font);

    // The gradient: 256 bands, each of the rows from i H / 255 to (i + 1) H / 255.
    for (int i = 0; i <= 255; ++i) {
        // Red falls and blue rises one step per band.
        ps.setColor(gfx::rgb(191 - i, 0, i - 64));
        for (double y = i * h / 255; y <= (i + 1) * h / 255; y += 1) ps.line(QPointF(0, y), QPointF(w, y));
    }

    // The bevel strokes of both corners, OR-ed onto the gradient.
    gfx::LineAttributes line = ps.lineAttributes();
    line.mix = gfx::Mix::Or;
    for (int i = 0; i <= 255; ++i) {
        // The gray is darkest at i = 128 and lighter toward both ends of the stroke run.
        line.color = GRAY(std::abs(128 - i) + 128);
        ps.setLineAttributes(line);
        ps.line(QPointF(w, i - 1), QPointF(w - 255 + i, -1));
        ps.line(QPointF(-1, h - i), QPointF(255 - i, h));
    }
    // Overpaint again, so the text covers the gradient instead of mixing with it.
    line.mix = gfx::Mix::Overpaint;
    ps.setLineAttributes(line);

    if (!title.isEmpty()) {
        const double th = TEXTSIZE(ps, title).height();
        ps.setColor(GRAY(0));
        ps.text(QPointF(40, h - 40 - th / 2), title);
        ps.setColor(GRAY(255));
        ps.text(QPointF(38, h - 38 - th / 2), title);
    }
    if (!maker.isEmpty()) {
        const double tw = TEXTSIZE(ps, maker).width();
        ps.setColor(GRAY(0));
        ps.text(QPointF(w - 40 - tw, 40), maker);
        ps.setColor(GRAY(255));
        ps.text(QPointF(w - 42 - tw, 42), maker);
    }
    return bitmap;
}
