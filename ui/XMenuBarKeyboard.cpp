// The key handling of the menu bar. With no menu open: Alt+F10, the letter M
// (Latin or Cyrillic, either case) and Alt with a hot letter open a menu. With
// a menu open: the arrows walk it, Enter chooses, Alt with a hot letter
// chooses or enters an item of the menu that has the keys, and Esc closes.
// Every key that is not consumed goes on to the callback the drawing area had
// before the bar; the arrows and Enter act and go on as well.
//
// The searches for a selectable item (Up, Down, and the first item of a menu
// opened by a hot letter) look at every item at most once, so a menu with no
// selectable item (only separators and disabled items, or none at all) marks
// nothing.

#include "platform/gui/KeyCodes.h"
#include "ui/XMenuBar.h"

namespace {

// "M", "m", "М" and "м" as key codes (the Cyrillic ones are their bytes in
// code page 1251).
bool isLetterM(int key) {
    return key == 77 || key == 109 || key == 204 || key == 236;
}

// "&" and the capital Latin letter of Alt+A to Alt+Z.
QString hotLetterOf(int key) {
    return QStringLiteral("&") + QChar(u'A' + (key - xb::key::AltA));
}

bool carriesHotLetter(const QString& text, const QString& hot) {
    return text.toUpper().contains(hot);
}

}  // namespace

void XMenuBar::keyboard(int nKey) {
    // What passing on needs is taken now: the chosen item's action may end
    // this bar.
    const xb::KeyCallback passTo = bKeyBlock;
    const QPointer<xb::Part> target = parentPart();
    const bool passOn = lActive ? menuKey(nKey) : closedKey(nKey);
    if (passOn && passTo && target && !target->isDestroyed()) passTo(nKey, target);
}

bool XMenuBar::closedKey(int nKey) {
    if (nKey == xb::key::AltF10 || (nKey <= 255 && isLetterM(nKey))) {
        if (numItems() >= 1) switchActive(1);
        return false;
    }
    if (nKey >= xb::key::AltA && nKey <= xb::key::AltZ) {
        openByHotLetter(hotLetterOf(nKey));
        return false;
    }
    return true;
}

bool XMenuBar::menuKey(int nKey) {
    XMenu* menu = oActive;
    switch (nKey) {
        case xb::key::Right: {
            const int n = menu ? menu->indexOf(menu->LastItem) : 0;
            if (!(n != 0 && enterSubMenu(n))) switchActive(nActive < numItems() ? nActive + 1 : 1);
            return true;
        }
        case xb::key::Left:
            if (!menu || qobject_cast<XMenuBar*>(menu->CallerID)) {
                switchActive(nActive > 1 ? nActive - 1 : numItems());
            } else {
                menu->UnPopUp();
                oActive = qobject_cast<XMenu*>(menu->CallerID);
            }
            return true;
        case xb::key::Up:
            markNext(-1);
            return true;
        case xb::key::Down:
            markNext(+1);
            return true;
        case xb::key::Enter:
            if (menu)
                if (const int n = menu->indexOf(menu->LastItem)) menu->ItemSelected(menu->itemStatic(n));
            return true;
        case xb::key::Esc:
            deactivate();
            return false;
        default:
            break;
    }
    if (nKey >= xb::key::AltA && nKey <= xb::key::AltZ) {
        chooseHotItem(hotLetterOf(nKey));
        return false;
    }
    return true;
}

bool XMenuBar::enterSubMenu(int n) {
    XMenu* menu = oActive;
    if (!menu || n < 1 || n > menu->NumItems()) return false;
    const MenuItem& item = menu->Elements[n - 1];
    XMenu* sub = item.subMenu();
    // A disabled item never opened its sub-menu: there is nothing to enter.
    if (!sub || item.disabled) return false;
    // Left closed it earlier while its item stayed marked: open it again.
    if (!sub->isOpen()) menu->openSubMenu(n);
    oActive = sub;
    sub->ItemMarked(sub->itemStatic(1));
    return true;
}

void XMenuBar::markNext(int step) {
    XMenu* menu = oActive;
    if (!menu) return;
    const int count = int(menu->Statics.size());
    if (count == 0) return;
    int n = menu->indexOf(menu->LastItem);
    if (step < 0)
        n = n > 1 ? n - 1 : count;
    else
        n = n != 0 && n < count ? n + 1 : 1;
    for (int looked = 0; looked < count; ++looked) {
        if (menu->Elements[n - 1].isSelectable()) {
            menu->ItemMarked(menu->itemStatic(n));
            return;
        }
        n += step;
        if (n < 1) n += count;
        if (n > count) n -= count;
    }
}

void XMenuBar::markFirstSelectable(XMenu* menu) {
    if (!menu) return;
    for (int i = 1; i <= menu->NumItems(); ++i) {
        if (menu->Elements[i - 1].isSelectable()) {
            menu->ItemMarked(menu->itemStatic(i));
            return;
        }
    }
}

void XMenuBar::openByHotLetter(const QString& cKey) {
    for (int i = 1; i <= numItems(); ++i) {
        xb::Static* title = aStatics[i - 1];
        if (!title || !carriesHotLetter(title->caption(), cKey)) continue;
        switchActive(i);
        markFirstSelectable(getItem(nActive));
        return;
    }
}

void XMenuBar::chooseHotItem(const QString& cKey) {
    XMenu* menu = oActive;
    if (!menu) return;
    for (int i = 1; i <= menu->NumItems(); ++i) {
        const MenuItem& item = menu->Elements[i - 1];
        if (!item.isSelectable() || !carriesHotLetter(item.text(), cKey)) continue;
        if (item.isText()) {
            menu->ItemSelected(menu->itemStatic(i));
        } else {
            menu->ItemMarked(menu->itemStatic(i));
            // Right enters the sub-menu just opened and marks its first item.
            keyboard(xb::key::Right);
        }
        return;
    }
}
