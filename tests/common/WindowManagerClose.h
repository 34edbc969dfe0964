#pragma once
// The close box of a window's frame, as a window system gives it. On Qt's xcb
// platform (a desktop of its own with a window manager, scripts/on-desktop.sh)
// the window gets the message with which a window manager asks a window to
// close when its frame's close button is clicked (WM_PROTOCOLS with
// WM_DELETE_WINDOW); Qt's X11 layer hands that on as the close of the
// window. Offscreen, where no window manager is, the close goes to the
// window's QWindow as the platform delivers it (as
// QWindowSystemInterface::handleCloseEvent sends it): the widget gets a
// spontaneous close event, and Qt closes the window unless that event is
// ignored.
//
// What happens is asynchronous on a desktop; CloseArrivals says when the
// close has reached the window.

#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;

namespace guitest {

// Asks for the close of a widget's top-level window as its close box does.
void windowManagerClose(QWidget* window);

// Counts the closes that reach a top-level window (its QWindow) from the
// window system, whatever becomes of them.
class CloseArrivals : public QObject {
  public:
    explicit CloseArrivals(QWidget* window);
    ~CloseArrivals() override;
    int count() const { return count_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QPointer<QWindow> window_;
    int count_ = 0;
};

}  // namespace guitest
