/*
 * Builds the bar, its titles and the opening and closing of their menus. The constructor measures
 * one text line, sets the bar across the top of the dialog's drawing area, takes over the area's
 * keyboard callback and, as its last step, stores itself in the area's cargo, where that callback
 * looks it up. Each title keeps its 1-based index in its cargo; clicks and motion go through
 * switchActive and switchActiveInMotion to hiliteItem and deHiliteItem, which pop the menus up and
 * down. While a menu is open the dialog and area carry closing callbacks, and deactivate is what
 * puts the saved ones back. The colour setters keep aPP and aHilitedPP in step with the colour
 * fields.
 */
#include "ui/XMenuBar.h"

#include "ui/ColorArithmetic.h"
#include "ui/SharedColors.h"

namespace {

// SetMenuPresParam gives it to every title as the disabled background, replacing the nBGColor that
// disableItem sets there.
constexpr int kTransparentColor = -255;  // the disabled background of a title

// aPP and aHilitedPP are both built here, so each holds just these two keys.
xb::PresParams colorPair(int fg, int bg) {
    return xb::PresParams{{xb::pp::Foreground, vars::Value(fg)}, {xb::pp::Background, vars::Value(bg)}};
}

// Gives a part the pairs of a presentation array, keeping its other keys.
void applyPairs(xb::Part* part, const xb::PresParams& pairs) {
    if (!part) return;
    // Starting from the part's current array keeps keys outside `pairs`, such as the disabled
    // colours, in place.
    xb::PresParams merged = part->presParams();
    merged.merge(pairs);
    part->setPresParams(merged);
}

}  // namespace

// The bar is a child of the dialog's drawing area (of nothing when oDialog is null); oParent keeps
// the dialog itself for its minimum size and its callbacks.
XMenuBar::XMenuBar(xb::Dialog* oDialog, std::optional<int> nHorizDist, std::optional<int> nVertDist,
                   bool hasLine)
    : xb::Static(oDialog ? oDialog->drawingArea() : nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0)) {
    oParent = oDialog;
    aPP = colorPair(nFGColor, nBGColor);
    aHilitedPP = colorPair(nHilitedFGColor, nHilitedBGColor);
    HorizDist = nHorizDist.value_or(5);
    VertDist = nVertDist.value_or(3);
    // No-op defaults let ItemMarked, EndMenu and the saved blocks be called without a check.
    ItemMarked = [](int, XMenuBar*) {};
    EndMenu = [](XMenuBar*) {};
    bOldBlock1 = [](QPoint, xb::Part*) {};
    bOldBlock2 = [](QPoint, xb::Part*) {};
    bOldBlock3 = [](xb::Part*) {};

    // The height of one line of text, from a static sized to a sample caption.
    auto* probe = new xb::Static(oDialog, nullptr, QPointF(0, 0), QSizeF(0, 0), {}, false);
    probe->setCaption(QStringLiteral("Test"));
    probe->setAutoSize(true);
    probe->create();
    const int textHeight = probe->currentSize().height();
    probe->destroy();

    xb::DrawingArea* drawingArea = area();
    const QSize areaSize = drawingArea ? drawingArea->currentSize() : QSize();
    const int height = textHeight + 2 * VertDist;

    // The callback found must be saved before the line below replaces it.
    bKeyBlock = drawingArea && drawingArea->onKeyboard ? drawingArea->onKeyboard : [](int, xb::Part*) {};
    if (drawingArea) {
        // The lambda captures nothing and finds the bar through the area's cargo, so it does
        // nothing once that cargo is cleared.
        drawingArea->onKeyboard = [](int key, xb::Part* self) {
            if (XMenuBar* bar = self->cargo.objectAs<XMenuBar>()) bar->keyboard(key);
        };
    }

    // y counts upwards, so area height minus bar height puts the bar at the top edge: an area 400
    // high and a bar 22 high give y 378.
    setPosAndSize(QPointF(0, areaSize.height() - height), QSizeF(areaSize.width(), height));
    setPresParams(aPP);
    setType(xb::Static::Bitmap);
    setOptions(32);
    create();
    QPointer<XMenuBar> self(this);
    // A QPointer, so a click that arrives after the bar is gone does nothing.
    onLbClick = [self](QPoint, xb::Part*) {
        if (XMenuBar* bar = self.data()) bar->deactivate();
    };

    if (hasLine) {
        // The line sits at y 0, the bar's bottom, and is its first child, which resize relies on.
        auto* line = new xb::Static(this, nullptr, QPointF(0, 0), QSizeF(areaSize.width(), 2), aPP);
        line->setType(xb::Static::RecessedLine);
        line->create();
        lHasLine = true;
    }
    if (drawingArea) drawingArea->cargo = vars::Value::object(this, QStringLiteral("XMenuBar"));
}

