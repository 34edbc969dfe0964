#pragma once
// The base of every window and control of the toolkit.
//
// A part is built in three steps, as every window of the system is:
//   1. construction with parent, owner, position, size, presentation
//      parameters and visibility (nothing is on screen yet);
//   2. settings (the setters of the subclass; callbacks may be set at any time);
//   3. create(), which makes the Qt widget, places it, applies the settings and
//      shows it when it was asked to be visible.
// destroy() hides the part, ends a modal loop that runs for it and deletes it
// (and its children) later, from the event loop.
//
// The part is a QObject that owns its Qt widget. Child parts are QObject
// children of their parent part and their widgets are children of the parent's
// area widget, so both trees go together. A parent must be created before its
// children. A part with no parent is a top-level window on the desktop.
//
// Events reach a part through handleEvent() (posted toolkit events, and the Qt
// events of its widget, translated). Each handler below is virtual and runs the
// matching callback, so subclasses extend the toolkit's handling as they need.

#include <QFont>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QWidget>
#include <functional>

#include "platform/gui/Events.h"
#include "platform/gui/PresParams.h"
#include "platform/vars/Value.h"

class QPainter;
class QKeyEvent;

namespace xb {

class Part;

using KeyCallback = std::function<void(int key, Part* self)>;
using NotifyCallback = std::function<void(Part* self)>;
using StateCallback = std::function<void(bool state, Part* self)>;
using MouseCallback = std::function<void(QPoint pos, Part* self)>;
using WheelCallback = std::function<void(QPoint pos, int delta, Part* self)>;
using ResizeCallback = std::function<void(QSize oldSize, QSize newSize, Part* self)>;
using PaintCallback = std::function<void(QPainter& painter, Part* self)>;
using ScrollCallback = std::function<void(int position, int command, Part* self)>;

class Part : public QObject {
    Q_OBJECT
  public:
    Part(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size, const PresParams& presParams = {},
         bool visible = true);
    ~Part() override;

    // The class name the toolkit reports (for exact class tests).
    virtual QString className() const { return QStringLiteral("Part"); }

    // --- construction values -------------------------------------------------
    Part* parentPart() const { return parent_; }
    // Moves the part to another parent (before or after create).
    void setParentPart(Part* parent);
    Part* owner() const { return owner_; }
    void setOwner(Part* owner) { owner_ = owner; }
    const PresParams& presParams() const { return presParams_; }
    // Replaces every presentation parameter (applied at once when created).
    void setPresParams(const PresParams& presParams);
    // One presentation parameter; nothing when not set.
    std::optional<Value> presParam(int key) const { return presParams_.get(key); }
    void setPresParam(int key, const Value& value);
    bool visibleOnCreate() const { return visible_; }
    void setVisibleOnCreate(bool visible) { visible_ = visible; }

    // A free slot for the owner of the part.
    Value cargo;

    // --- life cycle -------------------------------------------------------------
    virtual void create();
    // Applies the construction values (parent, position, size, presentation
    // parameters) to the created window again.
    virtual void configure();
    virtual void destroy();
    bool isCreated() const { return !widget_.isNull(); }
    bool isDestroyed() const { return destroyed_; }
    // Whether the part, or a part it stands in, has been destroyed: its
    // window is going.
    bool isGone() const;
    QWidget* widget() const { return widget_; }
    // The widget that holds the children (positions are measured in it).
    virtual QWidget* childArea() const { return widget_; }
    // The part whose main widget is `widget`, or nullptr.
    static Part* ofWidget(const QWidget* widget);
    // The nearest part of a widget or of one of its parents.
    static Part* containing(const QWidget* widget);

    // --- geometry: lower-left corner in the parent's area, y upwards -----------
    QPoint currentPos() const;
    QSize currentSize() const;
    void setPos(const QPointF& pos);
    void setSize(const QSizeF& size);
    // The size the created control needs to show its content in full (its
    // caption in its font); an empty size before create().
    QSize preferredSize() const;
    void setPosAndSize(const QPointF& pos, const QSizeF& size);
    // Height of the area the part stands in (the parent's area, or the screen).
    int parentAreaHeight() const;

