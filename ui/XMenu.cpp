/*
 * A popup menu built from three nested statics: LowerBaseDark as the dark frame, LowerBaseLight
 * inside it, and the raised Base that holds one bitmap static per item. Elements, Statics,
 * NormalBitmaps and HilitedBitmaps are parallel lists indexed by the 1-based item number minus
 * one, and adding or deleting an item changes all four together. Popup shows the frame and turns
 * on motion tracking, so hovering marks items and opens sub-menus. A left-button release selects
 * an item, closes the whole chain through CallerID and runs the action. Destroy is one-way:
 * afterwards the creating, item and popup methods do nothing.
 */
#include "ui/XMenu.h"

#include <algorithm>

#include "ui/Bitmaps.h"
#include "ui/SharedColors.h"
#include "ui/XMenuBar.h"

XMenu::XMenu(xb::Part* parent, const xb::PresParams& presParams, bool visible)
    : QObject(parent), parent_(parent), baseVisible_(visible) {
    LowerBaseDark = new xb::Static(parent, nullptr, QPointF(0, 0), QSizeF(0, 6));
    LowerBaseDark->cargo = vars::Value::object(this, QStringLiteral("XMenu"));
    LowerBaseLight = new xb::Static(LowerBaseDark, nullptr, QPointF(0, 1), QSizeF(0, 5));
    Base = new xb::Static(LowerBaseLight, nullptr, QPointF(1, 0), QSizeF(0, 4), presParams, visible);
    Base->setType(xb::Static::RaisedBox);
    ItemMarkedBlock = [](int, XMenu*) {};
    ItemSelectedBlock = [](int, XMenu*) {};
}

XMenu::~XMenu() = default;

XMenu* XMenu::Create(xb::Part* parent, const xb::PresParams&, std::optional<bool> visible) {
    if (destroyed_) return this;
    if (parent) {
        parent_ = parent;
        setParent(parent);  // goes with the window when it is never destroyed itself
    }
    LowerBaseDark->setParentPart(parent_);
    LowerBaseDark->setPosAndSize(QPointF(0, 0), QSizeF(0, 6));
    LowerBaseDark->setVisibleOnCreate(false);
    LowerBaseDark->setColorBG(ColorBaseDark);
    LowerBaseDark->create();
    LowerBaseLight->setPosAndSize(QPointF(0, 1), QSizeF(0, 5));
    LowerBaseLight->setColorBG(ColorBaseLight);
    LowerBaseLight->create();
    // Base takes the system font only when oFontSystem holds one.
    if (SystemFont()) Base->setFont(SystemQFont());
    Base->setPosAndSize(QPointF(1, 0), QSizeF(0, 4));
    Base->setPresParams(PresArray(QStringLiteral("aStaticPP")));
    Base->setVisibleOnCreate(visible.value_or(baseVisible_));
    Base->create();
    // Row height from the nominal size of the font of Base.
    const gfx::Font* font = SystemFont();
    // For example, 8 points gives 2 × 8 + 4 = 20; without a font or a point size the height is
    // also 20.
    ElemHeight = font && font->pointSize > 0 ? int(2 * font->pointSize + 4) : 20;
    return this;
}

XMenu* XMenu::Configure(xb::Part* parent, const xb::PresParams& presParams, std::optional<bool> visible) {
    if (destroyed_) return this;
    if (parent) parent_ = parent;
    LowerBaseDark->setParentPart(parent_);
    LowerBaseDark->setPosAndSize(QPointF(0, 0), QSizeF(0, 6));
    LowerBaseDark->setColorBG(ColorBaseDark);
    LowerBaseDark->configure();
    LowerBaseLight->setPosAndSize(QPointF(0, 1), QSizeF(0, 5));
    LowerBaseLight->setColorBG(ColorBaseLight);
    LowerBaseLight->configure();
    Base->setPosAndSize(QPointF(1, 0), QSizeF(0, 4));
    // An empty presentation array keeps Base's current one, and a missing visible value leaves the
    // visibility as it is.
    if (!presParams.isEmpty()) Base->setPresParams(presParams);
    if (visible) {
        if (*visible)
            Base->show();
        else
            Base->hide();
    }
    Base->configure();
    return this;
}

