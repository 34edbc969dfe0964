#pragma once
// The user at the keyboard and the mouse: input synthesised as the window
// system gives it, and the things on the screen a user looks for (windows by
// their titles, buttons by their captions, menu titles and items, the fields
// of a form, the rows of a grid).
//
// Input is posted: each key or click waits in the application's queue behind
// what came before and is delivered, as spontaneous Qt events, by whichever
// event loop runs then. A key goes to the widget that has the keyboard focus
// at that moment; a click to the widget it was aimed at, at a point of it.
// The program's own input gates apply (a window that refuses input while a
// box is open drops it).
//
// The steps (Task) post their input and wait for what it causes, so that the
// next step starts from a known screen; a step whose effect never comes fails
// with the step's name.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

#include "Session.h"

class QComboBox;
class QPushButton;
class QWidget;
class DocumentEditor;
class SuperBrowse;
class XbpGet;
class XMenuBar;

namespace journey {

class User {
  public:
    explicit User(Session& session) : s_(session) {}

    // ---- the screen
    // A visible top-level window with that title (or whose title begins with
    // it), or nullptr.
    static QWidget* window(const QString& title);
    static QWidget* windowStarting(const QString& prefix);
    // A visible push button of a window by its caption, or nullptr.
    static QPushButton* button(QWidget* window, const QString& caption);
    // The widget that has the keyboard focus, or nullptr.
    static QWidget* focused();
    // The text of the box of that title (a message or choice box), "" when none.
    static QString boxText(const QString& title);
    // The menu bar of a window, or nullptr.
    static XMenuBar* menuBar(QWidget* window);
    // The editor window whose title begins with the prefix, or nullptr.
    static DocumentEditor* editor(const QString& titlePrefix);
    // A field of an editor by its name, or nullptr.
    static XbpGet* field(DocumentEditor* editor, const QString& name);
    // The grid of a nomenclature window, or nullptr.
    static SuperBrowse* grid(QWidget* window);
    // A window accepts input: visible, enabled, not refusing it for a box.
    static bool acceptsInput(QWidget* window);
    // A window accepts input and is the active window, the one the keys go
    // to (under a window manager a window becomes active a little after it
    // shows).
    static bool takesKeys(QWidget* window);

    // ---- input, posted
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Characters, one key each, to whatever has the focus when each arrives.
    void type(const QString& text);
    void click(QWidget* target, Qt::MouseButton button = Qt::LeftButton);
    void click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void doubleClick(QWidget* target, QPoint at);
    // The wheel turned over a widget (positive: away from the user).
    void wheel(QWidget* target, int notches);
    // The close box of a window's frame clicked: the window manager asks the
    // window to close (common/WindowManagerClose.h; offscreen the close goes
    // to the window as the platform delivers it).
    void closeBox(QWidget* window);
    // The close box of a window and then a click on a widget of another
    // window, given in the same pass of events (offscreen; on a desktop the
    // close comes back from the window system a little later).
    void closeBoxWithClick(QWidget* window, QWidget* target);

    // ---- steps
    // Waits until a window of that title accepts input and is active (the
    // keys go to it).
    Session::Wait shows(const QString& title, int timeoutMs = 20000);
    // Waits until a window of that title accepts input, active or not:
    // without a window manager no window becomes active by itself once the
    // active one has gone; a click on it then activates it.
    Session::Wait accepts(const QString& title, int timeoutMs = 20000);
    // Waits until no window of that title is shown.
    Session::Wait gone(const QString& title, int timeoutMs = 20000);
    // Clicks a button of a window, once both accept input.
    Task press(QString windowTitle, QString caption);
    // Answers the box of that title with a button; its text into *text.
    Task answer(QString boxTitle, QString caption, QString* text = nullptr);
    // Chooses an item of a window's menu bar with the mouse: the title, then
    // the item (matched by its caption before any Tab). The window is the
    // one whose title begins with `windowTitle`.
    Task menu(QString windowTitle, QString title, QString item);
    // Chooses the item of a drop-down list (a combo box) with the mouse: a
    // click opens the list, a click on the item chooses it.
    Task choose(QComboBox* list, QString item);
    // Clicks the item of a drop-down list that is open already.
    Task pickOpen(QComboBox* list, QString item);
    // Moves the keyboard focus to a field of the editor with a click, after
    // turning the wheel over the page until the field is in view.
    Task clickField(DocumentEditor* editor, QString name);
    // Clicks a field and types into it; waits until the field shows `shown`
    // (the typed text when empty).
    Task fill(DocumentEditor* editor, QString name, QString text, QString shown = QString());
    // Moves a grid's cursor to the row whose cell in `column` (1-based)
    // reads `text` with Down keys from the top (Ctrl+Home).
    Task findRow(SuperBrowse* grid, int column, QString text);

  private:
    Session& s_;
    // The window the keys are meant for: the one the user last waited for
    // to take them (shows); failures of the keys name it.
    QString meant_;
};

}  // namespace journey
