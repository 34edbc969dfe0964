/*
 * Implements the grid helpers and makes them callable by name from expressions. The helpers that
 * read records work on the current work area of gridTables(), and the expression wrappers convert
 * their arguments, turning an array of two-element arrays into list pairs.
 */
#include "ui/controls/BrowseSupport.h"

#include <QLocale>
#include <cmath>

#include "data/DatabaseEngine.h"
#include "platform/expr/Registry.h"
#include "platform/table/Engine.h"
#include "platform/text/XbaseString.h"

namespace {

using vars::Value;

// Each item's first element becomes the stored value and its second, as text, the shown text; a
// missing element gives an empty value.
QList<ListPair> pairsOf(const Value& array) {
    QList<ListPair> pairs;
    for (const Value& item : array.items()) {
        const QList<Value>& p = item.items();
        pairs.append({p.value(0), p.value(1).toText()});
    }
    return pairs;
}

}  // namespace

QString plainValueText(const Value& v) {
    return v.plainText(Value::LogicalText::Letter);
}

dbf::Engine& gridTables() {
    if (DatabaseEngine* store = DbEngine()) return store->tables();
    return dbf::Engine::global();
}

int ListPairOf(const Value& stored, const QList<ListPair>& pairs) {
    const QString key = text::allTrim(plainValueText(stored));
    for (int i = 0; i < pairs.size(); ++i) {
        if (plainValueText(pairs.at(i).stored) == key) return i + 1;
    }
    return 0;
}

QString ReadListCol(const Value& stored, const QList<ListPair>& pairs) {
    if (pairs.isEmpty()) return QString();
    const int n = ListPairOf(stored, pairs);
    // A value not found falls back to the first pair, since n is then 0.
    return pairs.at(n > 0 ? n - 1 : 0).shown;
}

Value WriteListCol(const QString& shown, const QList<ListPair>& pairs) {
    const QString key = text::allTrim(shown);
    for (const ListPair& p : pairs)
        if (p.shown == key) return p.stored;
    return Value();
}

bool EvenRow() {
    dbf::WorkArea* area = gridTables().current();
    if (!area || !area->isOpen() || area->hasFilter()) return false;
    qint64 n = 1;
    // An active index order with a key expression gives the key number; otherwise a nonzero
    // relative position counts, e.g. 7 records at 50 percent give round(3.5) = 4, an even row.
    if (area->order() > 0 && !area->orderKey(area->order()).isEmpty()) {
        n = area->keyNo();
    } else if (const double position = area->relativePosition(); position != 0) {
        n = static_cast<qint64>(std::round(double(area->recCount()) * position / 100.0));
    }
    return n % 2 == 0;
}

bool allRecsNumeric(const QString& fieldName, QChar decimalSeparator) {
    dbf::WorkArea* area = gridTables().current();
    if (!area || !area->isOpen() || area->fieldPos(fieldName) == 0) return false;
    // A non-text field or an empty table returns here, before the loop, so the record pointer does
    // not move.
    if (!area->value(fieldName).isText() || area->recCount() == 0) return false;
    bool all = true;
    while (!area->eof()) {
        QString v = text::allTrim(area->value(fieldName).toText());
        v.replace(decimalSeparator, u'.');
        v.remove(u' ');
        bool number = false;
        v.toDouble(&number);
        // A blank value passes; anything else must parse as a number and contain a point, so "12"
        // fails while "12,50" with a comma separator passes.
        if (!v.isEmpty() && !(number && v.contains(u'.'))) {
            all = false;
            break;
        }
        // A skip that does not move one record ends the walk at the last record.
        if (area->skip(1) != 1) break;
    }
    area->goTop();
    return all;
}

bool ALLRECSNUMERIC(const QString& fieldName) {
    // The first character of the locale's decimal point string is the separator.
    return allRecsNumeric(fieldName, QLocale().decimalPoint().at(0));
}

void registerGridFunctions(expr::Registry& registry) {
    using expr::Result;
    registry.add(
        QStringLiteral("ReadListCol"),
        [](QList<Value>& args) {
            return Result::success(Value(ReadListCol(args.value(0), pairsOf(args.value(1)))));
        },
        2, 2);
    registry.add(
        QStringLiteral("WriteListCol"),
        [](QList<Value>& args) {
            return Result::success(WriteListCol(plainValueText(args.value(0)), pairsOf(args.value(1))));
        },
        2, 2);
    registry.add(
        QStringLiteral("EvenRow"), [](QList<Value>&) { return Result::success(Value(EvenRow())); }, 0, 0);
    registry.add(
        QStringLiteral("ALLRECSNUMERIC"),
        [](QList<Value>& args) { return Result::success(Value(ALLRECSNUMERIC(args.value(0).toText()))); }, 1,
        1);
    registry.add(
        QStringLiteral("CLEAREVENTQUEUE"),
        [](QList<Value>&) {
            CLEAREVENTQUEUE();
            return Result::success();
        },
        0, 0);
}