void XMenu::Destroy() {
    // The guard comes first, so a sub-menu reached twice, or a callback calling Destroy again,
    // does nothing.
    if (destroyed_) return;
    destroyed_ = true;
    // Sub-menus are destroyed first, while Elements still lists them.
    for (const MenuItem& item : Elements)
        if (XMenu* sub = item.subMenu()) sub->Destroy();
    if (LowerBaseDark) LowerBaseDark->destroy();
    Elements.clear();
    Statics.clear();
    NormalDrawBlock = nullptr;
    HilitedDrawBlock = nullptr;
    NormalBitmaps.clear();
    HilitedBitmaps.clear();
    Title.clear();
    Prepared = false;
    LastItem = nullptr;
    ItemMarkedBlock = nullptr;
    ItemSelectedBlock = nullptr;
    CallerID = nullptr;
    // deleteLater waits for the event loop, so Destroy may run inside one of this menu's own
    // callbacks; the QPointer checks elsewhere then see the menu gone.
    deleteLater();
}

// --- items -----------------------------------------------------------------------------------

MenuItem XMenu::normalised(const MenuItem& item) {
    MenuItem out = item;
    // A blank caption text, or a sub-menu that has been deleted, becomes a separator. A missing
    // action becomes a no-op, so later code can call action without a check.
    if (const auto* text = std::get_if<QString>(&out.caption); text && text->trimmed().isEmpty())
        out.caption = std::monostate();
    if (const auto* menu = std::get_if<QPointer<XMenu>>(&out.caption); menu && menu->isNull())
        out.caption = std::monostate();
    if (!out.action) out.action = [] {};
    return out;
}

int XMenu::textWidth(const QString& text) const {
    gfx::PresentationSpace ps;
    // The text is measured in the system font when there is one, which is the font Create gives
    // Base.
    if (const gfx::Font* font = SystemFont()) ps.setFont(*font);
    return TEXTSIZE(ps, text).width();
}

xb::Static* XMenu::makeItemStatic(int height) {
    // New statics sit at (2, 2), the bottom of Base, since y runs upwards. AddItem moves the older
    // statics up, so items read from top to bottom in the order they were added.
    auto* s = new xb::Static(Base, nullptr, QPointF(2, 2), QSizeF(Base->currentSize().width() - 4, height));
    s->setType(xb::Static::Bitmap);
    s->create();
    QPointer<XMenu> self(this);
    // The guarded pointer makes a click after the menu has been deleted do nothing.
    s->onLbUp = [self, s](QPoint, xb::Part*) {
        if (XMenu* menu = self.data()) menu->ItemSelected(s);
    };
    return s;
}

int XMenu::AddItem(const MenuItem& given) {
    if (destroyed_) return 0;
    const MenuItem item = normalised(given);
    Prepared = false;
    Elements.append(item);
    const int h = itemHeight(item);
    const QSize base = Base->currentSize();
    // The height grows first: the frames stay 2 and 1 pixels taller than Base, and every existing
    // item static moves up by the new item's height.
    LowerBaseDark->setSize(QSizeF(base.width() + 2, base.height() + h + 2));
    LowerBaseLight->setSize(QSizeF(base.width() + 1, base.height() + h + 1));
    Base->setSize(QSizeF(base.width(), base.height() + h));
    for (xb::Static* s : std::as_const(Statics))
        if (s) s->setPos(s->currentPos() + QPoint(0, h));
    // Separators add height but never widen the columns. A sub-menu item's caption is its title,
    // and it has no accelerator text.
    if (!item.isSeparator()) {
        const QString caption = item.isSubMenu() ? item.text() : captionProper(item.text());
        const QString accel = item.isSubMenu() ? QString() : splitCaption(item.text()).accelerator;
        // The columns only ever widen: captions take 24 pixels plus their width, and accelerators
        // 10 plus theirs. For example, caption width 60 and accelerator width 40, with no wider
        // earlier item, give AccelPos 84, AccelSize 50 and width 134, so Base, Light and Dark
        // become 142, 143 and 144 wide.
        AccelPos = std::max(AccelPos, 24 + textWidth(caption));
        AccelSize = std::max(AccelSize, 10 + textWidth(accel));
    }
    const int width = AccelPos + AccelSize;
    const int baseHeight = Base->currentSize().height();
    LowerBaseDark->setSize(QSizeF(width + 10, baseHeight + 2));
    LowerBaseLight->setSize(QSizeF(width + 9, baseHeight + 1));
    Base->setSize(QSizeF(width + 8, baseHeight));
    Statics.append(makeItemStatic(h));
    NormalBitmaps.append(gfx::Bitmap());
    HilitedBitmaps.append(gfx::Bitmap());
    // Returns the new item count, which is also the new item's number.
    return NumItems();
}

