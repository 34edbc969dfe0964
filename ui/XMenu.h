#pragma once
// XMenu: a popup menu that the program draws itself, opened by the menu bar
// `XMenuBar` or, as a sub-menu, by another menu.
//
// A menu is three nested statics that form a one-pixel raised frame, children
// of the window that carries the menu bar: `LowerBaseDark` (the dark bottom and
// right edge; the static that is placed, shown and hidden), `LowerBaseLight`
// (the light top and left edge) and `Base`, which holds one bitmap static per
// item. Each item static shows one of two pictures drawn beforehand (Prepare):
// the normal one, or the hilited one while the item is marked. While the menu
// is open, marking and choosing only switch pictures, open or close sub-menus
// and run callbacks; nothing is drawn.
//
// Building a menu (what the application and the print preview do):
//     auto* menu = new XMenu(mainWindow);
//     menu->Title = QStringLiteral("Документи");
//     menu->Create();
//     menu->AddItem({QStringLiteral("Печат\tCtrl-P"), [] { print(); }, 107});
//     menu->AddItem({});                 // a separator
//     menu->AddItem({subMenu});          // opens subMenu, captioned by its Title
//     menu->ItemMarkedBlock = [](int index, XMenu* m) { ... };
// and then the menu is added to the bar (XMenuBar::addItem).
//
// Item indexes are 1-based (the first item is 1), and so are the indexes that
// the callbacks receive. Positions are pixels from the lower-left corner of the
// parent, y upwards (the toolkit's convention).

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/PresentationSpace.h"
#include "platform/gui/Static.h"
#include "ui/MenuItem.h"

class XMenu : public QObject {
    Q_OBJECT
  public:
    // Called with the item index and the menu.
    using ItemCallback = std::function<void(int index, XMenu* menu)>;
    // Draws one item picture instead of the menu: the space bound to the new
    // picture, its size and the item.
    using DrawCallback = std::function<void(gfx::PresentationSpace& ps, QSize size, const MenuItem& item)>;

    // Makes the frame statics (not yet created). `parent` is the window that
    // carries the menu bar.
    explicit XMenu(xb::Part* parent = nullptr, const xb::PresParams& presParams = {}, bool visible = true);
    ~XMenu() override;

    // --- variables, all public -------------------------------------------------------
    QPointer<xb::Static> Base;            // innermost frame; parent of the item statics
    QList<MenuItem> Elements;             // the items, first at the top
    QList<QPointer<xb::Static>> Statics;  // the item static of each item
    DrawCallback NormalDrawBlock;         // replaces the drawing of normal pictures
    DrawCallback HilitedDrawBlock;        // replaces the drawing of hilited pictures
    QList<gfx::Bitmap> NormalBitmaps;     // normal picture of each item (null until drawn)
    QList<gfx::Bitmap> HilitedBitmaps;    // hilited picture of each item
    QString Title;                        // caption on the bar, or of the item opening it
    bool Prepared = false;                // the pictures match the items and the colours
    QPointer<xb::Static> LastItem;        // the item static marked last
    ItemCallback ItemMarkedBlock;         // an item was marked (enabled items and separators)
    ItemCallback ItemSelectedBlock;       // an item was chosen (before its action runs)
    int AccelPos = 0;                     // x in an item picture where accelerator texts start
    int AccelSize = 0;                    // width reserved for the accelerator texts
    int ElemHeight = 20;                  // height of a text or sub-menu row
    QPointer<QObject> CallerID;           // the XMenuBar or the parent XMenu that opened it
    int ColorFG = gfx::SysMenuText;
    int ColorBG = gfx::SysMenu;
    int ColorHiFG = gfx::SysHighlightText;
    int ColorHiBG = gfx::SysHighlight;
    int ColorDisFGDark = gfx::SysDisabledText;
    int ColorDisFGLight = gfx::SysLightLine;
    int ColorDisBG = gfx::SysMenu;
    int ColorSepDark = gfx::SysDarkLine;
    int ColorSepLight = gfx::SysLightLine;
    int ColorBaseDark = gfx::SysShadow;
    int ColorBaseLight = gfx::SysLightEdge;
    QPointer<xb::Static> LowerBaseDark;   // outer frame: placed, shown and hidden
    QPointer<xb::Static> LowerBaseLight;  // middle frame
    vars::Value cargo;                    // free for the owner of the menu

