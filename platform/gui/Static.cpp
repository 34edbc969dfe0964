/*
 * Implements the static part: its type, options, caption and picture are stored in Static, and a
 * plain QWidget subclass calls back into Static::paint() to draw them. Setters that change the
 * look call invalidate(); with automatic sizing on, the caption, the widget's font changes and the
 * presentation parameters all lead to sizeToText(). applyPresParams() decides whether the widget
 * fills its background, and paint() chooses a drawing for each type using the widget's palette.
 * Text shown without word breaks is shortened line by line to the width drawn.
 */
#include "platform/gui/Static.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace xb {

namespace {

class StaticWidget : public QWidget {
  public:
    StaticWidget(Static* part, QWidget* parent) : QWidget(parent), part_(part) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // The QPointer turns null once the Static is deleted, so the widget then paints nothing.
        if (!part_) return;
        // A picture with opaque children on it (a page under its entry
        // fields) is to be painted in a region of many rectangles; drawn
        // through that region, it is blended line by line and Qt shares the
        // lines out among its threads. Drawn a rectangle at a time, it is
        // copied.
        if (part_->type() == Static::Bitmap && event->region().rectCount() > 1) {
            for (const QRect& r : event->region()) {
                painter.setClipRect(r);
                // Each pass draws the whole static, but the clip limits it to one rectangle of the
                // region.
                part_->paint(painter, rect());
            }
            // Clipping is turned off so that the onPaint callback below can draw over the whole
            // widget.
            painter.setClipping(false);
        } else {
            part_->paint(painter, rect());
        }
        // The callback draws after the static's own drawing, with the same painter.
        if (part_->onPaint) part_->onPaint(painter, part_);
    }

  private:
    QPointer<Static> part_;
};

// Replaces CR LF before lone CR; the other order would turn each CR LF into two LFs and add a
// blank line.
QString lines(const QString& caption) {
    QString t = caption;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

}  // namespace

Static::Static(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
               const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

void Static::setType(int type) {
    type_ = type;
    invalidate();
}

void Static::setOptions(int options) {
    options_ = options;
    invalidate();
}

void Static::setCaption(const QString& caption) {
    caption_ = caption;
    // Sizing waits until the widget exists; applySettings() sizes it once the part is created.
    if (isCreated() && autoSize_) sizeToText();
    invalidate();
}

void Static::setPicture(const QImage& image) {
    picture_ = image;
    invalidate();
}

void Static::setPicture(const gfx::Bitmap& bitmap) {
    setPicture(bitmap.drawableImage());
}

void Static::setAutoSize(bool on) {
    autoSize_ = on;
    // Turning automatic sizing off leaves the current size as it is.
    if (isCreated() && on) sizeToText();
}

void Static::setTransparent(bool on) {
    transparent_ = on;
    if (isCreated()) applyPresParams();
}

QSize Static::textSize() const {
    const QFontMetricsF fm(font());
    const QStringList parts = lines(caption_).split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : parts) width = std::max(width, fm.horizontalAdvance(line));
    // The width is the widest line rounded up, and the height is the rounded line height times the
    // number of lines: "ab\r\ncdef" with a line height of 13.2 gives 14 × 2 = 28.
    return QSize(static_cast<int>(std::ceil(width)),
                 static_cast<int>(std::ceil(fm.height())) * int(parts.size()));
}

int Static::textWidth(const QString& text) const {
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
}

QString Static::elidedText(const QString& text, int width, Qt::TextElideMode mode) const {
    // A negative width is treated as 0.
    return QFontMetrics(font()).elidedText(text, mode, std::max(0, width));
}

QString Static::shownText() const {
    return shownText(currentSize().width());
}

QString Static::shownText(int width) const {
    const QString text = lines(caption_);
    // Only a Text static without word breaks is shortened; every other case returns the caption
    // with its line ends normalised.
    if (type_ != Text || (options_ & WordBreak)) return text;
    QStringList parts = text.split(QLatin1Char('\n'));
    for (QString& line : parts) line = elidedText(line, width, Qt::ElideRight);
    return parts.join(QLatin1Char('\n'));
}

void Static::sizeToText() {
    if (type_ != Text && type_ != GroupBox) return;
    setSize(QSizeF(textSize()));
}

QWidget* Static::makeWidget(QWidget* parentWidget) {
    return new StaticWidget(this, parentWidget);
}