void XMenu::DelItem(int n) {
    if (destroyed_ || n < 1 || n > NumItems()) return;
    // Items before n lie above it, so only they move down by its height; the width and the columns
    // stay as they are.
    const int h = itemHeight(Elements[n - 1]);
    for (int i = 0; i < n - 1; ++i)
        if (xb::Static* s = Statics[i]) s->setPos(QPointF(2, s->currentPos().y() - h));
    const QSize base = Base->currentSize();
    Base->setSize(QSizeF(base.width(), base.height() - h));
    LowerBaseLight->setSize(QSizeF(base.width() + 1, base.height() - h + 1));
    LowerBaseDark->setSize(QSizeF(base.width() + 2, base.height() - h + 2));
    if (xb::Static* s = Statics[n - 1]) {
        // LastItem is cleared so that marking never looks up the removed static.
        if (LastItem == s) LastItem = nullptr;
        s->destroy();
    }
    // All four lists lose the same index, so they stay aligned.
    Statics.removeAt(n - 1);
    NormalBitmaps.removeAt(n - 1);
    HilitedBitmaps.removeAt(n - 1);
    Elements.removeAt(n - 1);
}

void XMenu::SetItem(int n, const MenuItem& given) {
    if (destroyed_ || n < 1 || n > NumItems()) return;
    const MenuItem item = normalised(given);
    Elements[n - 1] = item;
    // Both pictures are redrawn at once, and the item shows its normal picture even if it was
    // marked.
    NormalBitmaps[n - 1] = DrawNormal(item);
    HilitedBitmaps[n - 1] = DrawHilited(item);
    if (xb::Static* s = Statics[n - 1]) {
        s->setSize(QSizeF(Base->currentSize().width() - 4, itemHeight(item)));
        s->setPicture(NormalBitmaps[n - 1]);
    }
}

MenuItem& XMenu::GetItem(int n) {
    // There is no range check here: n must be between 1 and NumItems().
    return Elements[n - 1];
}

void XMenu::DisableItem(int n) {
    // The change goes through SetItem so that the bitmaps show the new state.
    MenuItem item = GetItem(n);
    item.disabled = true;
    SetItem(n, item);
}

void XMenu::EnableItem(int n) {
    MenuItem item = GetItem(n);
    item.disabled = false;
    SetItem(n, item);
}

bool XMenu::IsItemEnabled(int n) const {
    return !Elements[n - 1].disabled;
}

void XMenu::InsItem(int, const MenuItem&) {}

bool XMenu::SetTitle(const QString& title) {
    Title = title;
    return true;
}

// --- opening and marking ----------------------------------------------------------------------

int XMenu::indexOf(const xb::Static* s) const {
    // Returns a 1-based number, or 0 for null or for a static not in this menu; callers treat 0 as
    // no item.
    if (!s) return 0;
    for (int i = 0; i < Statics.size(); ++i)
        if (Statics[i] == s) return i + 1;
    return 0;
}

xb::Static* XMenu::itemStatic(int n) const {
    return n >= 1 && n <= Statics.size() ? Statics[n - 1].data() : nullptr;
}

bool XMenu::isOpen() const {
    // The menu counts as open when its outer frame is visible.
    return LowerBaseDark && LowerBaseDark->isVisible();
}

void XMenu::showNormal(int n) {
    xb::Static* s = itemStatic(n);
    if (s && n <= NormalBitmaps.size()) s->setPicture(NormalBitmaps[n - 1]);
}

void XMenu::setMotionTracking(int n, bool on) {
    xb::Static* s = itemStatic(n);
    if (!s) return;
    if (!on) {
        s->onMotion = [](QPoint, xb::Part*) {};
        return;
    }
    QPointer<XMenu> self(this);
    s->onMotion = [self, s](QPoint, xb::Part*) {
        // Copies first: marking may replace this very callback.
        QPointer<XMenu> menu = self;
        xb::Static* item = s;
        if (menu) menu->ItemMarked(item);
    };
}

