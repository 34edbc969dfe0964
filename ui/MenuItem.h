#pragma once
// One item of a popup menu `XMenu`, and the texts its caption is shown with.
//
// An item is a caption, an action, the number of a bitmap resource drawn as
// its icon (0 for none) and a disabled flag. The caption decides the kind of
// item: a text runs the action when the item is chosen, a menu opens that menu
// as a sub-menu (its `Title` is the caption), and no caption makes a
// separator. A caption text may hold a Tab: what follows the last Tab is the
// accelerator text, shown in a column of its own; an "&" marks the hot letter,
// which is underlined.

#include <QPointer>
#include <QString>
#include <functional>
#include <variant>

class XMenu;

struct MenuItem {
    using Caption = std::variant<std::monostate, QString, QPointer<XMenu>>;

    Caption caption;
    std::function<void()> action;
    int bitmap = 0;
    bool disabled = false;

    // The kind of item, by its caption.
    bool isText() const { return std::holds_alternative<QString>(caption); }
    XMenu* subMenu() const;
    bool isSubMenu() const { return subMenu() != nullptr; }
    bool isSeparator() const { return !isText() && !isSubMenu(); }
    // Up and Down, Alt with a hot letter and Enter can mark or choose it.
    bool isSelectable() const { return !disabled && !isSeparator(); }

    // The caption text: the text itself, or the sub-menu's `Title`; empty for
    // a separator.
    QString text() const;
};

// The texts drawn for a caption text.
struct CaptionTexts {
    QString caption;      // shown: without the accelerator text and every "&"
    QString accelerator;  // after the last Tab, empty without a Tab
    QString beforeHot;    // caption up to the hot letter ("&" removed)
    QString throughHot;   // caption through the hot letter ("&" removed); empty without "&"
    // The underline runs from the end of beforeHot to the end of throughHot; a
    // caption ending in "&" gets one of zero length.
    bool hasUnderline() const { return !throughHot.isEmpty(); }
};

// Splits a caption text into its accelerator text and its shown caption. With
// a Tab, the accelerator text is everything after the last Tab, and every
// occurrence of a Tab followed by the accelerator text leaves the caption.
CaptionTexts splitCaption(const QString& text);

// The caption without its accelerator text, "&" kept (what the accelerator
// column is measured from).
QString captionProper(const QString& text);
