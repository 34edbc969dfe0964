/*
 * Synthesises a user's keys, clicks and wheel turns and reads the program's screen. Every piece of
 * input is queued through post() into a single InputLine, which hands over one closure per 2 ms
 * single-shot timer from whichever loop runs. The query functions find visible top-level windows
 * by title, and buttons, menu bars, editors, fields and grids within them. They also decide
 * whether a window takes input. The step coroutines wait through Session until the screen allows
 * an input, post it, then wait for its effect, calling require() when a needed widget is missing.
 * shows() sets meant_, which key failures then name.
 */
#include "User.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <deque>

#include "common/WindowManagerClose.h"
#include "editor/DocumentEditor.h"
#include "platform/gui/Toolkit.h"
#include "ui/ButtonsBox.h"
#include "ui/XMenu.h"
#include "ui/XMenuBar.h"
#include "ui/controls/SuperBrowse.h"
#include "ui/controls/XbpGet.h"

namespace journey {

namespace {

// The input waits in a line of its own and goes to the program one event at
// a time, a couple of milliseconds apart, from a timer: by whichever event
// loop runs then (a box's or a prompt's as well), and after what the program
// posted in answer to the event before (its focus changes, its own events),
// as between the keys and clicks of a user. The next event is armed before
// one is delivered, since delivering it may open a loop that runs until a
// later input closes it.
class InputLine : public QObject {
  public:
    // Queues the closure and starts the timer unless it already runs, so input keeps the order in
    // which it was added.
    void add(std::function<void()> f) {
        line_.push_back(std::move(f));
        arm();
    }

  private:
    void arm() {
        // At most one timer is pending; an empty line leaves the InputLine idle until the next
        // add().
        if (armed_ || line_.empty()) return;
        armed_ = true;
        QTimer::singleShot(2, Qt::PreciseTimer, this, [this] {
            armed_ = false;
            std::function<void()> f = std::move(line_.front());
            line_.pop_front();
            // Re-armed before f() runs, because f() may open a loop that only later queued input
            // can close.
            arm();
            f();
        });
    }
    // Input still to be delivered, oldest first.
    std::deque<std::function<void()>> line_;
    bool armed_ = false;
};

void post(std::function<void()> f) {
    // A single line shared by every call, so keys and clicks from different User calls never
    // overtake each other.
    static InputLine* line = new InputLine;
    line->add(std::move(f));
}

// Events go to the window, as the window system gives them: the window
// hands a key to its focus widget, and a click to the widget under the
// pointer, which takes the focus when its focus policy says so.
void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text) {
    // Marked spontaneous, as an event from the window system would be.
    QKeyEvent e(type, key, modifiers, text);
    QSpontaneKeyEvent::setSpontaneous(&e);
    // Sent to the QWindow, so Qt itself picks the focus widget; a widget without a native window
    // gets the event directly.
    if (QWindow* window = target->window()->windowHandle())
        QApplication::sendEvent(window, &e);
    else
        QApplication::sendEvent(target, &e);
}

// The window under the pointer: without a window manager, the keys go there
// while no window is active.
QPointer<QWidget>& pointerWindow() {
    // A QPointer, so a destroyed window reads as null here.
    static QPointer<QWidget> window;
    return window;
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* top = target->window();
    // Remembered so key() still has a target when no window is active.
    pointerWindow() = top;
    // A press on a window that is not active makes it active, as a window
    // manager that focuses on a click does (it happens a little later).
    if (type == QEvent::MouseButtonPress && QApplication::activeWindow() != top &&
        top->windowType() != Qt::Popup)
        top->activateWindow();
    // Coordinates converted from the target's space to the top-level window, where the window
    // system would place them.
    const QPointF inWindow(target->mapTo(top, at));
    QMouseEvent e(type, inWindow, inWindow, QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&e);
    // Without a native window the event is dropped.
    if (QWindow* window = top->windowHandle()) QApplication::sendEvent(window, &e);
}

// How a failure names the window that has the keyboard.
QString keyboardHolder() {
    const QWidget* w = QApplication::activeWindow();
    return w ? QStringLiteral("\"%1\"").arg(w->windowTitle()) : QStringLiteral("no window");
}

xb::Dialog* dialogOf(QWidget* w) {
    return w ? qobject_cast<xb::Dialog*>(xb::Part::ofWidget(w)) : nullptr;
}

// A menu item's caption without its accelerator text.
QString itemCaption(const MenuItem& item) {
    // Keeps the text before the first tab, so "Save\tCtrl+S" gives "Save".
    return item.text().section(u'\t', 0, 0).trimmed();
}

}  // namespace