// The cargo is cleared only while it still names this bar, so a later bar on the same area keeps
// its own.
XMenuBar::~XMenuBar() {
    // The drawing area must not reach a bar that is gone.
    if (xb::DrawingArea* drawingArea = area(); drawingArea && drawingArea->cargo.objectAs<XMenuBar>() == this)
        drawingArea->cargo = vars::Value();
}

// --- titles ---------------------------------------------------------------------------------

xb::Static* XMenuBar::makeTitle(const QString& caption, QPointF pos) {
    auto* title = new xb::Static(this, this, pos, QSizeF(0, 0), aPP);
    title->setType(xb::Static::Text);
    title->setCaption(caption);
    title->setOptions(xb::Static::Centred | xb::Static::VCentred);
    title->setAutoSize(true);
    title->create();
    // Auto-sizing fits the caption once and is then turned off, so the enlarged size below is
    // kept.
    title->setAutoSize(false);
    // As high as the bar above its bottom line.
    const QPoint p = title->currentPos();
    const QSize s = title->currentSize();
    // With VertDist 3, a title placed at y 3 with text height 16 moves to y 2 and becomes 20 high,
    // reaching the bar's top and leaving its lowest two pixels free.
    title->setPosAndSize(QPointF(p.x(), p.y() - VertDist + 2),
                         QSizeF(s.width(), s.height() + 2 * VertDist - 2));
    title->configure();
    return title;
}

void XMenuBar::connectTitle(xb::Static* title) {
    // The index is read from the cargo at the moment of the event, so that a
    // renumbered title opens the menu of its new place.
    QPointer<XMenuBar> self(this);
    title->onLbClick = [self](QPoint, xb::Part* t) {
        if (XMenuBar* bar = self.data()) bar->switchActive(int(t->cargo.toNumber()));
    };
    title->onMotion = [self](QPoint, xb::Part* t) {
        if (XMenuBar* bar = self.data()) bar->switchActiveInMotion(int(t->cargo.toNumber()));
    };
}

void XMenuBar::refreshMinSize() {
    if (!oParent) return;
    // The dialog's minimum size is the sum of the widths and the sum of the heights of the titles.
    oParent->setMinSize(totalSize());
    oParent->configure();
}

void XMenuBar::addItem(const QList<XMenu*>& menus) {
    for (XMenu* menu : menus) addItem(menu);
}

void XMenuBar::addItem(XMenu* menu) {
    if (!menu) return;
    xb::Static* title =
        makeTitle(QStringLiteral(" ") + menu->Title + QStringLiteral(" "), QPointF(nLastPos, VertDist));
    // The count is taken before appending, so the new title's index is its 1-based place.
    title->cargo = vars::Value(numItems() + 1);
    connectTitle(title);
    nLastPos += title->currentSize().width();
    aStatics.append(title);
    aItems.append(menu);
    refreshMinSize();
    // Puts the new title in the rest colours and closes its menu; this also sets oActive to null.
    deHiliteItem(numItems());
}

void XMenuBar::delItem(int n) {
    if (n < 1 || n > numItems()) return;
    xb::Static* title = aStatics[n - 1];
    const int w = title ? title->currentSize().width() : 0;
    nLastPos -= w;
    if (title) title->destroy();
    // Titles after the removed one move left by its width; the one at list index i is 1-based
    // index i once the removal is done. Removing 2 of 4 gives the third title cargo 2 and the
    // fourth cargo 3.
    for (int i = n; i < numItems(); ++i) {
        if (xb::Static* t = aStatics[i]) {
            t->setPos(t->currentPos() - QPoint(w, 0));
            t->cargo = vars::Value(i);
        }
    }
    aStatics.removeAt(n - 1);
    aItems.removeAt(n - 1);
    refreshMinSize();
}

void XMenuBar::insItem(int n, XMenu* menu) {
    if (!menu || n < 1 || n > numItems()) return;
    // The new title takes the x of the title now at n, which moves right by the new title's width.
    const int x = aStatics[n - 1] ? aStatics[n - 1]->currentPos().x() : nLastPos;
    xb::Static* title =
        makeTitle(QStringLiteral(" ") + menu->Title + QStringLiteral(" "), QPointF(x, VertDist));
    const int w = title->currentSize().width();
    for (int i = n - 1; i < numItems(); ++i) {
        if (xb::Static* t = aStatics[i]) {
            t->setPos(t->currentPos() + QPoint(w, 0));
            // Each shifted title moves one place down the list, so list index i becomes 1-based i
            // + 2.
            t->cargo = vars::Value(i + 2);
        }
    }
    title->cargo = vars::Value(n);
    connectTitle(title);
    nLastPos += w;
    aStatics.insert(n - 1, title);
    aItems.insert(n - 1, menu);
    refreshMinSize();
    deHiliteItem(n);
}

