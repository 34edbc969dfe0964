#pragma once
// A dialog window: a frame with a title and a drawing area that holds the
// controls. Without a parent it is a top-level window on the desktop (a plain
// QWidget window, not a QDialog, so no Qt key handling of Esc or Enter
// interferes); its position is the lower-left corner of its frame on the
// screen, y upwards, and its size includes the frame (borderSize()), so the
// drawing area is the size less the frame. With a parent it is a frameless
// window inside the parent's area.
//
// Under a window manager the frame is the one it draws: a framed dialog
// window tells the frame metrics what it is (windowFrameSeen), and its
// position and size follow the frame as the window manager has placed it.
//
// An owner keeps the window above it (the owner's window is its Qt parent).
// With setMoveWithOwner the window also keeps its place beside its owner:
// when the owner's window moves, it moves by as much.
//
// disable() on a top-level dialog makes it refuse input (keys, clicks, wheel,
// the close box) without greying anything; enable() takes input again. A
// refused close box leaves the window as it is (Qt does not close it either);
// the window that disables it comes to the front, as after a click on it.
//
// A window that disables others while it runs (a message box its owner, a
// picker or a preview its editor, the about box every window) does it with
// disableWindow(). It is then a dialog-type window whose transient parent is
// the first window it disabled, so that a window manager keeps it above that
// window (Qt's X11 layer writes that hint for dialog-type windows only); and
// when a window it disables is activated (a click on it), it comes to the
// front and becomes the active window again. It stays a window of its own on
// the desktop, with its own place and task-list entry: only the stacking is
// added.
//
// runModal() runs a local event loop until endModal() or destroy(): the loop
// of a modal window. The loop also ends when the window goes from outside
// (its window is deleted with its owner's) or when the window it is kept
// above is destroyed (the application ending under a box): the code after
// runModal() then finds no answer given, as after the close box.

#include <QEventLoop>
#include <QIcon>
#include <QPointer>

#include "platform/gui/DrawingArea.h"
#include "platform/gui/Part.h"

namespace xb {

class Dialog : public Part {
    Q_OBJECT
  public:
    enum Border { Sizing = 1, Fixed = 2, None = 3, DialogFrame = 4 };

    Dialog(Part* parent = nullptr, Part* owner = nullptr, const QPointF& pos = {}, const QSizeF& size = {},
           const PresParams& presParams = {}, bool visible = true);
    ~Dialog() override;
    QString className() const override { return QStringLiteral("XbpDialog"); }

    DrawingArea* drawingArea() const { return area_; }

    // Settings (before or after create).
    void setTitle(const QString& title);
    QString title() const { return title_; }
    void setBorder(int border);
    int border() const { return border_; }
    void setTaskList(bool on) { taskList_ = on; }
    bool taskList() const { return taskList_; }
    void setMinButton(bool on);
    void setMaxButton(bool on);
    void setSysMenu(bool on);
    void setAlwaysOnTop(bool on);
    void setIcon(const QIcon& icon);
    // Smallest drawing area the user can size the window to.
    void setMinSize(const QSize& size);
    // A top-level window with an owner moves along when the owner's window
    // moves (set before create).
    void setMoveWithOwner(bool on) { moveWithOwner_ = on; }
    bool moveWithOwner() const { return moveWithOwner_; }

    // Size of the frame this window adds to its drawing area.
    QSize frameSize() const;

    void create() override;
    void destroy() override;
    void enable() override;
    void disable() override;
    bool isEnabled() const override { return topLevel() ? !refused_ : Part::isEnabled(); }
    void close() override;

    // Disables `window` (see disable()) while this window runs, until
    // window->enable(): this window becomes a dialog-type window, kept above
    // the first window it disables (set before it shows), and activating a
    // window it disables brings this window to the front. A window does not
    // disable itself this way; a part that is not a top-level dialog is only
    // disabled.
    void disableWindow(Part* window);
    // The window this one is kept above: the first one it disabled; nullptr
    // when it disabled none.
    Part* keptAbove() const { return above_; }
    // The window that disables this one while it runs, or nullptr.
    Dialog* disabledBy() const { return disabledBy_; }

    // Runs a local event loop until endModal() or destroy(), or until this
    // window's widget or the window it is kept above goes. Returns at once
    // when the loop was ended before it started.
    void runModal();
    void endModal();
    bool isModalRunning() const { return loop_ != nullptr; }

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applyGeometry() override;
    void applySettings() override;
    bool widgetEvent(QObject* watched, QEvent* event) override;
    Part* keyReceiver() override { return area_ ? static_cast<Part*>(area_) : this; }
    bool focusable() const override { return false; }

  private:
    // The application's filter that drops the input of refusing windows.
    friend class DialogInputGate;

    bool topLevel() const { return parentPart() == nullptr; }
    void updateFlags();
    // Gives the native window the window it is kept above as its transient parent.
    void applyTransientParent();
    // This window was activated while it refuses input: the window that
    // disables it (or, when that one refuses input too, the one that disables
    // that) comes to the front and becomes the active one.
    void bringDisablingWindowForward();
    void fitDrawingArea();
    // The window with its frame on the screen (Qt's coordinates): the frame
    // drawn, or, while none is, the frame this window reckons with, from where
    // applyGeometry put the window's corner (room below and to the right).
    QRect outerRect() const;

    DrawingArea* area_ = nullptr;
    QString title_;
    int border_ = Sizing;
    bool taskList_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool sysMenu_ = true;
    bool alwaysOnTop_ = false;
    bool moveWithOwner_ = false;
    QIcon icon_;
    QSize minSize_;
    bool refused_ = false;
    QPointer<Part> above_;
    QMetaObject::Connection widgetGone_;
    QPointer<Dialog> disabledBy_;
    bool applyingGeometry_ = false;
    QEventLoop* loop_ = nullptr;
    bool loopEnded_ = false;
};

}  // namespace xb