// ---- the screen ------------------------------------------------------------------------------

QWidget* User::window(const QString& title) {
    // The first visible match wins; hidden windows with the same title are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

QWidget* User::windowStarting(const QString& prefix) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().startsWith(prefix)) return w;
    return nullptr;
}

QPushButton* User::button(QWidget* window, const QString& caption) {
    if (!window) return nullptr;
    // findChildren() searches every level below the window; the first visible button whose text
    // matches exactly wins.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == caption) return b;
    return nullptr;
}

QWidget* User::focused() {
    return QApplication::focusWidget();
}

QString User::boxText(const QString& title) {
    auto* box = qobject_cast<ButtonsBox*>(dialogOf(window(title)));
    return box ? box->text() : QString();
}

XMenuBar* User::menuBar(QWidget* window) {
    xb::Dialog* d = dialogOf(window);
    // The menu bar is looked for only among the parts of the dialog's drawing area.
    if (!d || !d->drawingArea()) return nullptr;
    for (xb::Part* p : d->drawingArea()->childList())
        if (auto* bar = qobject_cast<XMenuBar*>(p)) return bar;
    return nullptr;
}

DocumentEditor* User::editor(const QString& titlePrefix) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* e = qobject_cast<DocumentEditor*>(xb::Part::ofWidget(w));
        // isDestroyed() is asked before the widget's visibility and title.
        if (e && !e->isDestroyed() && w->isVisible() && w->windowTitle().startsWith(titlePrefix)) return e;
    }
    return nullptr;
}

XbpGet* User::field(DocumentEditor* editor, const QString& name) {
    if (!editor) return nullptr;
    DocumentEditor::EditField* f = editor->editField(name);
    return f ? f->get.data() : nullptr;
}

SuperBrowse* User::grid(QWidget* window) {
    if (!window) return nullptr;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (auto* g = qobject_cast<SuperBrowse*>(xb::Part::ofWidget(w)); g && !g->isDestroyed()) return g;
    return nullptr;
}

bool User::takesKeys(QWidget* window) {
    // Taking keys also needs the window to be active, not merely enabled.
    return acceptsInput(window) && QApplication::activeWindow() == window;
}

bool User::acceptsInput(QWidget* window) {
    if (!window || !window->isVisible() || !window->isEnabled()) return false;
    xb::Dialog* d = dialogOf(window);
    // A plain Qt window with no xb::Dialog accepts input whenever it is visible and enabled.
    return !d || (!d->isDestroyed() && d->isEnabled());
}

// ---- input -----------------------------------------------------------------------------------

void User::key(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Only Return, Enter, Escape, Tab and Backspace carry text; keys such as Home or Down are sent
    // with empty text.
    QString text;
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) text = QStringLiteral("\r");
    if (qtKey == Qt::Key_Escape) text = QString(QChar(27));
    if (qtKey == Qt::Key_Tab) text = QStringLiteral("\t");
    if (qtKey == Qt::Key_Backspace) text = QStringLiteral("\b");
    Session* s = &s_;
    // Shared by the press and the release closures, so the release goes to the widget that got the
    // press even if the press moved the focus.
    auto target = std::make_shared<QPointer<QWidget>>();
    // meant_ is captured now, so the failure names the window intended when the key was queued.
    post([s, qtKey, modifiers, text, target, meant = meant_] {
        // The target is tried in this order: the focus widget, then the active window, then the
        // last visible window clicked.
        QWidget* w = QApplication::focusWidget();
        if (!w) w = QApplication::activeWindow();
        if (!w && pointerWindow() && pointerWindow()->isVisible()) w = pointerWindow();
        if (!w) {
            s->fail(
                QStringLiteral("a key for \"%1\" arrived while no window had the keyboard focus").arg(meant));
            // target stays null, so the queued release is skipped as well.
            return;
        }
        *target = w;
        sendKey(w, QEvent::KeyPress, qtKey, modifiers, text);
    });
    post([qtKey, modifiers, text, target] {
        if (*target) sendKey(*target, QEvent::KeyRelease, qtKey, modifiers, text);
    });
}