    // --- life cycle ----------------------------------------------------------------------
    // Creates the frame (outer frame hidden) and fixes ElemHeight from the font.
    // The presentation parameters are not used.
    XMenu* Create(xb::Part* parent = nullptr, const xb::PresParams& presParams = {},
                  std::optional<bool> visible = std::nullopt);
    // Applies parents, positions, the empty-menu sizes and the frame colours to
    // the frame statics again; the items are left as they are.
    XMenu* Configure(xb::Part* parent = nullptr, const xb::PresParams& presParams = {},
                     std::optional<bool> visible = std::nullopt);
    // Destroys the sub-menus, the frame with every item static, and the menu
    // object itself (later, from the event loop).
    void Destroy();

    // --- items ---------------------------------------------------------------------------
    // Appends an item at the bottom; a blank caption text makes a separator and
    // a missing action one that does nothing. Returns the number of items.
    int AddItem(const MenuItem& item = {});
    void DelItem(int n);
    // Replaces an item and draws its two pictures at once.
    void SetItem(int n, const MenuItem& item);
    // The stored item itself: changes made to it change the menu's item, without
    // new pictures.
    MenuItem& GetItem(int n);
    void DisableItem(int n);
    void EnableItem(int n);
    bool IsItemEnabled(int n) const;
    int NumItems() const { return int(Elements.size()); }
    // Declared for completeness; inserts nothing.
    void InsItem(int n, const MenuItem& item);
    QString GetTitle() const { return Title; }
    // Sets the Title only; a bar that shows the menu keeps its caption.
    bool SetTitle(const QString& title);

    // --- opening and marking ---------------------------------------------------------------
    // Prepares the pictures, places the menu next to `caller` (at the caller's
    // position plus `offset`, hanging down from there) and shows it; marks item
    // n when one is given.
    void Popup(xb::Part* caller = nullptr, QPointF offset = QPointF(0, 0), int n = 0);
    // Hides the menu and its open sub-menus; with `closeCallers`, also closes
    // every menu up the caller chain and the menu bar.
    void UnPopUp(bool closeCallers = false);
    // Marks the item of a static: hilites it, runs ItemMarkedBlock and opens
    // its sub-menu. A disabled item is not hilited but becomes LastItem.
    void ItemMarked(xb::Static* s);
    // Chooses the item of a static: an enabled text item closes every menu,
    // runs ItemSelectedBlock and then its action. Anything else does nothing.
    void ItemSelected(xb::Static* s);
    bool isOpen() const;
    // Pops up the sub-menu of item n next to it (when the item is an enabled
    // sub-menu item).
    void openSubMenu(int n);

    // --- pictures ------------------------------------------------------------------------
    // Redraws every picture when Prepared is false.
    void Prepare();
    gfx::Bitmap DrawNormal(const MenuItem& item) const;
    gfx::Bitmap DrawHilited(const MenuItem& item) const;

    // 1-based index of an item static, 0 when it is none of this menu's.
    int indexOf(const xb::Static* s) const;
    // The static of item n (1-based), or nullptr.
    xb::Static* itemStatic(int n) const;

  private:
    static MenuItem normalised(const MenuItem& item);
    int itemHeight(const MenuItem& item) const { return item.isSeparator() ? 10 : ElemHeight; }
    void showNormal(int n);
    void setMotionTracking(int n, bool on);
    xb::Static* makeItemStatic(int height);
    // Width of a text in the space of `Base` (the system font).
    int textWidth(const QString& text) const;
    // The picture of an item, drawn by `block` when it is set.
    gfx::Bitmap drawItem(const MenuItem& item, const DrawCallback& block, bool hilited) const;
    void paintNormal(gfx::PresentationSpace& ps, int w, int h, const MenuItem& item) const;
    void paintHilited(gfx::PresentationSpace& ps, int w, int h, const MenuItem& item) const;
    void paintSeparator(gfx::PresentationSpace& ps, int w) const;

    QPointer<xb::Part> parent_;
    bool baseVisible_ = true;
    bool destroyed_ = false;
};
