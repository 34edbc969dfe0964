#include "platform/gui/ScrollBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/gui/KeyCodes.h"

namespace xb {

namespace {

// Qt's raster painting shares a fill of many lines out among the threads of
// its pool, and waking them costs far more than a scroll bar's fills. At rest
// (no part of the bar under the mouse or pressed, so Qt would paint it with no
// part active) a bar on a background of its own is painted band by band into
// a picture of a few lines, each band on that background exactly as Qt paints
// it, and the bands are copied onto the bar.
class ScrollBarWidget : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    void paintEvent(QPaintEvent* event) override {
        const QBrush background = palette().brush(backgroundRole());
        if (pressed_ || underMouse() || !autoFillBackground() || !background.isOpaque() ||
            devicePixelRatio() != 1) {
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        // Each band draws the whole bar clipped to it, so the fewer the
        // better; Qt shares out a fill of a band of about 95 lines and more
        // (seen with Qt 6.4), so a band stays well below that.
        constexpr int kBand = 64;
        QImage band(width(), kBand, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(this);
        for (int y = 0; y < height(); y += kBand) {
            QPainter bandPainter(&band);
            bandPainter.fillRect(band.rect(), background);
            bandPainter.translate(0, -y);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &bandPainter, this);
            bandPainter.end();
            painter.drawImage(0, y, band);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = true;
        QScrollBar::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QScrollBar::mouseReleaseEvent(event);
        if (event->buttons() == Qt::NoButton) pressed_ = false;
    }

  private:
    bool pressed_ = false;  // from a press until every button is up again
};

}  // namespace

ScrollBar::ScrollBar(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                     const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

void ScrollBar::setOrientation(int orientation) {
    orientation_ = orientation;
    if (isCreated()) applySettings();
}

void ScrollBar::setRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = qMax(minimum, maximum);
    value_ = qBound(min_, value_, max_);
    if (isCreated()) applySettings();
}

void ScrollBar::setScrollBoxSize(int units) {
    page_ = qMax(1, units);
    if (isCreated()) applySettings();
}

int ScrollBar::getData() const {
    return isCreated() ? static_cast<QScrollBar*>(widget())->value() : value_;
}

void ScrollBar::setData(int position) {
    value_ = qBound(min_, position, max_);
    if (isCreated()) {
        const QSignalBlocker block(widget());
        static_cast<QScrollBar*>(widget())->setValue(value_);
    }
}

void ScrollBar::handleEvent(int code, const Value& mp1, const Value& mp2) {
    if (code == event::Scroll && mp1.isNil()) {
        scroll(getData(), static_cast<int>(mp2.toNumber()));
        return;
    }
    Part::handleEvent(code, mp1, mp2);
}

QWidget* ScrollBar::makeWidget(QWidget* parentWidget) {
    auto* s = new ScrollBarWidget(parentWidget);
    QObject::connect(s, &QScrollBar::actionTriggered, this, [this](int action) { lastAction_ = action; });
    QObject::connect(s, &QScrollBar::valueChanged, this, [this](int v) {
        value_ = v;
        const int command = lastAction_;
        lastAction_ = 0;
        if (!isDestroyed()) scroll(v, command);
    });
    return s;
}

void ScrollBar::applySettings() {
    auto* s = static_cast<QScrollBar*>(widget());
    const QSignalBlocker block(s);
    s->setOrientation(orientation_ == Horizontal ? Qt::Horizontal : Qt::Vertical);
    s->setRange(min_, max_);
    s->setPageStep(page_);
    s->setValue(value_);
}

bool ScrollBar::usesKey(int key) const {
    switch (key) {
        case key::PgUp:
        case key::PgDn:
        case key::Home:
        case key::End:
            return true;
        case key::Up:
        case key::Down:
            return orientation_ == Vertical;
        case key::Left:
        case key::Right:
            return orientation_ == Horizontal;
        default:
            return false;
    }
}

}  // namespace xb