void User::type(const QString& text) {
    Session* s = &s_;
    for (const QChar c : text) {
        // A letter is sent as its upper-case code, so 'a' becomes Qt::Key_A and 'р' becomes the
        // code of 'Р'; any other character keeps its own code.
        const int qtKey = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        const Qt::KeyboardModifiers modifiers =
            c.isUpper() && c.toLower() != c ? Qt::ShiftModifier : Qt::NoModifier;
        auto target = std::make_shared<QPointer<QWidget>>();
        post([s, qtKey, modifiers, c, target, meant = meant_] {
            *target = QApplication::focusWidget();
            // Unlike key(), typing never falls back to the active window; it needs a focus widget.
            if (!*target) {
                s->fail(QStringLiteral("\"%1\" was typed for \"%2\" while no widget had the keyboard focus "
                                       "(the keyboard is with %3)")
                            .arg(c)
                            .arg(meant, keyboardHolder()));
                return;
            }
            sendKey(*target, QEvent::KeyPress, qtKey, modifiers, QString(c));
        });
        post([qtKey, modifiers, c, target] {
            if (*target) sendKey(*target, QEvent::KeyRelease, qtKey, modifiers, QString(c));
        });
    }
}

void User::click(QWidget* target, Qt::MouseButton button) {
    // Aims at the centre; a null target is ignored here without a failure.
    if (target) click(target, target->rect().center(), button);
}

