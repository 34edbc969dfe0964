/*
 * Asks for a window's close the way the close box of its frame would, and counts the closes that
 * arrive. On xcb, sendDeleteWindow opens a second X connection of its own, interns the two
 * protocol atoms and sends the window a WM_PROTOCOLS client message naming WM_DELETE_WINDOW.
 * Elsewhere, windowManagerClose hands the QWindow a close event flagged spontaneous. CloseArrivals
 * filters its QWindow's events and counts each Close it sees, so a test can wait on count() for a
 * close that lands later.
 */
#include "common/WindowManagerClose.h"

#include <xcb/xcb.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace guitest {

namespace {

// Interns a name and creates the atom if it is absent (only_if_exists 0). A failed request gives a
// null reply and so XCB_ATOM_NONE; free(nullptr) does nothing.
xcb_atom_t atomOf(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

// Sends an X window the message with which a window manager asks it to
// close: WM_PROTOCOLS with WM_DELETE_WINDOW, to the client that made it.
void sendDeleteWindow(WId id) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_atom_t protocols = atomOf(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atomOf(c, "WM_DELETE_WINDOW");
    if (protocols != XCB_ATOM_NONE && deleteWindow != XCB_ATOM_NONE) {
        xcb_client_message_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = xcb_window_t(id);
        e.type = protocols;
        e.data.data32[0] = deleteWindow;
        e.data.data32[1] = XCB_CURRENT_TIME;
        // Waited for: a request still unread when the connection closes may
        // go with it.
        std::free(xcb_request_check(c, xcb_send_event_checked(c, 0, xcb_window_t(id), XCB_EVENT_MASK_NO_EVENT,
                                                              reinterpret_cast<const char*>(&e))));
    }
    xcb_disconnect(c);
}

}  // namespace

void windowManagerClose(QWidget* window) {
    if (!window) return;
    // A child widget is lifted to its top-level window, the one that carries the frame and the X
    // window id.
    window = window->window();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        sendDeleteWindow(window->winId());
        return;
    }
    if (QWindow* handle = window->windowHandle()) {
        QCloseEvent e;
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::sendEvent(handle, &e);
    }
}

CloseArrivals::CloseArrivals(QWidget* window) : window_(window ? window->window()->windowHandle() : nullptr) {
    if (window_) window_->installEventFilter(this);
}

CloseArrivals::~CloseArrivals() {
    if (window_) window_->removeEventFilter(this);
}

bool CloseArrivals::eventFilter(QObject* watched, QEvent* e) {
    // Returning false lets the close go on to the window, so counting never changes what becomes
    // of it.
    if (watched == window_ && e->type() == QEvent::Close) ++count_;
    return false;
}

}  // namespace guitest
