#pragma once
// A single-line entry field. It shows and edits a text; the data link binds it
// to a value of its owner (setData() without an argument reads the link,
// getData() writes the text through it).
//
// The marked range is a pair {start, end} of 1-based character positions: the
// caret stands at `end`, `start` is the anchor (larger than `end` when text was
// marked leftwards), and nothing is marked when they are equal.
//
// Keys it uses itself (editing through Qt): printable characters, Backspace,
// Del, Ins, Home, End, Left, Right (also with Shift), Ctrl+Left, Ctrl+Right,
// Ctrl+Backspace, the clipboard keys (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Ins,
// Shift+Ins, Shift+Del), Ctrl+A, Ctrl+Z and Ctrl+Y. Every other key (Enter,
// Esc, Up, Down, the function keys, ...) goes on to its parent.
//
// onKeyboard sees a key before the field takes it; onKeyTaken sees every key
// after the field has taken it (its text shows the key's effect) and after a
// key passed on has been handled by the parent.

#include <QPoint>

#include "platform/gui/DataLink.h"
#include "platform/gui/Part.h"

class QLineEdit;

namespace xb {

class EntryField : public Part {
    Q_OBJECT
  public:
    enum Align { AlignLeft = 1, AlignRight = 2, AlignCentre = 3 };

    EntryField(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
               const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("EntryField"); }

    DataLink dataLink;
    KeyCallback onKeyTaken;

    void keyboard(int key) override;

    // Settings.
    void setBufferLength(int length);  // most characters it takes; 0 for no limit
    int bufferLength() const { return bufferLength_; }
    void setAlign(int align);
    int align() const { return align_; }
    void setEditable(bool on);
    bool editable() const { return editable_; }
    void setUnreadable(bool on);  // shows stars instead of the text
    // Text pasted (the clipboard keys, pasteMarked(), the middle button),
    // dropped or committed by an input method goes in as typing would give
    // it: composed (a letter and its combining mark become one letter), a tab,
    // a line break or CR LF becomes one blank, and a character that no key
    // types (outside code page 1251, a control character) is left out, with
    // a tone; a key press that would type such a character is refused with a
    // tone. Off by default: the text goes in as it is, whatever it holds.
    void setPasteAsTyped(bool on);
    bool pasteAsTyped() const { return pasteAsTyped_; }

    // Data.
    virtual void setData();                    // from the data link
    virtual void setData(const Value& value);  // shows the value
    virtual Value getData();                   // the text, written through the data link
    QString editBuffer() const;
    void setEditBuffer(const QString& text);  // shows a text, nothing else
    bool isChanged() const { return changed_; }
    void setChangedFlag(bool on) { changed_ = on; }

    // Marked range and scrolling.
    QPoint queryMarked() const;  // {start, end}
    void setMarked(int start, int end);
    int firstChar() const;  // 1-based first visible character
    // Scrolls so that character n is the first visible one (the caret moves there).
    void setFirstChar(int n);

    // Clipboard and deletion.
    void copyMarked();
    void cutMarked();
    void pasteMarked();
    void delMarked();
    void clear();

    QLineEdit* lineEdit() const;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    bool usesKey(int key) const override;

  private:
    QString pendingText_;
    int bufferLength_ = 0;
    int align_ = AlignLeft;
    bool editable_ = true;
    bool unreadable_ = false;
    bool pasteAsTyped_ = false;
    bool changed_ = false;
};

}  // namespace xb
