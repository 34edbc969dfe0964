/*
 * Answers screen, work-area and window-frame queries from the primary screen, unless overrides set
 * through setDesktopOverride() or setFrameMetrics() take precedence. With no screen, or with a
 * screen override, sizes fall back to fixed values and 96 dpi. Otherwise frame metrics come from
 * the last valid frame passed to windowFrameSeen(), and drawnFrame() can read such a frame from a
 * shown window.
 */
#include "platform/gui/Desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace xb {

namespace {

std::optional<QSize>& screenOverride() {
    static std::optional<QSize> s;
    return s;
}
std::optional<QRect>& workOverride() {
    static std::optional<QRect> r;
    return r;
}
std::optional<FrameMetrics>& fixedMetrics() {
    static std::optional<FrameMetrics> m;
    return m;
}
std::optional<QMargins>& seenFrame() {
    static std::optional<QMargins> f;
    return f;
}

QScreen* screen() {
    return QGuiApplication::primaryScreen();
}

int scrollBarExtent() {
    // The style is asked only when the instance is a widget QApplication; otherwise the extent is
    // 16 pixels.
    if (QApplication::instance() && qobject_cast<QApplication*>(QApplication::instance()))
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return 16;
}

}  // namespace

QSize screenSize() {
    if (screenOverride()) return *screenOverride();
    QScreen* s = screen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

QSizeF screenSizeMm() {
    QScreen* s = screen();
    if (screenOverride() || !s) {
        const QSize px = screenSize();
        // This assumes 96 dpi: 1920 pixels give 1920 * 25.4 / 96 = 508 mm.
        return QSizeF(px.width() * 25.4 / 96.0, px.height() * 25.4 / 96.0);
    }
    return s->physicalSize();
}

double screenLogicalDpi() {
    QScreen* s = screen();
    if (screenOverride() || !s) return 96;
    return s->logicalDotsPerInchX();
}

QRect workAreaRect() {
    if (workOverride()) return *workOverride();
    // A screen override without a work area makes the whole screen the work area.
    if (screenOverride()) return QRect(QPoint(0, 0), *screenOverride());
    QScreen* s = screen();
    if (!s) return QRect(0, 0, 1024, 768);
    // A screen at (1920, 0) whose available area is (1920, 0, 1920, 1040) gives (0, 0, 1920,
    // 1040).
    const QRect avail = s->availableGeometry();
    const QRect all = s->geometry();
    // Relative to the screen's own top-left corner.
    return avail.translated(-all.topLeft());
}

int systemMetric(int index) {
    switch (index) {
        case 0:
            return screenSize().width();
        case 1:
            return screenSize().height();
        case 2:   // SM_CXVSCROLL
        case 3:   // SM_CYHSCROLL
        case 20:  // SM_CYVSCROLL
        case 21:  // SM_CXHSCROLL
            return scrollBarExtent();
        case 4:
            return frameMetrics().captionHeight;
        case 32:
            return frameMetrics().frameWidth;
        case 33:
            return frameMetrics().frameHeight;
        default:
            return 0;
    }
}

QSize borderSize() {
    // A frame width of 4, a caption of 20 and a frame height of 4 give 8 x 26.
    return QSize(2 * systemMetric(32), systemMetric(4) + systemMetric(33) + 2);
}

void setDesktopOverride(std::optional<QSize> screenSize, std::optional<QRect> workArea) {
    screenOverride() = screenSize;
    workOverride() = workArea;
}

FrameMetrics frameMetrics() {
    // Fixed metrics win over metrics derived from the last seen frame. With neither, the
    // default-constructed metrics are returned.
    if (fixedMetrics()) return *fixedMetrics();
    if (const std::optional<QMargins>& f = seenFrame())
        return FrameMetrics{f->left(), f->bottom(), std::max(0, f->top() - 2)};
    return FrameMetrics{};
}

void windowFrameSeen(const QMargins& frame) {
    // Negative or all-zero margins are ignored, so the last valid frame stays in use.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0 || frame.isNull())
        return;
    seenFrame() = frame;
}

QMargins drawnFrame(const QWidget* window) {
    // Returns empty margins for anything but a shown top-level window with a native handle, and
    // always under the offscreen platform.
    if (!window || !window->isWindow() || !window->isVisible() || !window->windowHandle()) return QMargins();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return QMargins();
    return window->windowHandle()->frameMargins();
}

void setFrameMetrics(std::optional<FrameMetrics> m) {
    fixedMetrics() = m;
}

}  // namespace xb
