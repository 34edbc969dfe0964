/*
 * Builds the grid's columns from column descriptors and converts descriptors to and from array
 * values. fromValue and toValue map the ten elements by position, and complete fills their
 * defaults. The XbpCol constructor runs while the grid's table is current and reads the field's
 * type, length and decimals. From them it derives the alignment, picture, width and colours, then
 * binds a cell-text callback and a cell-colour callback. Both callbacks read whatever work area is
 * current each time they run, so the grid's area must be current while it paints. The system
 * font's point size serves as the character width throughout.
 */
#include "ui/controls/XbpCol.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/table/Engine.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "ui/ColorArithmetic.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"
#include "ui/controls/InvisibleGet.h"
#include "ui/controls/SuperBrowse.h"

namespace {

using vars::Value;

// A colour with every channel lowered by 16 (not below 0).
int evenVariant(int color) {
    // Worked: (10, 20, 200) becomes (0, 4, 184); this tone colours the even rows.
    const QColor c = gfx::toQColor(color);
    return gfx::rgb(qMax(0, c.red() - 16), qMax(0, c.green() - 16), qMax(0, c.blue() - 16));
}

// A colour of the shared entry-field presentation aSLEPP; when it holds none, black for the
// foreground and white for any other key.
int sharedEntryColor(int key) {
    return PresArray(QStringLiteral("aSLEPP"))
        .color(key)
        .value_or(key == xb::pp::Foreground ? gfx::rgb(0, 0, 0) : gfx::rgb(255, 255, 255));
}

}  // namespace

// Falls back to 8 when there is no system font or its point size is not positive.
int systemCharWidth() {
    const gfx::Font* font = SystemFont();
    return font && font->pointSize > 0 ? static_cast<int>(font->pointSize) : 8;
}

// ---- descriptor

ColumnDescriptor::ColumnDescriptor(const QString& field, std::optional<bool> editable,
                                   std::optional<bool> required, std::optional<QString> heading,
                                   std::optional<int> kind, std::optional<QList<ListPair>> pairs,
                                   std::optional<QString> validator)
    : field(field),
      editable(editable),
      required(required),
      heading(std::move(heading)),
      kind(kind),
      pairs(std::move(pairs)),
      validator(std::move(validator)) {}

// Elements are read by their 1-based position, and one past the array's end reads as an empty
// value, so a short array leaves the later elements unset. An element of the wrong type is also
// left unset, as is a colour pair with fewer than two items. A list pair reads item 1 as the
// stored value and item 2 as the text.
ColumnDescriptor ColumnDescriptor::fromValue(const Value& array) {
    ColumnDescriptor d;
    const QList<Value>& e = array.items();
    auto at = [&e](int n) { return e.value(n - 1); };
    d.field = at(1).toText();
    if (at(2).isLogical()) d.editable = at(2).toLogical();
    if (at(3).isLogical()) d.required = at(3).toLogical();
    if (at(4).isText()) d.heading = at(4).toText();
    if (at(5).isNumber()) d.kind = static_cast<int>(at(5).toNumber());
    if (at(6).isArray()) {
        QList<ListPair> pairs;
        for (const Value& p : at(6).items()) pairs.append({p.items().value(0), p.items().value(1).toText()});
        d.pairs = pairs;
    }
    if (at(7).isText()) d.validator = at(7).toText();
    if (at(8).isText()) d.picture = at(8).toText();
    // Key bindings carry callbacks, which an array value cannot hold.
    if (at(10).isArray()) d.keys = QList<EditKeyBinding>();
    if (at(9).isArray() && at(9).items().size() >= 2)
        d.colors = std::make_pair(static_cast<int>(at(9).items().at(0).toNumber()),
                                  static_cast<int>(at(9).items().at(1).toNumber()));
    return d;
}

// Writes the elements in the order fromValue reads them, so a descriptor survives a round trip,
// except that its key bindings come back as an empty list.
Value ColumnDescriptor::toValue() const {
    QList<Value> e;
    e << Value(field);
    e << (editable ? Value(*editable) : Value());
    e << (required ? Value(*required) : Value());
    e << (heading ? Value(*heading) : Value());
    e << (kind ? Value(*kind) : Value());
    if (pairs) {
        QList<Value> list;
        for (const ListPair& p : *pairs) list << Value(QList<Value>{p.stored, Value(p.shown)});
        e << Value(list);
    } else {
        e << Value();
    }
    e << (validator ? Value(*validator) : Value());
    e << (picture ? Value(*picture) : Value());
    e << (colors ? Value(QList<Value>{Value(colors->first), Value(colors->second)}) : Value());
    if (keys) {
        QList<Value> list;
        for (const EditKeyBinding& k : *keys) list << Value(k.key);
        e << Value(list);
    } else {
        e << Value();
    }
    return Value(e);
}

// Leaves colors unset, so a completed descriptor still takes the shared entry-field colours in
// XbpCol.
void ColumnDescriptor::complete() {
    if (!editable) editable = true;
    if (!required) required = false;
    if (!heading) heading = field;
    if (!kind) kind = Text;
    if (!pairs) pairs = QList<ListPair>();
    if (!validator) validator = QString();
    if (!picture) picture = QString();
    if (!keys) keys = QList<EditKeyBinding>();
}

// ---- column

