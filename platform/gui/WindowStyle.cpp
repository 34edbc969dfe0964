/*
 * Keeps a number with a widget as a dynamic Qt property and forwards opacity to Qt; a null widget
 * is ignored and reads as 0.
 */
#include "platform/gui/WindowStyle.h"

#include <QWidget>

namespace xb {

namespace {

const char* const kExStyleProperty = "xbExStyle";

}  // namespace

unsigned windowExStyle(const QWidget* window) {
    return window ? window->property(kExStyleProperty).toUInt() : 0;
}

void setWindowExStyle(QWidget* window, unsigned style) {
    if (window) window->setProperty(kExStyleProperty, style);
}

void setWindowOpacity(QWidget* window, double opacity) {
    if (window) window->setWindowOpacity(opacity);
}

}  // namespace xb