    // --- state ---------------------------------------------------------------
    void show();
    void hide();
    bool isVisible() const;
    virtual void enable();
    virtual void disable();
    virtual bool isEnabled() const;
    // Gives the part the input focus (activating its window, which then
    // comes to the front); a part that passes the focus on (focusReceiver())
    // gives it to that part instead.
    void setFocus();
    bool hasInputFocus() const;
    // Whether the input focus is on the part's widget or on a widget inside
    // it (a combo box counts its dropped-down list as well).
    virtual bool containsFocus() const;
    void toFront();
    void toBack();
    // Direct child parts in the order they were made.
    QList<Part*> childList() const;
    void setTabStop(bool on);
    bool tabStop() const { return tabStop_; }
    void setFont(const QFont& font);
    QFont font() const;
    // Colours as colour numbers (the presentation parameters 2 and 4).
    void setColorFG(int color) { setPresParam(pp::Foreground, Value(color)); }
    void setColorBG(int color) { setPresParam(pp::Background, Value(color)); }
    std::optional<int> colorFG() const { return presParams_.color(pp::Foreground); }
    std::optional<int> colorBG() const { return presParams_.color(pp::Background); }
    // Mouse capture: every mouse event goes to this part until released.
    void captureMouse(bool on);
    void invalidate();
    // Repaints a rectangle of the part only (lower-left corner and size in it).
    void invalidate(const QPointF& pos, const QSizeF& size);

    // --- events ----------------------------------------------------------------
    virtual void handleEvent(int code, const Value& mp1 = Value(), const Value& mp2 = Value());

    // The toolkit's handling of each event; every one runs its callback.
    // keyboard() then does the default of the key: Tab and Shift+Tab move the
    // focus along the tab stops of the window, a key the part uses goes to Qt,
    // and any other key goes on to the parent's keyboard().
    virtual void keyboard(int key);
    virtual void setInputFocus();
    virtual void killInputFocus();
    virtual void setDisplayFocus();
    virtual void killDisplayFocus();
    virtual void activate();
    virtual void itemMarked();
    virtual void itemSelected();
    virtual void selected(bool state);
    virtual void close();
    virtual void resize(QSize oldSize, QSize newSize);
    virtual void lbDown(QPoint pos);
    virtual void lbUp(QPoint pos);
    virtual void lbClick(QPoint pos);
    virtual void lbDblClick(QPoint pos);
    virtual void rbDown(QPoint pos);
    virtual void rbUp(QPoint pos);
    virtual void motion(QPoint pos);
    virtual void wheel(QPoint pos, int delta);
    virtual void scroll(int position, int command);
    virtual void changed();
    virtual void tabActivate();

    // Callbacks: read and replaced at any time.
    KeyCallback onKeyboard;
    NotifyCallback onSetInputFocus;
    NotifyCallback onKillInputFocus;
    NotifyCallback onSetDisplayFocus;
    NotifyCallback onKillDisplayFocus;
    NotifyCallback onActivate;
    NotifyCallback onItemMarked;
    NotifyCallback onItemSelected;
    StateCallback onSelected;
    NotifyCallback onClose;
    ResizeCallback onResize;
    MouseCallback onLbDown;
    MouseCallback onLbUp;
    MouseCallback onLbClick;
    MouseCallback onLbDblClick;
    MouseCallback onRbDown;
    MouseCallback onRbUp;
    MouseCallback onMotion;
    WheelCallback onWheel;
    ScrollCallback onScroll;
    NotifyCallback onChanged;
    NotifyCallback onTabActivate;
    PaintCallback onPaint;

    // Moves the input focus to the next (or previous) tab stop of the window of
    // this part. True when the focus moved.
    bool focusNextTabStop(bool forward);

  signals:
    // destroy() has begun: the part is hidden and goes from the event loop.
    void destroying();

