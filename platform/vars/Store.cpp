/*
 * Keeps named variables in declaration order, with a map from the upper-cased name to each
 * variable's position for lookup, and writes and reads them as settings text. Every lookup goes
 * through key() into index_ and then to entries_. Any removal shifts positions, so reindex()
 * rebuilds the map. saveToBytes() turns each savable variable that matches the pattern into one
 * escaped, tab-separated line after the header. restoreFromBytes() first parses the whole text
 * into a separate list, and only when every line is good assigns declared variables of the same
 * type whose names match the pattern; save() and restore() add file access and a message naming
 * the file.
 */
#include "platform/vars/Store.h"

#include <QLocale>
#include <QStringDecoder>
#include <cmath>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/text/XbaseDate.h"

namespace vars {

namespace {

// The exact first line of every settings file; restoreFromBytes compares it whole, so any other
// text there makes the file foreign.
const QByteArray kHeader = QByteArrayLiteral("VUDI-SETTINGS 1");
// Upper bound for the decimals field on reading; together with the lower bound -1 ("as many as it
// needs"), a field outside -1..99 counts as damage.
constexpr int kMaxDecimals = 99;

// Index key: the upper-cased name, so "n_copies" and "N_Copies" find the same entry while the
// entry keeps the spelling it was declared with.
QString key(const QString& name) {
    return name.toUpper();
}

// Only text, dates, logicals and finite numbers go to a file; NIL, arrays and objects fall to
// default and are skipped by saveToBytes.
bool savable(const Value& v) {
    switch (v.type()) {
        case Type::Number:
            return std::isfinite(v.toNumber());  // a file never holds an infinity or NaN
        case Type::Text:
        case Type::Date:
        case Type::Logical:
            return true;
        default:
            return false;
    }
}

// Turns the four characters that would break the line format into two-character escapes: a tab
// inside "a<tab>b" becomes a, backslash, t, b. No raw tab or line feed then reaches a saved line,
// and split() on reading sees exactly the four fields.
QString escape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
            case u'\\':
                out += u"\\\\";
                break;
            case u'\t':
                out += u"\\t";
                break;
            case u'\n':
                out += u"\\n";
                break;
            case u'\r':
                out += u"\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses escape(); a backslash at the very end, or before any character other than a backslash,
// t, n or r, makes the line damaged rather than being kept as it stands.
bool unescape(const QString& s, QString* out) {
    out->clear();
    out->reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\') {
            *out += s[i];
            continue;
        }
        // A lone trailing backslash has nothing left to escape.
        if (++i >= s.size()) return false;
        switch (s[i].unicode()) {
            case u'\\':
                *out += u'\\';
                break;
            case u't':
                *out += u'\t';
                break;
            case u'n':
                *out += u'\n';
                break;
            case u'r':
                *out += u'\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Dates: "yyyymmdd" as tables hold them; a year outside 1..9999 is written with
// as many digits as it takes (and its sign) before "mmdd", so every date reads back.
QString dateText(const QDate& d) {
    // The empty date is eight blanks, which readDate() takes back as an invalid QDate.
    if (!d.isValid()) return QString(8, u' ');
    if (d.year() >= 1 && d.year() <= 9999) return text::dtos(d);
    // Example: 15 March of year -44 gives "-440315", and 5 March of year 12345 gives "123450305";
    // readDate() always takes the last four characters as month and day.
    return QStringLiteral("%1%2%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.day(), 2, 10, QChar(u'0'));
}

bool readDate(const QString& s, QDate* out) {
    if (s == QString(8, u' ')) {
        *out = QDate();
        return true;
    }
    // "10101" is the shortest accepted form: year 1, 1 January.
    if (s.size() < 5) return false;  // at least one digit of the year and "mmdd"
    const QString year = s.left(s.size() - 4);
    // Every character must be a digit, with a minus sign allowed only in the very first place, so
    // " 20240101" or "2024-101" fail here.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && c == u'-')) return false;
    }
    bool ok = false;
    const int y = year.toInt(&ok);
    if (!ok) return false;
    *out = QDate(y, s.mid(s.size() - 4, 2).toInt(), s.right(2).toInt());
    // A text such as "20240230" parses but gives an invalid date, and is reported as damage rather
    // than read as the empty date.
    return out->isValid();
}

// A number with as many digits as it takes to read back the same double.
QString numberText(double n) {
    if (n == 0.0 && std::signbit(n)) return QStringLiteral("-0");  // Qt writes both zeros as "0"
    // The fewest digits that read back as the same double, e.g. 0.1 gives "0.1" and 12.5 gives
    // "12.5".
    return QString::number(n, 'g', QLocale::FloatingPointShortest);
}

bool readNumber(const QString& s, double* out) {
    // Surrounding blanks are rejected rather than trimmed, so " 5" is damage; what was written
    // never has them.
    if (s.isEmpty() || s != s.trimmed()) return false;
    bool ok = false;
    *out = s.toDouble(&ok);
    if (!ok || !std::isfinite(*out)) return false;       // "inf" and "nan" are no settings
    if (*out == 0.0 && s.startsWith(u'-')) *out = -0.0;  // the reader drops the sign of zero
    return true;
}

// The same strict form as readNumber, for the decimals field: no empty text and no surrounding
// blanks.
bool readInt(const QString& s, int* out) {
    if (s.isEmpty() || s != s.trimmed()) return false;
    bool ok = false;
    *out = s.toInt(&ok);
    return ok;
}

}  // namespace

// A function-local static, built on the first call and the same object for every later caller.
Store& Store::global() {
    static Store store;
    return store;
}

// An existing variable keeps its position and the spelling it was first declared with, and only
// its value (and so its type) is replaced; a new one goes to the end, with its position recorded
// under the upper-case key.
void Store::declare(const QString& name, const Value& value) {
    const auto it = index_.constFind(key(name));
    if (it != index_.constEnd()) {
        entries_[*it].value = value;
        return;
    }
    index_.insert(key(name), entries_.size());
    entries_.append(Entry{name, value});
}

bool Store::exists(const QString& name) const {
    return index_.contains(key(name));
}

Value Store::get(const QString& name) const {
    const auto it = index_.constFind(key(name));
    // A missing name gives a default Value, which is NIL.
    return it == index_.constEnd() ? Value() : entries_[*it].value;
}

bool Store::set(const QString& name, const Value& value) {
    const auto it = index_.constFind(key(name));
    // Unlike declare(), this never creates a variable.
    if (it == index_.constEnd()) return false;
    entries_[*it].value = value;
    return true;
}

void Store::release(const QString& name) {
    const auto it = index_.constFind(key(name));
    if (it == index_.constEnd()) return;
    // Removing shifts every later entry down by one, so the whole index is rebuilt rather than
    // only the one key being dropped.
    entries_.removeAt(*it);
    reindex();
}

int Store::releasePrefix(const QString& prefix) {
    const qsizetype before = entries_.size();
    // An empty prefix matches every name and so releases all variables.
    entries_.removeIf([&](const Entry& e) { return e.name.startsWith(prefix, Qt::CaseInsensitive); });
    const int gone = int(before - entries_.size());
    // Only a removal shifts positions, so the index is left as it is when nothing matched.
    if (gone > 0) reindex();
    return gone;
}

void Store::clear() {
    entries_.clear();
    index_.clear();
}

QStringList Store::names(const QString& pattern) const {
    QStringList out;
    for (const Entry& e : entries_)
        if (fs::wildcardMatch(pattern, e.name)) out.append(e.name);
    return out;
}

void Store::reindex() {
    index_.clear();
    for (qsizetype i = 0; i < entries_.size(); ++i) index_.insert(key(entries_[i].name), i);
}

// Example line: N_Copies holding 2 with decimals 0 gives "N_Copies", "N", "0" and "2" joined by
// tabs and ended by a line feed. With nothing to save, the result is the header line alone, which
// restoreFromBytes() accepts and which changes nothing.
QByteArray Store::saveToBytes(const QString& pattern) const {
    QString out = QString::fromLatin1(kHeader) + u'\n';
    for (const Entry& e : entries_) {
        // Nameless variables are left out, since reading rejects a line with an empty name.
        if (!savable(e.value) || e.name.isEmpty() || !fs::wildcardMatch(pattern, e.name)) continue;
        QString value;
        int decimals = 0;
        switch (e.value.type()) {
            case Type::Text:
                value = escape(e.value.toText());
                break;
            case Type::Number:
                value = numberText(e.value.toNumber());
                // Only numbers carry their decimals; every other type writes 0.
                decimals = e.value.decimals();
                break;
            case Type::Date:
                value = dateText(e.value.toDate());
                break;
            case Type::Logical:
                value = e.value.toLogical() ? QStringLiteral("T") : QStringLiteral("F");
                break;
            default:
                continue;
        }
        out += escape(e.name) + u'\t' + e.value.typeLetter() + u'\t' + QString::number(decimals) + u'\t' +
               value + u'\n';
    }
    return out.toUtf8();
}

bool Store::save(const QString& path, const QString& pattern, QString* error) const {
    QString why;
    if (fs::writeAtomic(path, saveToBytes(pattern), &why)) return true;
    // The message wraps writeAtomic's own reason with the path.
    if (error) *error = QStringLiteral("cannot save the settings file \"%1\": %2").arg(path, why);
    return false;
}

bool Store::restoreFromBytes(const QByteArray& bytes, const QString& pattern, QString* error,
                             QStringList* loaded) {
    auto fail = [&](qsizetype line, const QString& what) {
        if (error) *error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(what) : what;
        return false;
    };
    if (bytes.isEmpty()) return fail(0, QStringLiteral("the file is empty"));

    // Stateless: the whole text decodes in one call, and hasError() then reports any byte sequence
    // that is not valid UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString content = decoder.decode(bytes);
    if (decoder.hasError()) return fail(0, QStringLiteral("the file is not UTF-8 text"));

    // Every line, the last one too, ends in a line feed: a file cut short shows.
    if (!content.endsWith(u'\n')) {
        const qsizetype lastLine = content.count(u'\n') + 1;
        return fail(lastLine, QStringLiteral("the line is cut short (no line end)"));
    }
    QStringList lines = content.split(u'\n');
    // Splitting "H\nx\n" gives "H", "x" and an empty last piece; dropping that piece leaves
    // exactly the written lines.
    lines.removeLast();  // after the final line feed
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);  // a raw CR is never part of a value

