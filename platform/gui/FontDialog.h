#pragma once
// The font dialog, reduced to the one choice the system asks of it: a font
// family. Style, size, underline and strike-out are not offered. The list
// holds the installed families that can write Cyrillic; the family given with
// setFamily() is marked at the start when it is one of them. display() shows
// the dialog modally over its owner's window and returns the chosen family, or
// nothing when the dialog was cancelled or closed with nothing marked.
//
// The dialog's widgets carry object names for the tests: the list "families",
// the sample text "sample".

#include <QString>
#include <optional>

namespace xb {

class Part;

class FontDialog {
  public:
    // The dialog belongs to the window of `owner` (none: a window of its own).
    explicit FontDialog(Part* owner);

    void setTitle(const QString& title) { title_ = title; }
    void setFamily(const QString& family) { family_ = family; }

    std::optional<QString> display();

    // The families the dialog offers, in the font database's order.
    static QStringList families();

  private:
    Part* owner_ = nullptr;
    QString title_;
    QString family_;
};

}  // namespace xb
