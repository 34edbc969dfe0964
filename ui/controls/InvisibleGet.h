#pragma once
// InvisibleGet: the text-mode edit engine behind the entry field XbpGet. It
// never draws; it keeps the edit buffer of one value formatted by a picture,
// the cursor, and the conversion between the buffer and the value, which it
// reads and writes through an access callback.
//
// Edit rules
// ==========
//
// Pictures. An optional function part ("@" and letters, ended by a blank or by
// the end) and a template. The only function is D: the value is a date in the
// run's date form. Without a template the buffer takes the default below.
//
// | value         | buffer                                            | a place takes                  |
// |---------------|---------------------------------------------------|--------------------------------|
// | text, with a  | character n of the text at place n, cut or blank- | "X": any character             |
// | template      | filled to the template; any other template        | "9": a digit 0-9               |
// | ("XXX" ...)   | character is a literal and shows as itself        | "A": a letter, Latin, Cyrillic |
// | text, none    | the text as it is (its own length)                | any character, at every place  |
// | number        | Str(value, length, decimals), right-aligned, "*"  | a digit; "-" when every place  |
// | ("999",       | all over when it does not fit; without a template | before it is blank; the first  |
// | "99999999.99")| ten places, "." and the decimals the value shows  | "." is the fixed decimal point |
// | date ("@D")   | "dd.mm.yyyy"; "  .  .    " for no date            | a digit (the points are fixed) |
// | logical       | "T" or "F"                                        | T or Y (true), F or N (false)  |
// | nothing       | empty                                             | nothing                        |
//
// No place takes a character that no key types (text::typeable: a control
// character or one outside code page 1251; pasted text can carry them, the
// tables could not store them).
//
// A run is a stretch of editable places between literals (the whole buffer of
// a text without template; the integer and the decimal part of a number; the
// day, month and year of a date).
//
// | operation          | rule                                                                          |
// |--------------------|-------------------------------------------------------------------------------|
// | take focus         | reads the value, builds the buffer; cursor on the first editable place; the   |
// |                    | clear flag is armed for a number (the first typed character replaces it all)  |
// | lose focus         | drops the buffer; type-out and clear flags off                                |
// | reset              | reads the value again, re-parses the picture; with the focus also rebuilds    |
// |                    | the buffer as take focus does                                                 |
// | update buffer      | with the focus: rebuilds the buffer from the value, cursor kept               |
// | assign             | with the focus: writes the buffer's value through the access callback; a     |
// |                    | number buffer full of "*" (value too wide) writes the value it was built from |
// | buffer := text     | with a template the text is cut or blank-filled to the template's length      |
// | position := p      | kept within 1 .. length + 1 (length + 1 is just past the last place)          |
// | home               | first editable place                                                          |
// | end                | last editable place that holds a non-blank; the first one when all are blank  |
// | left / right       | previous / next editable place (literals are skipped); right from the last    |
// |                    | place stays and sets type-out                                                 |
// | overwrite c        | c replaces the character at the cursor when the place takes it               |
// | insert c           | text and number: c goes in at the cursor and the rest of the run moves right; |
// |                    | refused when that would push a non-blank out of the run (nothing is lost).     |
// |                    | Date and logical: as overwrite (their places are fixed)                       |
// | after insert or    | the cursor moves to the next editable place; from the last place it stays and |
// | overwrite          | type-out is set. A refused character changes nothing (refused() tells of it). |
// |                    | A cursor on a literal first moves on to the next editable place; past the     |
// |                    | end, typing is refused and sets type-out                                      |
// | clear flag         | when armed, the first accepted character first blanks every editable place    |
// |                    | (literals and the decimal point stay) and starts at the first editable place; |
// |                    | a refused character leaves it armed                                           |
// | delete             | removes the character at the cursor; the rest of its run moves left, a blank  |
// |                    | comes in at the run's end; nothing on a literal or past the end               |
// | backspace          | left to the previous editable place, then delete there; nothing at the first  |
// | delete word right  | Ctrl+T: from the cursor the rest of the word and the blanks after it go, the  |
// |                    | run closes up                                                                 |
// | delete to end      | Ctrl+Y: every editable place from the cursor to the end becomes blank         |
// | delete word left   | Ctrl+Backspace: the blanks and then the word before the cursor go, within the |
// |                    | run; the cursor moves to where they began                                     |
// | clear if pending   | blanks the buffer as the clear flag does, when it is armed; disarms it        |
// | to decimal point   | number: the integer part is read (blanks ignored, "0" when it has no digit)   |
// |                    | and written right-aligned again; the cursor goes to the first decimal place,  |
// |                    | or to the last place when the picture has no decimals                         |
// | complete date      | date: a buffer that reads as a date is rewritten in full (a two-digit year,   |
// |                    | read with the epoch 1980, gets its century: "01.01.24  " -> "01.01.2024")      |
// | bad-date test      | date: the buffer is neither the empty mask nor a real date ("31.02.2024",     |
// |                    | "01.01.    ")                                                                  |
//
// Every moving and deleting operation disarms the clear flag and resets the
// type-out flag; assigning the position directly touches neither.
//
// Buffer to value: text as it stands (blanks and literals included); a number
// from its digits with the picture's decimals (blanks are ignored, so a blank
// decimal place counts as 0); a date in "dd.mm.yyyy" or "dd.mm.yy" (epoch
// 1980), an unreadable one as the empty date; a logical from "T"/"Y".
//
// Insert mode is one process-wide setting (insertMode / setInsertMode), not a
// property of an engine: off until the application's start-up switches it on;
// the Ins key of any entry field toggles it for every field at once. It is
// only read and written on the user-interface thread.