void XMenuBar::enableItem(int n) {
    xb::Static* title = n >= 1 && n <= numItems() ? aStatics[n - 1].data() : nullptr;
    if (!title) return;
    // With the default VertDist 3, this y of 2 is where makeTitle left the title; disableItem's y
    // of 3 puts it one pixel lower.
    title->setPos(QPointF(title->currentPos().x(), VertDist - 1));
    title->enable();
}

void XMenuBar::disableItem(int n) {
    xb::Static* title = n >= 1 && n <= numItems() ? aStatics[n - 1].data() : nullptr;
    if (!title) return;
    // The disabled colours are the rest colours of the bar.
    applyPairs(title, xb::PresParams{{xb::pp::DisabledBackground, vars::Value(nBGColor)},
                                     {xb::pp::DisabledForeground, vars::Value(nFGColor)}});
    title->setPos(QPointF(title->currentPos().x(), VertDist));
    title->disable();
}

// The titles are destroyed, but the menus are only dropped from aItems; the dialog's minimum size
// is left as it was.
void XMenuBar::clear() {
    for (xb::Static* title : std::as_const(aStatics))
        if (title) title->destroy();
    aStatics.clear();
    aItems.clear();
    nLastPos = 0;
}

XMenu* XMenuBar::getItem(int n) const {
    return n >= 1 && n <= aItems.size() ? aItems[n - 1].data() : nullptr;
}

QSize XMenuBar::totalSize() const {
    // Titles of 40×20 and 60×20 give 100×40.
    QSize total(0, 0);
    for (const xb::Static* title : aStatics)
        if (title) total += title->currentSize();
    return total;
}

// --- colours -------------------------------------------------------------------------------

void XMenuBar::setFGColor(int color) {
    nFGColor = color;
    setColorFG(color);
    aPP = colorPair(nFGColor, nBGColor);
    for (xb::Static* title : std::as_const(aStatics))
        if (title) title->setColorFG(color);
}

void XMenuBar::setBGColor(int color) {
    nBGColor = color;
    setColorBG(color);
    aPP = colorPair(nFGColor, nBGColor);
    for (xb::Static* title : std::as_const(aStatics)) applyPairs(title, aPP);
}

void XMenuBar::setHilitedFGColor(int color) {
    // Only the stored values change; an open title keeps its colours until hiliteItem runs again.
    nHilitedFGColor = color;
    aHilitedPP = colorPair(nHilitedFGColor, nHilitedBGColor);
}

void XMenuBar::setHilitedBGColor(int color) {
    nHilitedBGColor = color;
    aHilitedPP = colorPair(nHilitedFGColor, nHilitedBGColor);
}

void XMenuBar::SetMenuPresParam() {
    const int fg = GetColor(QStringLiteral("Static"), false);
    const int bg = GetColor(QStringLiteral("Static"), true);
    setFGColor(fg);
    setBGColor(bg);
    // The hilited colours are the rest colours swapped.
    setHilitedFGColor(bg);
    setHilitedBGColor(fg);
    for (xb::Static* title : std::as_const(aStatics))
        applyPairs(title, xb::PresParams{{xb::pp::DisabledBackground, vars::Value(kTransparentColor)},
                                         {xb::pp::DisabledForeground, vars::Value(nFGColor)}});
    for (XMenu* menu : std::as_const(aItems))
        if (menu) SETMENUPRESPARAM(menu);
}

// Sub-menus are reached through the items' subMenu, depth first; Prepared false makes the next
// Popup draw every picture again.
void SETMENUPRESPARAM(XMenu* menu) {
    if (!menu) return;
    const int fg = GetColor(QStringLiteral("Static"), false);
    const int bg = GetColor(QStringLiteral("Static"), true);
    menu->Prepared = false;
    menu->ColorFG = fg;
    menu->ColorBG = bg;
    menu->ColorHiFG = bg;
    menu->ColorHiBG = fg;
    menu->ColorDisFGDark = DISABLEDCOLOR(bg);
    menu->ColorDisFGLight = HILITEDCOLOR(bg);
    menu->ColorDisBG = bg;
    menu->ColorSepDark = DISABLEDCOLOR(bg);
    menu->ColorSepLight = HILITEDCOLOR(bg);
    // Not a shade of the background. The frames keep the colours they were
    // created with, so this one shows only if a menu is configured again.
    menu->ColorBaseDark = gfx::rgb(255, 0, 0);
    menu->ColorBaseLight = HILITEDCOLOR(bg);
    for (const MenuItem& item : std::as_const(menu->Elements))
        if (XMenu* sub = item.subMenu()) SETMENUPRESPARAM(sub);
    menu->Prepared = false;
}

// --- opening and closing ------------------------------------------------------------------