void Static::applySettings() {
    if (autoSize_) sizeToText();
}

void Static::applyPresParams() {
    Part::applyPresParams();
    if (QWidget* w = widget()) {
        // Only boxes and statics with an explicit background colour fill themselves, and
        // transparency overrides both; other statics let the parent show through.
        const bool fill = !transparent_ && (presParams().color(pp::Background).has_value() ||
                                            type_ == RaisedBox || type_ == RecessedBox);
        w->setAutoFillBackground(fill);
    }
    // Presentation parameters can change the font, so the size is recomputed.
    if (isCreated() && autoSize_) sizeToText();
}

bool Static::widgetEvent(QObject* watched, QEvent* event) {
    // Returning false lets the event go on to the widget.
    if (watched == widget() && event->type() == QEvent::FontChange && autoSize_) sizeToText();
    return false;
}

void Static::paint(QPainter& painter, const QRect& rect) const {
    const QPalette& pal = widget() ? widget()->palette() : QApplication::palette();
    // A disabled widget draws its text and frames in the disabled WindowText colour.
    const QColor fg = pal.color(widget() && !widget()->isEnabled() ? QPalette::Disabled : QPalette::Active,
                                QPalette::WindowText);
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    switch (type_) {
        case Text: {
            const QString shown = shownText(rect.width());
            // A shortened text starts at the left edge, where its beginning is read.
            const bool shortened = shown != lines(caption_);
            int flags = 0;
            flags |= shortened              ? Qt::AlignLeft
                     : (options_ & Right)   ? Qt::AlignRight
                     : (options_ & Centred) ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
            flags |= (options_ & VCentred) ? Qt::AlignVCenter
                     : (options_ & Bottom) ? Qt::AlignBottom
                                           : Qt::AlignTop;
            if (options_ & WordBreak) flags |= Qt::TextWordWrap;
            painter.setPen(fg);
            painter.setFont(font());
            painter.drawText(rect, flags, shown);
            break;
        }
        case Bitmap:
            if (!picture_.isNull())
                painter.drawImage(QPoint(rect.left(), rect.bottom() + 1 - picture_.height()), picture_);
            break;
        case RaisedBox:
        case RecessedBox: {
            const QColor topLeft = type_ == RaisedBox ? light : dark;
            const QColor bottomRight = type_ == RaisedBox ? dark : light;
            painter.setPen(topLeft);
            painter.drawLine(rect.topLeft(), rect.topRight());
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            painter.drawLine(rect.topRight(), rect.bottomRight());
            break;
        }
        case RecessedLine:
        case RaisedLine: {
            const QColor first = type_ == RecessedLine ? dark : light;
            const QColor second = type_ == RecessedLine ? light : dark;
            // Centres the pair of one-pixel lines: a height of 10 puts them at top + 4 and top +
            // 5.
            const int y = rect.top() + (rect.height() - 2) / 2;
            painter.setPen(first);
            painter.drawLine(rect.left(), y, rect.right(), y);
            painter.setPen(second);
            painter.drawLine(rect.left(), y + 1, rect.right(), y + 1);
            break;
        }
        case Frame:
            // The frame uses the foreground colour only when a Foreground parameter is set;
            // otherwise it uses the palette's Dark colour.
            painter.setPen(presParams().color(pp::Foreground) ? fg : dark);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            break;
        case GroupBox: {
            const QFontMetrics fm(font());
            // The frame starts half a line height down, so the caption sits across its top edge.
            const int top = fm.height() / 2;
            const QRect frame = rect.adjusted(0, top, -1, -1);
            painter.setPen(dark);
            painter.drawRect(frame.adjusted(0, 0, -1, -1));
            painter.setPen(light);
            // A light rectangle offset by one pixel inside the dark one gives the etched look.
            painter.drawRect(frame.adjusted(1, 1, 0, 0));
            if (!caption_.isEmpty()) {
                // The caption box starts 8 pixels in and is 4 pixels wider than the text; it is
                // filled with the Window colour to hide the frame line behind the text.
                const QRect textRect(rect.left() + 8, rect.top(), fm.horizontalAdvance(caption_) + 4,
                                     fm.height());
                painter.fillRect(textRect, pal.color(QPalette::Window));
                painter.setPen(fg);
                painter.setFont(font());
                painter.drawText(textRect, Qt::AlignCenter, caption_);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace xb
