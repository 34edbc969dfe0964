#pragma once
// The column descriptor of the data grid SuperBrowse, and XbpCol, the grid
// column made from one descriptor.
//
// A descriptor says which field of the grid's table the column shows and how
// (ten elements; an element that holds nothing takes its default when the
// column is made, element 9 excepted):
//    1 field       field name (required)
//    2 editable    cells may be edited in place                     (true)
//    3 required    an empty entry is refused (not looked at when a
//                  validator is named)                               (false)
//    4 heading     column heading; also the footer text that marks a
//                  key field of the current index order              (field name)
//    5 kind        0 text column (entry field), 2 list column        (0)
//    6 pairs       list pairs {stored value, shown text}             (none)
//    7 validator   name of a registered function that checks a typed
//                  value                                             ("")
//    8 picture     picture of the cell text and of the entry field   ("", or
//                  nines for a numeric field)
//    9 colors      {foreground, background} of the cells             (nothing:
//                  the entry-field colours aSLEPP are used)
//   10 keys        key bindings of the entry field {key, action}     (none)
//
// The nomenclature window builds descriptors like
//     ColumnDescriptor{"BANK_NAME", true, true, "Банка"}
//     ColumnDescriptor{"BANK_TYPE", true, true, "Вид", ColumnDescriptor::List, {{"", ""}, {"ДДС", "ДДС"}}}
//     ColumnDescriptor{"BANK_IBAN", true, false, "IBAN", {}, {}, "ValidIBAN"}
// or from an array value with ColumnDescriptor::fromValue().
//
// XbpCol is made with the grid's table current (the field's type, length and
// decimals are read from it): it completes the descriptor in place, derives the
// alignment (right for a numeric field), the picture, the width in characters
// (the field length, at most a quarter of the desktop width in characters of
// the system font, at least the longest shown text of a list), fonts and
// colours, and binds the cell text (through the picture, or the list pair's
// shown text) and the cell colours: palette 0 on 10 for a record marked
// deleted, the colours lowered by 16 in each channel on even rows, the
// column's colours otherwise.

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "platform/gui/GridColumn.h"
#include "platform/vars/Value.h"
#include "ui/controls/BrowseSupport.h"

class SuperBrowse;
class XbpGet;

// A key binding of the in-place entry field: the action gets the editor and
// the grid's cargo.
struct EditKeyBinding {
    int key = 0;
    std::function<void(XbpGet* editor, const vars::Value& cargo)> action;
};

struct ColumnDescriptor {
    enum Kind { Text = 0, List = 2 };

    QString field;
    std::optional<bool> editable;
    std::optional<bool> required;
    std::optional<QString> heading;
    std::optional<int> kind;
    std::optional<QList<ListPair>> pairs;
    std::optional<QString> validator;
    std::optional<QString> picture;
    std::optional<std::pair<int, int>> colors;
    std::optional<QList<EditKeyBinding>> keys;

    ColumnDescriptor() = default;
    ColumnDescriptor(const QString& field, std::optional<bool> editable = std::nullopt,
                     std::optional<bool> required = std::nullopt,
                     std::optional<QString> heading = std::nullopt, std::optional<int> kind = std::nullopt,
                     std::optional<QList<ListPair>> pairs = std::nullopt,
                     std::optional<QString> validator = std::nullopt);

    // An array of up to ten elements (NIL for an element not given); list
    // pairs as arrays {stored, shown}, colours as {foreground, background}.
    // Key bindings cannot be given this way.
    static ColumnDescriptor fromValue(const vars::Value& array);
    // The ten elements as an array (NIL where nothing is held; key bindings
    // as an array of their key codes).
    vars::Value toValue() const;

    // Fills the defaults of elements 2 to 8 and 10 (element 9 stays empty).
    void complete();

    // The elements with their defaults.
    bool isEditable() const { return editable.value_or(true); }
    bool isRequired() const { return required.value_or(false); }
    QString headingText() const { return heading.value_or(field); }
    int kindOf() const { return kind.value_or(Text); }
    QList<ListPair> listPairs() const { return pairs.value_or(QList<ListPair>()); }
    QString validatorName() const { return validator.value_or(QString()); }
    QString pictureText() const { return picture.value_or(QString()); }
    QList<EditKeyBinding> keyBindings() const { return keys.value_or(QList<EditKeyBinding>()); }
};

class XbpCol : public xb::GridColumn {
    Q_OBJECT
  public:
    // Init: completes `descriptor` in place and sets the column up. The work
    // area of the grid's table must be the current one.
    XbpCol(SuperBrowse* grid, ColumnDescriptor& descriptor);

    // The grid that holds the column; set by the grid after adding it.
    SuperBrowse* browser = nullptr;
    // Sets `browser` to the grid that shows the column.
    void SetBrowser();

    // What construction derived.
    bool isRightAligned() const { return rightAligned_; }
    int widthInCharacters() const { return characters_; }
    std::pair<int, int> dataColors() const { return {foreground_, background_}; }
    std::pair<int, int> evenRowColors() const { return {evenForeground_, evenBackground_}; }

  private:
    bool rightAligned_ = false;
    int characters_ = 0;
    int foreground_ = 0;
    int background_ = 0;
    int evenForeground_ = 0;
    int evenBackground_ = 0;
};

// The nominal point size of the system font oFontSystem (8 when unset): the
// width of one character in the grid's sizing rules.
int systemCharWidth();