  public:
    // Called from a mouse handler or callback: the Qt mouse event being handled
    // gets no default handling by its widget (a button is then not pressed by
    // the click, an entry field does not move its caret).
    void consumeEvent() { consumed_ = true; }

  protected:
    // Makes the Qt widget of the part as a child of `parentWidget` (nullptr for
    // a top-level window). Called once by create().
    virtual QWidget* makeWidget(QWidget* parentWidget) = 0;
    // Applies the settings of the subclass to the widget (after it is made and
    // whenever configure() runs).
    virtual void applySettings() {}
    // Applies the presentation parameters to the widget.
    virtual void applyPresParams();
    // The Qt geometry of the part for its lower-left rectangle in an area.
    virtual QRect qtGeometry(const QPointF& pos, const QSizeF& size, int areaHeight) const;
    // Places the widget by the stored position and size.
    virtual void applyGeometry();
    // Whether Qt's own handling of a key is wanted (the key is "used").
    virtual bool usesKey(int key) const;
    // The widget that receives keys handed to Qt.
    virtual QWidget* keyTarget() const { return widget_; }
    // The part that gets the keys of this part's widget (a dialog hands them to
    // its drawing area).
    virtual Part* keyReceiver() { return this; }
    // The part that takes the input focus when this part is given it: the
    // part itself, unless it passes the focus on to a control of its own (a
    // window whose own widget takes no keys).
    virtual Part* focusReceiver() { return this; }
    // Whether the part takes the focus at all.
    virtual bool focusable() const { return true; }
    // The Qt focus policy of the part: by click, and by Tab when it is a tab stop.
    virtual Qt::FocusPolicy focusPolicyFor(bool tabStop) const;
    // Sets the focus policy again (after a setting that changes it).
    void updateFocusPolicy();
    // Qt events of the widget that a subclass handles itself (return true to
    // consume the event).
    virtual bool widgetEvent(QObject* watched, QEvent* event);

    // The default of keyboard(): focus moves, Qt, or the parent.
    void defaultKeyboard(int key);
    // Hands the key to Qt's handling of the key target.
    void passKeyToQt(int key);
    // Installs the event filter on an inner widget of the part (the edit field
    // of a combo box, the viewport of a list).
    void watchInner(QWidget* inner);
    // Keeps the children at their distance from the bottom after a resize.
    void relayoutChildren();
    // Size and position as stored (what create and configure apply).
    QPointF requestedPos() const { return pos_; }
    QSizeF requestedSize() const { return size_; }
    // Stores a position and size without placing the widget (it is already there).
    void storeGeometry(const QPointF& pos, const QSizeF& size) {
        pos_ = pos;
        size_ = size;
    }
    // Takes the stored position and size from the widget (after a change that
    // did not come through the setters, such as a user resizing a window).
    void syncFromWidget();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void runMouse(QEvent* event, QWidget* watched);
    QPoint toolkitPoint(QWidget* watched, const QPointF& localPos) const;
    friend class Dialog;

    QPointer<Part> parent_;
    QPointer<Part> owner_;
    QPointF pos_;
    QSizeF size_;
    PresParams presParams_;
    bool visible_ = true;
    bool tabStop_ = false;
    bool destroyed_ = false;
    bool widgetGone_ = false;  // its widget is being deleted (alone or inside another)
    bool hidden_ = false;      // hidden by hide() (kept until show())
    bool disabled_ = false;
    std::optional<QFont> font_;
    QPointer<QWidget> widget_;
    QSize lastSize_;
    bool leftPressed_ = false;
    bool consumed_ = false;
    const QKeyEvent* realKey_ = nullptr;  // the Qt key event being handled
    int realKeyCode_ = 0;
};

// The part that has the input focus, or nullptr.
Part* focusPart();

// Makes the top-level window of a widget the active one and brings it to the
// front, as a desktop does with a window that takes the keys: the user sees
// which window they go to. Nothing when it is hidden or active already.
void activateAndRaise(QWidget* widget);

}  // namespace xb