#include <QChar>
#include <QString>
#include <functional>
#include <optional>

#include "platform/vars/Value.h"

class InvisibleGet {
  public:
    // Called with nothing it returns the edited value; called with a value it
    // stores it.
    using Access = std::function<vars::Value(const std::optional<vars::Value>& store)>;

    InvisibleGet(Access access, const QString& name, const std::optional<QString>& picture);

    // The process-wide insert mode.
    static bool insertMode();
    static void setInsertMode(bool on);

    // The picture formatting by which the engine builds its buffer (also what
    // an entry field shows for a value while it is not being edited).
    static QString transform(const vars::Value& value, const std::optional<QString>& picture);

    // --- properties -------------------------------------------------------------
    const QString& name() const { return name_; }
    const std::optional<QString>& picture() const { return picture_; }
    // Takes effect at the next reset.
    void setPicture(const std::optional<QString>& picture) { picture_ = picture; }
    // "C", "N", "D" or "L": the type of the value as last read.
    QChar type() const { return type_; }
    // The edit buffer; nothing without the focus.
    const std::optional<QString>& buffer() const { return buffer_; }
    void setBuffer(const QString& text);
    int pos() const { return pos_; }
    void setPos(int pos);
    bool hasFocus() const { return hasFocus_; }
    bool typeOut() const { return typeOut_; }
    // Whether the last character given to insert or overwrite was refused.
    bool refused() const { return refused_; }
    bool clearFlag() const { return clear_; }
    void setClearFlag(bool on) { clear_ = on; }
    // Whether a date buffer holds neither the empty mask nor a real date.
    bool badDate() const;
    // The value the buffer stands for (the value type's empty value without focus).
    vars::Value unTransform() const;

    // --- operations ---------------------------------------------------------------
    InvisibleGet& setFocus();
    InvisibleGet& killFocus();
    InvisibleGet& reset();
    InvisibleGet& updateBuffer();
    InvisibleGet& assign();
    // Drawing: there is nothing to draw.
    InvisibleGet& display() { return *this; }
    InvisibleGet& home();
    InvisibleGet& end();
    InvisibleGet& left();
    InvisibleGet& right();
    InvisibleGet& insert(QChar c);
    InvisibleGet& overStrike(QChar c);
    InvisibleGet& deleteChar();
    InvisibleGet& backSpace();
    InvisibleGet& delWordRight();
    InvisibleGet& delEnd();
    InvisibleGet& delWordLeft();
    InvisibleGet& clearIfPending();
    InvisibleGet& toDecPos();
    InvisibleGet& completeDate();

  private:
    struct Layout;
    static Layout layoutFor(const vars::Value& value, const std::optional<QString>& picture);
    void readValue(const vars::Value& value);
    bool editable(int place) const;  // 1-based
    bool accepts(int place, QChar c) const;
    int firstEditable() const;
    int lastEditable() const;
    int nextEditable(int place) const;  // 0 when none
    int prevEditable(int place) const;  // 0 when none
    int runEnd(int place) const;
    int runStart(int place) const;
    void blankBuffer();
    void removeAt(int place, int count);
    void put(QChar c, bool inserting);

    Access access_;
    QString name_;
    std::optional<QString> picture_;
    QChar type_ = u'C';
    QString template_;      // one mask character per buffer place
    int decimalPoint_ = 0;  // 1-based place of a number's decimal point, 0 for none
    int decimals_ = 0;
    vars::Value original_;  // the value the buffer was built from
    std::optional<QString> buffer_;
    int pos_ = 1;
    bool hasFocus_ = false;
    bool typeOut_ = false;
    bool refused_ = false;
    bool clear_ = false;
};
