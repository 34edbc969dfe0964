/*
 * Holds presentation parameters as a list of key and value pairs in the order they were first set,
 * and converts them to and from the array-of-arrays form of a Value. The set() method is the one
 * writer that keeps keys unique: it overwrites the first pair with the same key or appends a new
 * pair. Free helpers turn colour numbers and compound font names into Qt colours and fonts, and
 * back.
 */
#include "platform/gui/PresParams.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/PrimitivePainter.h"

namespace xb {

// Goes through set(), so a repeated key keeps its last value at the position where it first
// appeared; for example, {2,a},{4,b},{2,c} gives [(2,c),(4,b)].
PresParams::PresParams(std::initializer_list<std::pair<int, Value>> items) {
    for (const auto& item : items) set(item.first, item.second);
}

PresParams PresParams::fromValue(const Value& array) {
    PresParams p;
    if (!array.isArray()) return p;
    for (const Value& pair : array.items()) {
        // Pairs that are not arrays, that have fewer than two items, or whose first item is not a
        // number are skipped, and items after the second are ignored.
        if (!pair.isArray() || pair.items().size() < 2 || !pair.items().at(0).isNumber()) continue;
        // Appends directly instead of calling set(), so duplicate keys from the array are kept and
        // get() sees only the first; the key is truncated by the cast, so 2.7 becomes 2.
        p.items_.append({static_cast<int>(pair.items().at(0).toNumber()), pair.items().at(1)});
    }
    return p;
}

Value PresParams::toValue() const {
    QList<Value> out;
    // Writes every stored pair in order, duplicates included.
    for (const auto& item : items_) out.append(Value(QList<Value>{Value(item.first), item.second}));
    return Value(out);
}

std::optional<Value> PresParams::get(int key) const {
    for (const auto& item : items_)
        if (item.first == key) return item.second;
    return std::nullopt;
}

std::optional<int> PresParams::color(int key) const {
    const std::optional<Value> v = get(key);
    if (!v || !v->isNumber()) return std::nullopt;
    // A non-integral number is truncated toward zero.
    return static_cast<int>(v->toNumber());
}

void PresParams::set(int key, const Value& value) {
    for (auto& item : items_)
        if (item.first == key) {
            item.second = value;
            return;
        }
    items_.append({key, value});
}

void PresParams::merge(const PresParams& other) {
    for (const auto& item : other.items_) set(item.first, item.second);
}

QColor qColorOf(int color) {
    return gfx::toQColor(color);
}

QFont fontFromCompoundName(const QString& name) {
    QFont font = QGuiApplication::font();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // A missing dot or a leading dot (".Arial") means there is no size, so the application font
    // comes back unchanged.
    if (dot <= 0) return font;
    bool ok = false;
    const double points = name.left(dot).toDouble(&ok);
    if (!ok || points <= 0) return font;
    QString family = name.mid(dot + 1).trimmed();
    bool bold = false;
    bool italic = false;
    // Strips the suffixes in any order, case-insensitively, so "12.Arial bold Italic" gives 12
    // points, family "Arial", bold and italic.
    for (;;) {
        if (family.endsWith(QLatin1String(" Bold"), Qt::CaseInsensitive)) {
            bold = true;
            family.chop(5);
        } else if (family.endsWith(QLatin1String(" Italic"), Qt::CaseInsensitive)) {
            italic = true;
            family.chop(7);
        } else {
            break;
        }
    }
    font.setFamily(gfx::standInFamily(family.trimmed()));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QString compoundFontName(const QFont& font) {
    // QString::number writes 8.0 as "8", which gives names such as "8.MS Sans Serif" with no
    // decimal part.
    QString name = QString::number(font.pointSizeF()) + QLatin1Char('.') + font.family();
    if (font.bold()) name += QStringLiteral(" Bold");
    if (font.italic()) name += QStringLiteral(" Italic");
    return name;
}

QFont screenFont(const gfx::Font& font) {
    gfx::DeviceMapping screen;
    // Without a primary screen, the DeviceMapping keeps its default dpiY.
    if (const QScreen* s = QGuiApplication::primaryScreen()) screen.dpiY = s->logicalDotsPerInchY();
    return gfx::PrimitivePainter::deviceFont(font, screen);
}

}  // namespace xb