    if (lines.isEmpty() || lines.first() != QString::fromLatin1(kHeader))
        return fail(1, QStringLiteral("not a settings file (the first line must be \"%1\")")
                           .arg(QString::fromLatin1(kHeader)));

    QList<Entry> parsed;
    parsed.reserve(lines.size() - 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype lineNo = i + 1;
        const QStringList fields = lines[i].split(u'\t');
        // Escaped tabs never appear raw, so a good line has exactly three raw tabs and four
        // fields; an empty value still counts as a field.
        if (fields.size() != 4)
            return fail(lineNo,
                        QStringLiteral("expected 4 fields separated by tabs, found %1").arg(fields.size()));
        QString name;
        if (!unescape(fields[0], &name)) return fail(lineNo, QStringLiteral("bad escape in the name"));
        if (name.isEmpty()) return fail(lineNo, QStringLiteral("the name is empty"));
        int decimals = 0;
        // The decimals field is checked on every line, though only numbers use it.
        if (!readInt(fields[2], &decimals) || decimals < -1 || decimals > kMaxDecimals)
            return fail(lineNo, QStringLiteral("bad decimals \"%1\"").arg(fields[2]));
        const QString& raw = fields[3];
        Value value;
        const QString& type = fields[1];
        if (type == u"C") {
            QString s;
            if (!unescape(raw, &s))
                return fail(lineNo, QStringLiteral("bad escape in the text of %1").arg(name));
            value = Value(s);
        } else if (type == u"N") {
            double n = 0;
            if (!readNumber(raw, &n)) return fail(lineNo, QStringLiteral("bad number \"%1\"").arg(raw));
            value = Value(n, decimals);
        } else if (type == u"D") {
            QDate d;
            if (!readDate(raw, &d)) return fail(lineNo, QStringLiteral("bad date \"%1\"").arg(raw));
            value = Value(d);
        } else if (type == u"L") {
            if (raw != u"T" && raw != u"F")
                return fail(lineNo, QStringLiteral("bad logical \"%1\"").arg(raw));
            value = Value(raw == u"T");
        } else {
            return fail(lineNo, QStringLiteral("unknown type \"%1\"").arg(type));
        }
        // Kept aside: entries_ does not change while any later line may still fail.
        parsed.append(Entry{name, value});
    }

