/*
 * Reads an item's caption variant and splits caption texts into the shown caption, the accelerator
 * and the hot-letter parts used for the underline.
 */
#include "ui/MenuItem.h"

#include "ui/XMenu.h"

XMenu* MenuItem::subMenu() const {
    // A sub-menu whose XMenu has been deleted yields null here, so the item then counts as a
    // separator.
    if (const auto* menu = std::get_if<QPointer<XMenu>>(&caption)) return menu->data();
    return nullptr;
}

QString MenuItem::text() const {
    if (const auto* t = std::get_if<QString>(&caption)) return *t;
    if (XMenu* menu = subMenu()) return menu->Title;
    return QString();
}

namespace {

// Caption without the accelerator text, and the accelerator text.
std::pair<QString, QString> splitAccelerator(const QString& text) {
    const qsizetype tab = text.lastIndexOf(QLatin1Char('\t'));
    if (tab < 0) return {text, QString()};
    const QString accelerator = text.mid(tab + 1);
    QString caption = text;
    caption.remove(QLatin1Char('\t') + accelerator);
    return {caption, accelerator};
}

}  // namespace

QString captionProper(const QString& text) {
    return splitAccelerator(text).first;
}

CaptionTexts splitCaption(const QString& text) {
    CaptionTexts out;
    auto [caption, accelerator] = splitAccelerator(text);
    out.accelerator = accelerator;
    // Only the first "&" marks the hot letter. For example, "Save &As\tCtrl+S" gives accelerator
    // "Ctrl+S", beforeHot "Save ", throughHot "Save A" and caption "Save As".
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp >= 0) {
        out.beforeHot = caption.left(amp);
        // amp + 2 takes the "&" and the letter after it.
        out.throughHot = caption.left(amp + 2);
        out.throughHot.remove(QLatin1Char('&'));
    }
    caption.remove(QLatin1Char('&'));
    out.caption = caption;
    return out;
}
