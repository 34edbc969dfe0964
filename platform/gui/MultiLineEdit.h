#pragma once
// A multi-line entry field: a text of several lines that can be read-only.
// Lines wrap at the field's width unless a horizontal scroll bar is asked
// for; the vertical scroll bar shows when the text is taller than the field
// (or never, when it is switched off). Tab is not taken as input: it moves
// the focus on like in every other control.
//
// Keys it uses itself: Up, Down, PgUp, PgDn, Home, End, Ctrl+Home and
// Ctrl+End (reading and scrolling); when it is editable also the printable
// characters, Enter, Backspace, Del, Left and Right. Every other key goes on
// to its parent.

#include "platform/gui/DataLink.h"
#include "platform/gui/Part.h"

class QPlainTextEdit;

namespace xb {

class MultiLineEdit : public Part {
    Q_OBJECT
  public:
    MultiLineEdit(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                  const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("XbpMLE"); }

    DataLink dataLink;

    // Settings.
    void setEditable(bool on);
    bool editable() const { return editable_; }
    void setHorizontalScroll(bool on);
    void setVerticalScroll(bool on);

    // Data.
    void setData();                     // from the data link
    void setData(const QString& text);  // shows the text
    QString getData();                  // the text, written through the data link
    QString text() const;

    QPlainTextEdit* textEdit() const;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    bool usesKey(int key) const override;

  private:
    QString pendingText_;
    bool editable_ = true;
    bool horizontalScroll_ = false;
    bool verticalScroll_ = true;
};

using XbpMLE = MultiLineEdit;

}  // namespace xb
