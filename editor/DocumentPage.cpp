/*
 * Draws the field icons over the page picture and gives them the mouse. Motion and the widget's
 * Leave event feed mouseAt, which lights only the icon under the mouse. A left press is remembered
 * in pressed_ and becomes a click only when the release lands on the same icon. The page owns the
 * icons in icons_.
 */
#include "editor/DocumentPage.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include "platform/gui/Geometry.h"

DocumentPage::DocumentPage(xb::Part* parent, const QPointF& pos, const QSizeF& size)
    : xb::Static(parent, nullptr, pos, size) {
    setType(xb::Static::Bitmap);
    // The icons are drawn over the picture.
    onPaint = [this](QPainter& painter, xb::Part*) {
        const int height = areaHeight();
        for (const auto& icon : icons_) icon->paint(painter, height);
    };
}

DocumentPage::~DocumentPage() = default;

FieldIcon* DocumentPage::addIcon(const QPointF& pos, int normal, int hover, std::function<void()> onClick) {
    icons_.push_back(std::make_unique<FieldIcon>(pos, normal, hover));
    FieldIcon* icon = icons_.back().get();
    icon->onClick = std::move(onClick);
    repaint(*icon);
    return icon;
}

QList<FieldIcon*> DocumentPage::icons() const {
    QList<FieldIcon*> list;
    for (const auto& icon : icons_) list.append(icon.get());
    return list;
}

int DocumentPage::areaHeight() const {
    // Until the page has a widget, its own size gives the height.
    return widget() ? widget()->height() : currentSize().height();
}

FieldIcon* DocumentPage::iconAt(QPoint pos) const {
    const int height = areaHeight();
    // The point is converted using the window height so it can be compared with each icon's
    // qtRect; the first icon whose rectangle contains it is taken.
    const QPoint at = xb::toQtPoint(pos, height);
    for (const auto& icon : icons_)
        if (icon->qtRect(height).contains(at)) return icon.get();
    return nullptr;
}

void DocumentPage::repaint(const FieldIcon& icon) {
    invalidate(QPointF(icon.currentPos()), QSizeF(icon.currentSize()));
}

void DocumentPage::mouseAt(const std::optional<QPoint>& pos) {
    FieldIcon* under = pos ? iconAt(*pos) : nullptr;
    for (const auto& icon : icons_)
        if (icon->setMouseOn(icon.get() == under)) repaint(*icon);
}

void DocumentPage::mouseAway() {
    mouseAt(std::nullopt);
}

void DocumentPage::motion(QPoint pos) {
    xb::Static::motion(pos);
    mouseAt(pos);
}

void DocumentPage::lbDown(QPoint pos) {
    pressed_ = iconAt(pos);
    xb::Static::lbDown(pos);
}

void DocumentPage::lbClick(QPoint pos) {
    // A release on another icon, or off every icon, clicks nothing, and pressed_ is cleared either
    // way.
    FieldIcon* icon = pressed_ == iconAt(pos) ? pressed_ : nullptr;
    pressed_ = nullptr;
    // The base handler may destroy the page, so the guard is checked before the page is used
    // again.
    const QPointer<DocumentPage> self(this);
    xb::Static::lbClick(pos);
    if (!self || !icon) return;
    if (icon->clicked()) repaint(*icon);
    // The click may open windows and close the editor: nothing of the page
    // is used after it.
    const std::function<void()> click = icon->onClick;
    if (click) click();
}

bool DocumentPage::widgetEvent(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::Leave) mouseAway();
    return xb::Static::widgetEvent(watched, event);
}