void XMenuBar::hiliteItem(int n) {
    xb::Static* title = n >= 1 && n <= numItems() ? aStatics[n - 1].data() : nullptr;
    if (!title) return;
    // The colours come from the two fields, not from aHilitedPP.
    applyPairs(title, colorPair(nHilitedFGColor, nHilitedBGColor));
    XMenu* menu = aItems[n - 1];
    if (menu) {
        // The menu hangs under the title's left edge; CallerID is set after Popup, so the menu
        // knows the bar as its caller.
        menu->Popup(this, QPointF(title->currentPos().x(), 0));
        menu->CallerID = this;
    }
    // oActive is set and ItemMarked runs even when the title has no menu.
    oActive = menu;
    ItemMarked(n, this);
}

void XMenuBar::deHiliteItem(int n) {
    xb::Static* title = n >= 1 && n <= numItems() ? aStatics[n - 1].data() : nullptr;
    if (title) applyPairs(title, aPP);
    if (n >= 1 && n <= aItems.size())
        if (XMenu* menu = aItems[n - 1]) menu->UnPopUp();
    oActive = nullptr;
}

// Three cases: at rest, title n opens and the window's callbacks are swapped; when open on n,
// everything closes; when open on another title, only the menus switch, since the closing
// callbacks are already in place.
void XMenuBar::switchActive(int n) {
    // (No periodic timer runs in this program, so there is none to stop.)
    if (lActive) {
        if (n == nActive) {
            deactivate();
        } else {
            deHiliteItem(nActive);
            nActive = n;
            hiliteItem(n);
        }
        return;
    }
    lActive = true;
    nActive = n;
    hiliteItem(n);
    if (!oParent) return;
    // While the menu is open, a click on the window or the window losing the
    // display focus closes it. The callbacks copy what they need first, since
    // closing gives the old callbacks back in their place.
    QPointer<XMenuBar> self(this);
    auto close = [self] {
        QPointer<XMenuBar> bar = self;
        if (bar) bar->deactivate();
    };
    // Saved only when opening from rest, so the saved blocks always hold the callbacks from before
    // the menu opened.
    bOldBlock1 = oParent->onLbDown;
    bOldBlock2 = area() ? area()->onLbDown : xb::MouseCallback();
    bOldBlock3 = oParent->onKillDisplayFocus;
    oParent->onLbDown = [close](QPoint, xb::Part*) {
        auto run = close;
        run();
    };
    if (area()) {
        area()->onLbDown = [close](QPoint, xb::Part*) {
            auto run = close;
            run();
        };
    }
    oParent->onKillDisplayFocus = [close](xb::Part*) {
        auto run = close;
        run();
    };
}

void XMenuBar::switchActiveInMotion(int n) {
    // Motion matters only while a menu is open, and only over a title other than the open one.
    if (!lActive || n == nActive) return;
    deHiliteItem(nActive);
    nActive = n;
    hiliteItem(n);
}

void XMenuBar::deactivate() {
    if (!lActive) return;
    if (oParent) {
        // The saved callbacks go back before the menu closes; EndMenu runs last, seeing nActive 0
        // and lActive false.
        oParent->onLbDown = bOldBlock1;
        if (area()) area()->onLbDown = bOldBlock2;
        oParent->onKillDisplayFocus = bOldBlock3;
    }
    deHiliteItem(nActive);
    nActive = 0;
    lActive = false;
    EndMenu(this);
}

void XMenuBar::unPopUp() {
    deactivate();
}

// --- life cycle ---------------------------------------------------------------------------

void XMenuBar::destroy() {
    if (isDestroyed()) return;
    // The cargo is cleared first, so the area's keyboard callback no longer reaches the bar; the
    // menus are destroyed after the bar's own static.
    if (xb::DrawingArea* drawingArea = area()) drawingArea->cargo = vars::Value();
    xb::Static::destroy();
    for (XMenu* menu : std::as_const(aItems))
        if (menu) menu->Destroy();
}

void XMenuBar::resize(QSize oldSize, QSize newSize) {
    // A menu open under any title closes; at rest the first title is reset.
    if (lActive)
        deactivate();
    else if (numItems() >= 1)
        deHiliteItem(1);
    // Places the bar at the parent's top edge with its height unchanged, as the constructor does;
    // the bottom line is stretched to the new width.
    if (xb::Part* parent = parentPart()) {
        const QSize area = parent->currentSize();
        const int h = currentSize().height();
        setPosAndSize(QPointF(0, area.height() - h), QSizeF(area.width(), h));
        if (lHasLine && !childList().isEmpty())
            childList().first()->setPosAndSize(QPointF(0, 0), QSizeF(currentSize().width(), 2));
    }
    // The base class handles the resize after the bar has been placed again.
    xb::Static::resize(oldSize, newSize);
}