void User::click(QWidget* target, QPoint at, Qt::MouseButton button) {
    if (!target) {
        s_.fail(QStringLiteral("a click aimed at nothing"));
        return;
    }
    // A widget deleted before its turn receives no events.
    QPointer<QWidget> guard(target);
    // Move, press and release are three separate closures, 2 ms apart, so the program's reactions
    // come in between them.
    post([guard, at] {
        if (guard) sendMouse(guard, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    });
    post([guard, at, button] {
        if (guard) sendMouse(guard, QEvent::MouseButtonPress, at, button, button);
    });
    post([guard, at, button] {
        if (guard) sendMouse(guard, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    });
}

void User::doubleClick(QWidget* target, QPoint at) {
    // Press, release, double-click, release: the order of a real double click.
    click(target, at);
    QPointer<QWidget> guard(target);
    post([guard, at] {
        if (guard) sendMouse(guard, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    });
    post([guard, at] {
        if (guard) sendMouse(guard, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    });
}

void User::closeBox(QWidget* window) {
    QPointer<QWidget> guard(window ? window->window() : nullptr);
    post([guard] {
        if (guard) guitest::windowManagerClose(guard);
    });
}

void User::closeBoxWithClick(QWidget* window, QWidget* target) {
    QPointer<QWidget> closed(window ? window->window() : nullptr);
    QPointer<QWidget> clicked(target);
    post([closed, clicked] {
        // The point is taken before the close, since the close may change or remove the clicked
        // widget.
        const QPoint at = clicked ? clicked->rect().center() : QPoint();
        // Close and click run in the same closure, with no other input in between.
        if (closed) guitest::windowManagerClose(closed);
        if (clicked) sendMouse(clicked, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        if (clicked) sendMouse(clicked, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    });
}

void User::wheel(QWidget* target, int notches) {
    QPointer<QWidget> guard(target);
    post([guard, notches] {
        // A wheel turn needs a native window; otherwise it is dropped.
        if (!guard || !guard->window()->windowHandle()) return;
        const QPoint at = guard->rect().center();
        const QPointF inWindow(guard->mapTo(guard->window(), at));
        // Each notch is 120 units of angle delta; a negative count scrolls the page down.
        QWheelEvent e(inWindow, QPointF(guard->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::sendEvent(guard->window()->windowHandle(), &e);
    });
}

// ---- steps -----------------------------------------------------------------------------------

Session::Wait User::shows(const QString& title, int timeoutMs) {
    // Under a window manager a new window becomes active a little after it
    // shows; the user's keys go to it only then.
    meant_ = title;
    // The failure text from seen reports which window was active instead.
    return s_.until(
        [title] { return takesKeys(window(title)); },
        QStringLiteral("the window \"%1\" shows and is active").arg(title), timeoutMs,
        [] {
            QWidget* a = QApplication::activeWindow();
            return QStringLiteral("the active window is \"%1\"").arg(a ? a->windowTitle() : QString());
        });
}

Session::Wait User::accepts(const QString& title, int timeoutMs) {
    return s_.until([title] { return acceptsInput(window(title)); },
                    QStringLiteral("the window \"%1\" takes input").arg(title), timeoutMs);
}

Session::Wait User::gone(const QString& title, int timeoutMs) {
    // A hidden window also counts as gone, since window() looks at visible windows only.
    return s_.until([title] { return !window(title); }, QStringLiteral("the window \"%1\" closes").arg(title),
                    timeoutMs);
}

Task User::press(QString windowTitle, QString caption) {
    // The named lambda reads the coroutine's parameters, which live in its frame for as long as it
    // waits.
    const auto pressable = [&] {
        QWidget* w = window(windowTitle);
        QPushButton* b = button(w, caption);
        return acceptsInput(w) && b && b->isEnabled();
    };
    co_await s_.until(pressable,
                      QStringLiteral("the button \"%1\" of \"%2\" can be pressed").arg(caption, windowTitle));
    // The button is looked up again, since the one seen in the condition may have been replaced
    // since.
    click(button(window(windowTitle), caption));
}

Task User::answer(QString boxTitle, QString caption, QString* text) {
    co_await shows(boxTitle);
    // The box text is read before the press closes the box.
    if (text) *text = boxText(boxTitle);
    co_await press(boxTitle, caption);
    co_await gone(boxTitle);
}

Task User::menu(QString windowTitle, QString title, QString item) {
    // The window is matched by title prefix, as in windowStarting().
    const auto shown = [&] { return acceptsInput(windowStarting(windowTitle)); };
    co_await s_.until(shown, QStringLiteral("the window \"%1\" shows").arg(windowTitle));
    XMenuBar* bar = menuBar(windowStarting(windowTitle));
    // A failed require() throws Stopped, so bar is never used when it is null.
    s_.require(bar, QStringLiteral("\"%1\" has a menu bar").arg(windowTitle));
    int t = 0;
    // Menu titles are numbered from 1; when several titles match, the last one wins.
    for (int i = 1; i <= bar->numItems(); ++i)
        if (bar->getItem(i) && bar->getItem(i)->Title.trimmed() == title) t = i;
    s_.require(t > 0, QStringLiteral("the menu bar of \"%1\" has the title \"%2\"").arg(windowTitle, title));
    QPointer<XMenu> menu = bar->getItem(t);
    // aStatics counts from 0, hence t - 1; value() gives null past its end, and click() then fails
    // with "aimed at nothing".
    click(bar->aStatics.value(t - 1) ? bar->aStatics.value(t - 1)->widget() : nullptr);
    const auto open = [&] { return menu && menu->isOpen(); };
    co_await s_.until(open, QStringLiteral("the menu \"%1\" opens").arg(title));
    int n = 0;
    for (int i = 1; i <= menu->NumItems(); ++i)
        if (itemCaption(menu->Elements[i - 1]) == item) n = i;
    s_.require(n > 0, QStringLiteral("the menu \"%1\" has the item \"%2\"").arg(title, item));
    click(menu->itemStatic(n) ? menu->itemStatic(n)->widget() : nullptr);
    const auto closed = [&] { return !menu || !menu->isOpen(); };
    // A deleted menu also counts as closed.
    co_await s_.until(closed, QStringLiteral("the menu \"%1\" closes after \"%2\"").arg(title, item));
}

Task User::choose(QComboBox* list, QString item) {
    QPointer<QComboBox> combo(list);
    s_.require(combo, QStringLiteral("the list to choose \"%1\" from is there").arg(item));
    click(combo);
    // The list counts as open once its popup view is visible.
    const auto open = [&] { return combo && combo->view()->isVisible(); };
    co_await s_.until(open, QStringLiteral("the list opens"));
    co_await pickOpen(combo, item);
}

Task User::pickOpen(QComboBox* list, QString item) {
    QPointer<QComboBox> combo(list);
    s_.require(combo && combo->view()->isVisible(),
               QStringLiteral("the list to choose \"%1\" from is open").arg(item));
    const int index = combo->findText(item);
    s_.require(index >= 0, QStringLiteral("the list offers \"%1\"").arg(item));
    // A list takes no click for a double-click time after it opened (the
    // release of the click that opened it); a user's click comes later.
    co_await s_.pause(QApplication::doubleClickInterval() + 50);
    QAbstractItemView* view = combo->view();
    // Intersected with the viewport, so an item scrolled out of sight gives an empty rectangle and
    // fails below.
    const QRect place = view->visualRect(combo->model()->index(index, 0)) & view->viewport()->rect();
    s_.require(!place.isEmpty(), QStringLiteral("\"%1\" shows in the open list").arg(item));
    click(view->viewport(), place.center());
    const auto chosen = [&] {
        // A combo box deleted in the meantime counts as chosen.
        return !combo || (!combo->view()->isVisible() && combo->currentIndex() == index);
    };
    const auto seen = [&] {
        return combo ? QStringLiteral("the list %1 open, item %2 current")
                           .arg(combo->view()->isVisible() ? QString() : QStringLiteral("not"))
                           .arg(combo->currentIndex())
                     : QString();
    };
    co_await s_.until(chosen, QStringLiteral("\"%1\" is chosen and the list closes").arg(item), seen);
}

Task User::clickField(DocumentEditor* editor, QString name) {
    QPointer<DocumentEditor> e(editor);
    QPointer<XbpGet> get(field(editor, name));
    s_.require(e && get, QStringLiteral("the form has the field \"%1\"").arg(name));
    // The scroll canvas is the visible part of the page; the field's rectangle is measured in its
    // coordinates.
    QWidget* canvas = e->ScrollCanvas()->widget();
    auto place = [get, canvas] {
        return QRect(get->widget()->mapTo(canvas, QPoint(0, 0)), get->widget()->size());
    };
    // The wheel over the page until the field lies inside the visible part.
    for (int turn = 0; turn < 60 && !canvas->rect().contains(place()); ++turn) {
        const QRect r = place();
        const int before = e->DrawArea()->widget()->y();
        // A field below the visible part needs the page moved down (-1); otherwise it is moved up
        // (+1).
        wheel(e->DrawArea()->widget(), r.bottom() > canvas->height() ? -1 : 1);
        // Each turn waits up to 3 s for the drawing area's y to change; a page that cannot move
        // fails the step.
        const auto moved = [&] { return !e || e->DrawArea()->widget()->y() != before; };
        co_await s_.until(moved, QStringLiteral("the page moves under the wheel towards \"%1\"").arg(name),
                          3000);
    }
    s_.require(canvas->rect().contains(place()),
               QStringLiteral("the field \"%1\" comes into view").arg(name));
    // In its middle, as a user clicks a field: in an empty text field typing
    // then starts at its first character.
    click(get->widget(), get->widget()->rect().center());
    // The click counts only once the field's own widget has the focus.
    const auto focused = [&] { return get && get->widget()->hasFocus(); };
    const auto seen = [&] {
        QWidget* f = QApplication::focusWidget();
        return QStringLiteral("focus on %1 in \"%2\", active \"%3\", editor takes input %4, field %5 %6")
            .arg(f ? QString::fromLatin1(f->metaObject()->className()) : QStringLiteral("nothing"))
            .arg(f ? f->window()->windowTitle() : QString())
            .arg(QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QString())
            .arg(e && acceptsInput(e->widget()))
            .arg(get ? QString::fromLatin1(get->widget()->metaObject()->className()) : QString())
            .arg(get ? get->widget()->focusPolicy() : -1);
    };
    co_await s_.until(focused, QStringLiteral("the field \"%1\" takes the keyboard focus").arg(name), seen);
}

Task User::fill(DocumentEditor* editor, QString name, QString text, QString shown) {
    co_await clickField(editor, name);
    QPointer<XbpGet> get(field(editor, name));
    type(text);
    // shown is given when the field displays something other than what was typed; empty means the
    // two are the same.
    const QString expected = shown.isEmpty() ? text : shown;
    // The edit buffer is compared after trimming, so padding around the text is ignored.
    const auto showsIt = [&] { return get && get->editBuffer().trimmed() == expected; };
    co_await s_.until(showsIt, QStringLiteral("the field \"%1\" shows \"%2\"").arg(name, expected));
}

Task User::findRow(SuperBrowse* grid, int column, QString text) {
    QPointer<SuperBrowse> g(grid);
    s_.require(g, QStringLiteral("the grid to find \"%1\" in is there").arg(text));
    auto current = [g, column] { return g ? g->cellText(g->rowPos(), column).trimmed() : QString(); };
    // Ctrl+Home should bring the cursor to row 1, the top of the grid.
    key(Qt::Key_Home, Qt::ControlModifier);
    const auto atTop = [&] { return g && g->rowPos() == 1; };
    co_await s_.until(atTop, QStringLiteral("the grid's cursor goes to the top"));
    // At most 200 Down presses. Each must change the current record within 3 s, so reaching the
    // last row without a match fails the step.
    for (int n = 0; n < 200 && current() != text; ++n) {
        const qint64 before = g->rowRecord(g->rowPos());
        key(Qt::Key_Down);
        const auto moved = [&] { return !g || g->rowRecord(g->rowPos()) != before; };
        co_await s_.until(moved, QStringLiteral("the grid's cursor moves down towards \"%1\"").arg(text),
                          3000);
    }
    // Required again, because the loop also ends after 200 presses without a match.
    s_.require(current() == text, QStringLiteral("the grid has a row \"%1\"").arg(text));
}

}  // namespace journey