    // The whole file is good: only now do variables change. A file sets the
    // declared variables of its own pattern, each in the type it has.
    if (loaded) loaded->clear();
    // loaded is cleared only after the whole text has parsed, so on failure it still holds what
    // the caller gave.
    for (const Entry& e : parsed) {
        if (!fs::wildcardMatch(pattern, e.name)) continue;
        const auto it = index_.constFind(key(e.name));
        // Undeclared names and type mismatches are skipped silently, e.g. a C value for an N
        // setting; a variable holding NIL is always skipped, since no line can carry that type.
        if (it == index_.constEnd() || entries_[*it].value.type() != e.value.type()) continue;
        // When a name appears twice in the file, the later line's value is the one that stays.
        entries_[*it].value = e.value;
        // loaded lists each variable once, in the spelling it was declared with.
        if (loaded && !loaded->contains(entries_[*it].name)) loaded->append(entries_[*it].name);
    }
    return true;
}

bool Store::restore(const QString& path, const QString& pattern, QString* error, QStringList* loaded) {
    QString why;
    const std::optional<QByteArray> bytes = fs::readAll(path, &why);
    if (!bytes) {
        if (error) *error = QStringLiteral("cannot read the settings file \"%1\": %2").arg(path, why);
        return false;
    }
    // On damage, the message from restoreFromBytes, which already names the line, is wrapped with
    // the path.
    if (restoreFromBytes(*bytes, pattern, &why, loaded)) return true;
    if (error) *error = QStringLiteral("the settings file \"%1\" is damaged: %2").arg(path, why);
    return false;
}

}  // namespace vars
