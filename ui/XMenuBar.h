#pragma once
// XMenuBar: the menu bar of a dialog, drawn by the program itself. A static
// along the top edge of the dialog's drawing area with one text static per
// menu (the title), side by side from the left; each title opens its popup
// menu `XMenu` underneath.
//
// The mouse: a click on a title opens its menu; while a menu is open, moving
// over another title switches to its menu; a click on the open title, on the
// empty bar, on the dialog or on its drawing area, or the dialog losing the
// display focus, closes it.
//
// The keyboard: the bar takes over the keyboard callback of the drawing area
// and keeps the one it found in bKeyBlock. With no menu open, Alt+F10, the
// letter M (Latin or Cyrillic, either case) and Alt with the hot letter of a
// title ("&" followed by a Latin letter in its caption) open a menu; with a
// menu open, the arrows walk it, Enter chooses the marked item, Alt with a hot
// letter chooses (or enters) the matching item, and Esc closes it. Keys that
// the bar does not consume go on to bKeyBlock; the arrows and Enter act in an
// open menu and go on as well.
//
// How a window gets its bar:
//     dialog->create();
//     dialog->drawingArea()->onKeyboard = [app](int key, xb::Part*) { app->Controller(key); };
//     auto* bar = new XMenuBar(dialog);      // takes the callback over
//     bar->addItem(menu);                    // one title per menu, in order
//     bar->ItemMarked = [](int title, XMenuBar* b) { ... };  // a title's menu opened
//     bar->EndMenu = [](XMenuBar* b) { ... };                // the open menu closed
//     bar->SetMenuPresParam();               // colours from the static colours
// and at the end bar->destroy() (which destroys every menu) before the dialog.
//
// Title indexes are 1-based; nActive is 0 when no menu is open.

#include <QList>
#include <QPointer>
#include <optional>

#include "platform/gui/Dialog.h"
#include "platform/gui/Static.h"
#include "ui/XMenu.h"

class XMenuBar : public xb::Static {
    Q_OBJECT
  public:
    using TitleCallback = std::function<void(int title, XMenuBar* bar)>;
    using BarCallback = std::function<void(XMenuBar* bar)>;

    // Builds and creates the bar at the top of the dialog's drawing area.
    // nHorizDist and nVertDist default to 5 and 3; without lHasLine (or with
    // false) the bar has no line at its bottom.
    explicit XMenuBar(xb::Dialog* oDialog, std::optional<int> nHorizDist = std::nullopt,
                      std::optional<int> nVertDist = std::nullopt, bool lHasLine = false);
    ~XMenuBar() override;
    QString className() const override { return QStringLiteral("XMenuBar"); }

    // --- members ---------------------------------------------------------------------------
    QList<QPointer<XMenu>> aItems;         // one menu per title
    QList<QPointer<xb::Static>> aStatics;  // the titles, left to right
    int nLastPos = 0;                      // x where the next title goes
    int HorizDist = 5;                     // side margin of a title made by insItem
    int VertDist = 3;                      // the bar is 2 × VertDist higher than a text line
    int nHilitedFGColor = gfx::White;      // text of the open title
    int nHilitedBGColor = gfx::DarkBlue;   // background of the open title
    int nFGColor = gfx::SysMenuText;       // text of the bar and the titles at rest
    int nBGColor = gfx::SysMenu;           // background of the bar and the titles at rest
    bool lActive = false;                  // a menu is open
    int nActive = 0;                       // the title whose menu is open, 0 when none
    QPointer<XMenu> oActive;               // the menu that receives the keys
    xb::PresParams aPP;                    // {{2, nFGColor}, {4, nBGColor}}
    xb::PresParams aHilitedPP;             // {{2, nHilitedFGColor}, {4, nHilitedBGColor}}
    xb::PresParams aDisabledPP;            // declared only
    bool lHasLine = false;                 // the bar has its bottom line
    xb::MouseCallback bOldBlock1;          // the dialog's left-button-down callback while open
    xb::MouseCallback bOldBlock2;          // the drawing area's left-button-down callback while open
    xb::NotifyCallback bOldBlock3;         // the dialog's lose-display-focus callback while open
    xb::KeyCallback bKeyBlock;             // the drawing area's keyboard callback before the bar
    QPointer<xb::Dialog> oParent;          // the dialog the bar serves
    TitleCallback ItemMarked;              // a title's menu opened
    BarCallback EndMenu;                   // the open menu closed

    // --- titles ----------------------------------------------------------------------------
    void addItem(XMenu* menu);
    void addItem(const QList<XMenu*>& menus);
    void delItem(int n);
    // Inserts a menu's title before position n (nothing when n is beyond the
    // titles); the titles from n on move right.
    void insItem(int n, XMenu* menu);
    void enableItem(int n);
    void disableItem(int n);
    void clear();
    int numItems() const { return int(aStatics.size()); }
    XMenu* getItem(int n) const;
    // {sum of the widths, sum of the heights} of the titles.
    QSize totalSize() const;

    // --- colours ---------------------------------------------------------------------------
    void setFGColor(int color);
    void setBGColor(int color);
    void setHilitedFGColor(int color);
    void setHilitedBGColor(int color);
    // The bar and every menu in it take the shared static colours.
    void SetMenuPresParam();

    // --- opening and closing ---------------------------------------------------------------
    // Title n hilited with its menu open (or at rest with it closed); lActive
    // and nActive are left alone.
    void hiliteItem(int n);
    void deHiliteItem(int n);
    // A click on title n.
    void switchActive(int n);
    // The mouse moving over title n.
    void switchActiveInMotion(int n);
    // Closes the open menu.
    void deactivate();
    // The same; a top menu closing its chain calls it.
    void unPopUp();

    // The key handling of the bar (the drawing area's keyboard callback).
    void keyboard(int nKey) override;

    // --- life cycle ------------------------------------------------------------------------
    // Destroys the bar and every menu in it.
    void destroy() override;
    // Fits the bar to its parent again (the toolkit's notice that its size changed).
    void resize(QSize oldSize, QSize newSize) override;

  private:
    xb::Static* makeTitle(const QString& caption, QPointF pos);
    void connectTitle(xb::Static* title);
    void refreshMinSize();
    xb::DrawingArea* area() const { return oParent ? oParent->drawingArea() : nullptr; }
    // Key handling of an open menu; returns whether the key is passed on.
    bool menuKey(int nKey);
    bool closedKey(int nKey);
    void markNext(int step);
    void chooseHotItem(const QString& cKey);
    void openByHotLetter(const QString& cKey);
    // Enters the sub-menu of item n of oActive when it has one that can open.
    bool enterSubMenu(int n);
    void markFirstSelectable(XMenu* menu);
};

// Sets the colours of a menu and, depth first, of its sub-menus from the
// shared static colours, and has their pictures drawn again.
void SETMENUPRESPARAM(XMenu* menu);