XbpCol::XbpCol(SuperBrowse* grid, ColumnDescriptor& descriptor) : xb::GridColumn(nullptr) {
    descriptor.complete();

    // An unknown field or a closed table counts as a character field of length 0 with no decimals.
    dbf::WorkArea* area = gridTables().current();
    const int pos = area && area->isOpen() ? area->fieldPos(descriptor.field) : 0;
    const QChar type = pos ? area->fieldType(pos) : QChar(u'C');
    const int length = pos ? area->fieldLen(pos) : 0;
    const int decimals = pos ? area->fieldDec(pos) : 0;

    // Alignment and the picture of numbers.
    rightAligned_ = type == u'N' || (grid && grid->lTextRAlign && ALLRECSNUMERIC(descriptor.field));
    // Worked: a numeric field of length 8 with 2 decimals and no picture gets 99999999.99.
    // complete has already set picture, so it can be dereferenced.
    if (rightAligned_ && descriptor.picture->isEmpty()) {
        QString picture = QString(length, u'9');
        if (decimals > 0) picture += u'.' + QString(decimals, u'9');
        descriptor.picture = picture;
    }

    // Colours.
    if (descriptor.colors) {
        foreground_ = descriptor.colors->first;
        background_ = descriptor.colors->second;
    } else {
        foreground_ = sharedEntryColor(xb::pp::Foreground);
        background_ = sharedEntryColor(xb::pp::Background);
    }
    // The heading, footer and highlight use the greyed colours; the data cells use the column's
    // own.
    const int greyedForeground = DISABLEDCOLOR(foreground_);
    const int greyedBackground = DISABLEDCOLOR(background_);
    evenForeground_ = evenVariant(foreground_);
    evenBackground_ = evenVariant(background_);

    // Width in characters.
    const int charWidth = systemCharWidth();
    // Worked: with an 8-point font on a 1280-wide desktop the cap is 1280 / 32 = 40 characters, so
    // a 60-character field gets 40; a list column then widens to its longest shown text.
    characters_ = qMin(length, DESKTOPSIZE().width() / (4 * charWidth));
    if (descriptor.kindOf() == ColumnDescriptor::List)
        for (const ListPair& p : descriptor.listPairs()) characters_ = qMax(characters_, int(p.shown.size()));

    const Value systemFont = vars::Store::global().get(QStringLiteral("cFontSystem"));
    setPresParam(xb::colpp::HeadingText, Value(descriptor.headingText()));
    setPresParam(xb::colpp::FooterForeground, Value(greyedForeground));
    setPresParam(xb::colpp::FooterBackground, Value(greyedBackground));
    setPresParam(xb::colpp::FooterFont, systemFont);
    setPresParam(xb::colpp::FooterAlign, Value(xb::colalign::Centre | xb::colalign::VCentre));
    setPresParam(xb::colpp::DataForeground, Value(foreground_));
    setPresParam(xb::colpp::DataBackground, Value(background_));
    setPresParam(xb::colpp::HiliteForeground, Value(greyedForeground));
    setPresParam(xb::colpp::HiliteBackground, Value(greyedBackground));
    setPresParam(xb::colpp::DataFont, systemFont);
    setPresParam(xb::colpp::DataAlign, Value(rightAligned_ ? xb::colalign::Right | xb::colalign::VCentre
                                                           : xb::colalign::Left | xb::colalign::VCentre));
    setPresParam(xb::colpp::DataCellWidth, Value(characters_ * charWidth));
    setPresParam(xb::colpp::FooterText, Value(QString()));
    setPresParam(xb::colpp::HeadingForeground, Value(greyedForeground));
    setPresParam(xb::colpp::HeadingBackground, Value(greyedBackground));
    setPresParam(xb::colpp::HeadingFont, systemFont);
    setPresParam(xb::colpp::HeadingAlign, Value(xb::colalign::Centre | xb::colalign::VCentre));

    // The cell text, fixed now: later changes of the descriptor do not reach it.
    const QString field = descriptor.field;
    const int kind = descriptor.kindOf();
    const QString picture = descriptor.pictureText();
    const QList<ListPair> pairs = descriptor.listPairs();
    const bool right = rightAligned_;
    // A right-aligned text is trimmed on both sides and any other text on the right only.
    dataLink = [field, kind, picture, pairs, right]() -> QString {
        dbf::WorkArea* a = gridTables().current();
        const Value v = a && a->isOpen() && a->fieldPos(field) ? a->value(field) : Value();
        if (kind != ColumnDescriptor::Text) return ReadListCol(v, pairs);
        const QString shown = picture.isEmpty() ? plainValueText(v) : InvisibleGet::transform(v, picture);
        return right ? text::allTrim(shown) : text::rTrim(shown);
    };

    const int fg = foreground_;
    const int bg = background_;
    const int evenFg = evenForeground_;
    const int evenBg = evenBackground_;
    colorBlock = [fg, bg, evenFg, evenBg]() -> std::pair<int, int> {
        dbf::WorkArea* a = gridTables().current();
        // A record marked deleted shows white on dark red on any row; the end-of-file row skips
        // this check.
        if (a && a->isOpen() && !a->eof() && a->deleted()) return {gfx::White, gfx::DarkRed};
        if (EvenRow()) return {evenFg, evenBg};
        return {fg, bg};
    };
}

// browser stays null when the column's browse is not a SuperBrowse.
void XbpCol::SetBrowser() {
    browser = qobject_cast<SuperBrowse*>(browse());
}