void XMenu::Popup(xb::Part* caller, QPointF offset, int n) {
    if (destroyed_) return;
    Prepare();
    // Without a caller, the menu is placed relative to its own light frame.
    if (!caller) caller = LowerBaseLight;
    // An item left marked from the last opening is reset first.
    if (const int last = indexOf(LastItem)) showNormal(last);
    const QPoint at = caller->currentPos();
    // The offset is added to the caller's position, and the frame's lower-left corner is set so
    // that its top lands there. For example, a caller at (100, 400), offset (0, 0) and Base height
    // 84 give (99, 315).
    LowerBaseDark->setPos(
        QPointF(at.x() + offset.x() - 1, at.y() + offset.y() - Base->currentSize().height() - 1));
    // The requested item is marked before tracking starts, which may already open its sub-menu.
    if (n != 0) ItemMarked(itemStatic(n));
    for (int i = 1; i <= NumItems(); ++i) setMotionTracking(i, true);
    LowerBaseDark->show();
    // Above the other children of the window, and a sub-menu above its parent.
    LowerBaseDark->toFront();
}

void XMenu::UnPopUp(bool closeCallers) {
    if (destroyed_) return;
    LowerBaseDark->hide();
    LastItem = nullptr;
    for (int i = 1; i <= NumItems(); ++i) {
        showNormal(i);
        setMotionTracking(i, false);
        // Open sub-menus close along with this menu, without climbing back to it.
        if (XMenu* sub = Elements[i - 1].subMenu()) sub->UnPopUp();
    }
    // With closeCallers, the close climbs the CallerID chain up to the top menu or the menu bar.
    if (closeCallers && CallerID) {
        if (auto* menu = qobject_cast<XMenu*>(CallerID))
            menu->UnPopUp(true);
        else if (auto* bar = qobject_cast<XMenuBar*>(CallerID))
            bar->unPopUp();
    }
}

void XMenu::ItemMarked(xb::Static* s) {
    if (destroyed_) return;
    // Marking the same item again changes nothing.
    if (s != LastItem) {
        if (const int last = indexOf(LastItem)) {
            showNormal(last);
            if (XMenu* sub = Elements[last - 1].subMenu()) sub->UnPopUp();
        }
        const int n = indexOf(s);
        // Disabled items and unknown statics are not highlighted and open nothing, but they still
        // become LastItem.
        if (n != 0 && !Elements[n - 1].disabled) {
            if (n <= HilitedBitmaps.size()) s->setPicture(HilitedBitmaps[n - 1]);
            QPointer<XMenu> self(this);
            if (ItemMarkedBlock) ItemMarkedBlock(n, this);
            // The block may destroy the menu, so the menu is checked before the sub-menu opens.
            if (!self || destroyed_) return;
            openSubMenu(n);
        }
    }
    LastItem = s;
}

void XMenu::openSubMenu(int n) {
    xb::Static* s = itemStatic(n);
    XMenu* sub = n >= 1 && n <= NumItems() ? Elements[n - 1].subMenu() : nullptr;
    if (!s || !sub || Elements[n - 1].disabled) return;
    // The first item of the sub-menu lines up with the item, and its frame
    // overlaps the right edge of this one.
    const QPoint frame = LowerBaseDark->currentPos();
    // The item static is the caller, so its position inside Base is added to this offset, which
    // carries this menu's frame position.
    sub->Popup(s, QPointF(frame.x() + s->currentSize().width() - 2, frame.y() + ElemHeight + 3));
    // CallerID is set after Popup so that the sub-menu's UnPopUp(true) later climbs back to this
    // menu.
    sub->CallerID = this;
}

void XMenu::ItemSelected(xb::Static* s) {
    if (destroyed_) return;
    const int n = indexOf(s);
    if (n == 0) return;
    // The item is copied because closing the chain or the block may change or clear Elements; the
    // action still runs from the copy.
    const MenuItem item = Elements[n - 1];
    // Only enabled text items act; choosing a sub-menu item or a separator does nothing.
    if (item.disabled || !item.isText()) return;
    QPointer<XMenu> self(this);
    // The menu chain is closed before the block and the action run, so the action runs with no
    // menu of the chain open.
    UnPopUp(true);
    if (!self || destroyed_) return;
    if (ItemSelectedBlock) ItemSelectedBlock(n, this);
    if (item.action) item.action();
}
