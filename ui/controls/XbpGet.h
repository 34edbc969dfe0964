#pragma once
// XbpGet: the entry field through which every typed value with a picture mask
// is taken (document fields, margins, the new firm's name, grid cells). It is
// a single-line entry field of the toolkit that edits through its engine
// (InvisibleGet, which holds the edit rules) instead of Qt's own editing; the
// widget only shows the engine's buffer.
//
// Use, in this order: construct as an entry field; set the data link (needed),
// the picture, alignment, buffer length, tab stop and cargo; create(); set the
// keyboard, focus-gained and focus-lost callbacks; SetData() to show the bound
// value; read `value` at any time (it follows every key); GetData() takes the
// edited value back into the bound variable.
//
// The engine reads and writes `value`, never the bound variable: only GetData
// writes through the data link. `original` is where Undo (Ctrl+U, Ctrl+Z)
// returns to; the changed flag tells whether `value` differs from it.
//
// Keys (Keyboard): the field edits with the characters 32-255 (their code
// page 1251 characters), Backspace, Del, Ins, Home, End, Left, Right, Shift with
// Left, Right, Home or End, Ctrl with Left or Right, Ctrl+U, Ctrl+Z, Ctrl+T,
// Ctrl+Y, Ctrl+Backspace and the clipboard keys Ctrl+Ins, Ctrl+C, Shift+Ins,
// Ctrl+V, Shift+Del and Ctrl+X; F1 only when F1_Func is set. Every other key
// (Enter, Esc, Tab, Shift+Tab, Up, Down, F1 without F1_Func, Ctrl+F1, ...) goes,
// after the field has updated `value`, to the toolkit's handling and with it
// to the owner's keyboard callback; Ctrl+Left and Ctrl+Right reach it too.
// A key that would type a character outside the code page, and the text an
// input method commits, are refused with a tone.
//
// Pasting (Shift+Ins, Ctrl+V) puts in what typing the clipboard's text would
// give: a letter with its combining mark is the letter, a tab, a line break or
// CR LF becomes one blank, a character that no key types is left out. It stops
// where typing would stop, once the field's last place is taken; what is left
// over (blanks aside) is refused with a tone. In a numeric field the pasted text
// is a number that replaces the field's number whole, "." or "," as its
// decimal point, a blank or no-break space between digit groups of the whole
// part left out ("1 234,56"); a text the picture cannot hold so (a letter or
// another sign, more digits than it has places, decimals in a whole-number
// field, "1.234,56") is refused with a tone and the field stays as it was. In
// a date field a whole date ("15.12.2026", "15/12/2026", "15.12.26",
// "15122026", blanks around) replaces the date wherever the caret stands; one
// the calendar lacks is refused with a tone; any other text is typed from the
// caret.
//
// Leaving the field: a number moves to its decimal point and shows without
// trailing blanks; a date that reads as a date shows in full (a year typed
// with two digits gets its century: "01.01.24" becomes "01.01.2024"); any
// other buffer shows as it is, trailing blanks included.
//
// The cursor is shown by the process-wide insert mode: in overwrite mode the
// character under the cursor is marked, in insert mode there is a plain caret.
// The marked range is {start, end}, 1-based, the caret at end.

#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/gui/EntryField.h"
#include "platform/vars/Value.h"
#include "ui/controls/InvisibleGet.h"

// An owner object that takes the keys a field gets while its engine has no
// focus (and, in a field that is not editable, the keys it does not use) and
// may validate the field when it loses the focus.
class XbpGetController {
  public:
    virtual ~XbpGetController() = default;
    // True when the key was used.
    virtual bool keyboard(int key) = 0;
    virtual bool postValidate() = 0;
    // Validation on focus loss is asked for only when this holds true.
    std::optional<bool> doPostValidate;
    // When true, the next focus gain puts the cursor home (and clears it).
    bool setHome = false;
};

class XbpGet : public xb::EntryField {
    Q_OBJECT
  public:
    using Block = std::function<bool(XbpGet* field)>;

    // Init: the toolkit's construction; a tab stop.
    XbpGet(xb::Part* parent, xb::Part* owner, const QPointF& pos, const QSizeF& size,
           const xb::PresParams& presParams = {}, bool visible = true);
    ~XbpGet() override;
    QString className() const override { return QStringLiteral("XbpGet"); }

    vars::Value original;               // the value Undo returns to
    std::unique_ptr<InvisibleGet> Get;  // the engine; made by Create
    vars::Value value;                  // the value being edited
    Block preBlock;
    Block postBlock;
    XbpGetController* controller = nullptr;  // owned by the owner; none in the system
    bool ValidGet = false;                   // the last validation on focus loss succeeded
    std::optional<QString> F1_Func;          // expression evaluated on F1 (and double click)
    std::optional<QString> Get_Var;          // variable that receives the buffer before it runs

    // The picture (property `picture`). Setting a text stores it and, once the
    // engine exists, gives it to the engine and resets it; anything else is ignored.
    const std::optional<QString>& picture() const { return Picture; }
    const std::optional<QString>& setPicture(const vars::Value& picture);

    // Makes the engine (its buffer length becomes the field's) and the window.
    XbpGet* Create();
    void create() override;
    // Empties the shown text and arms the engine's clear flag.
    bool Clear();
    XbpGet* Keyboard(int key);
    XbpGet* DeleteMarked();
    XbpGet* BSMarked();
    XbpGet* PasteMarked();
    XbpGet* CutMarked();
    // Shows the bound value (no argument) or x (also when x is nothing).
    XbpGet* SetData();
    XbpGet* SetData(const vars::Value& x);
    // Takes the edit into `value` and the bound variable; with lAssign also
    // into `original`.
    vars::Value GetData(bool lAssign = true);
    XbpGet* Undo();
    XbpGet* SetEditBuffer(const QString& text);
    XbpGet* home();
    bool preValidate();
    bool postValidate();
    bool badDate();
    void LbUp(QPoint pos);
    void RbDown(QPoint pos);

    // The toolkit's handlers, overridden.
    void keyboard(int key) override;
    void setInputFocus() override;
    void killInputFocus() override;
    void lbUp(QPoint pos) override;
    void rbDown(QPoint pos) override;
    void lbDblClick(QPoint pos) override;
    void setData() override { SetData(); }
    void setData(const vars::Value& x) override { SetData(x); }
    vars::Value getData() override { return GetData(); }

  protected:
    bool widgetEvent(QObject* watched, QEvent* event) override;

  private:
    // Marks the character at p in overwrite mode; a plain caret at p in insert mode.
    void markCursor(int p);
    void markAgain(QPoint marked);
    bool isNumeric() const { return Get && Get->type() == u'N'; }
    // Puts a pasted number (blanks trimmed) into a numeric engine in place of
    // what it holds, as typing it into the emptied field gives it (a blank or
    // no-break space between digit groups of the whole part is left out);
    // false, and the engine as it was, when a character would be refused there.
    bool pasteNumber(const QString& pasted);
    // Puts a pasted whole date ("15.12.2026", "15/12/2026", "15.12.26",
    // "15122026"; blanks trimmed) into a date engine in place of the date it
    // holds: true. False, and the engine as it was, for a date the calendar
    // lacks; nothing when the text is no whole date.
    std::optional<bool> pasteDate(const QString& pasted);
    QString shownBuffer() const;
    // The last place a click may put the caret at: in a text the place after
    // its last character that is not a blank filling it to its length,
    // otherwise just past the buffer. Needs the engine's buffer.
    int caretLimit() const;

    std::optional<QString> Picture;
};
