#include "platform/table/KeyExpression.h"

#include <algorithm>
#include <cstring>

#include "platform/table/FieldCodec.h"
#include "platform/text/Cp1251.h"

namespace dbf {

QByteArray encodeNumberKey(double value) {
    if (value == 0) value = 0;  // -0 sorts as 0
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    if (bits & 0x8000000000000000ULL)
        bits = ~bits;
    else
        bits |= 0x8000000000000000ULL;
    QByteArray out(8, '\0');
    for (int i = 0; i < 8; ++i) out[i] = char((bits >> (56 - 8 * i)) & 0xFF);
    return out;
}

double decodeNumberKey(const char* p) {
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | quint8(p[i]);
    if (bits & 0x8000000000000000ULL)
        bits &= ~0x8000000000000000ULL;
    else
        bits = ~bits;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

QByteArray encodeDateKey(const QDate& date) {
    return encodeNumberKey(date.isValid() ? double(date.toJulianDay()) : 0.0);
}

namespace {

// The functions a key may call: the pure built-ins but Date(), whose value
// changes with the day (and with the workstation's clock).
const expr::Registry& keyFunctions() {
    static const expr::Registry functions = [] {
        expr::Registry r = expr::Registry::pure();
        r.remove(QStringLiteral("Date"));
        return r;
    }();
    return functions;
}

}  // namespace

bool KeyExpression::compile(const QString& text, const RecordView& blank, QString* error) {
    text_ = text.trimmed();
    singleField_ = -1;
    expression_ = expr::Expression::parse(text_);
    if (!expression_.isValid()) {
        if (error) *error = QStringLiteral("key expression \"%1\": %2").arg(text_, expression_.error());
        return false;
    }
    // A key is data of the index file: it may call the pure built-ins only,
    // never what else the program has registered (its commands among them),
    // and read the fields of its own table only: no variable (a workstation's
    // settings) and no other table, which would give each workstation keys
    // of its own and put their values into a shared file.
    const QString outside = expression_.unresolvedCall(keyFunctions());
    if (!outside.isEmpty()) {
        if (error)
            *error =
                expr::Registry::pure().has(outside)
                    ? QStringLiteral("key expression \"%1\" calls %2, whose value changes from day to day")
                          .arg(text_, outside)
                    : QStringLiteral("key expression \"%1\" calls %2, which is not a built-in function")
                          .arg(text_, outside);
        return false;
    }
    const QString foreign = expression_.foreignName(&blank);
    if (!foreign.isEmpty()) {
        if (error)
            *error = QStringLiteral("key expression \"%1\" reads %2, which is not a field of its table")
                         .arg(text_, foreign);
        return false;
    }
    const int field = blank.fieldIndex(text_);
    if (field >= 0 && blank.header()->fields[field].type != 'M') singleField_ = field;
    maxText_ = std::max<qsizetype>(expr::kMaxFileTextLength, blank.header()->recordLength);

    // The blank record's key fixes type and length; a key that cannot be made
    // for it (a text beyond the cap among them) refuses the expression.
    const expr::Result r = expression_.evaluate(expr::fileContext(&blank, maxText_));
    if (!r.ok()) {
        if (error) *error = QStringLiteral("key expression \"%1\": %2").arg(text_, r.error);
        return false;
    }
    switch (r.value.type()) {
        case vars::Type::Text:
            type_ = KeyType::Character;
            length_ = int(text::toCp1251(r.value.toText()).size());
            break;
        case vars::Type::Number:
            type_ = KeyType::Numeric;
            length_ = 8;
            break;
        case vars::Type::Date:
            type_ = KeyType::Date;
            length_ = 8;
            break;
        case vars::Type::Logical:
            type_ = KeyType::Logical;
            length_ = 1;
            break;
        default:
            if (error)
                *error =
                    QStringLiteral(
                        "key expression \"%1\" gives a value of type %2, not text, number, date or logical")
                        .arg(text_, r.value.typeLetter());
            return false;
    }
    if (length_ < 1 || length_ > kMaxKeyLength) {
        if (error)
            *error = QStringLiteral("key expression \"%1\": key length %2 is outside 1..%3")
                         .arg(text_, QString::number(length_), QString::number(kMaxKeyLength));
        return false;
    }
    // (Checked last, so that a long key asking for what no key may is
    // refused for that.)
    if (const qsizetype bytes = text::toCp1251(text_).size(); bytes > kMaxKeyExpressionLength) {
        if (error)
            *error =
                QStringLiteral("key expression \"%1...\" is %2 bytes long; an index file holds up to %3")
                    .arg(text_.left(60), QString::number(bytes), QString::number(kMaxKeyExpressionLength));
        return false;
    }
    return true;
}

QByteArray KeyExpression::fromValue(const vars::Value& v, bool* ok) const {
    *ok = true;
    switch (type_) {
        case KeyType::Character: {
            if (!v.isText()) break;
            QByteArray b = text::toCp1251(v.toText());
            if (b.size() > length_) b.truncate(length_);
            if (b.size() < length_) b.append(QByteArray(length_ - b.size(), ' '));
            return b;
        }
        case KeyType::Numeric:
            if (!v.isNumber()) break;
            return encodeNumberKey(v.toNumber());
        case KeyType::Date:
            if (!v.isDate()) break;
            return encodeDateKey(v.toDate());
        case KeyType::Logical:
            if (!v.isLogical()) break;
            return QByteArray(1, v.toLogical() ? 'T' : 'F');
    }
    *ok = false;
    return type_ == KeyType::Character || type_ == KeyType::Logical ? QByteArray(length_, ' ')
                                                                    : encodeNumberKey(0);
}

QByteArray KeyExpression::evaluate(const RecordView& record, QString* error) const {
    if (singleField_ >= 0) {
        const FieldDef& f = record.header()->fields[singleField_];
        const char* raw = record.rawField(singleField_);
        switch (f.type) {
            case 'C':
                if (f.length == length_) return QByteArray(raw, f.length);
                break;
            case 'N': {
                const vars::Value v = FieldCodec::decode(f, raw);
                return encodeNumberKey(v.toNumber());
            }
            case 'D':
                return encodeDateKey(FieldCodec::decode(f, raw).toDate());
            default:
                break;
        }
    }
    const expr::Result r = expression_.evaluate(expr::fileContext(&record, maxText_));
    bool ok = r.ok();
    QByteArray key;
    if (ok) key = fromValue(r.value, &ok);
    if (!ok) {
        if (error)
            *error = r.ok() ? QStringLiteral("key expression \"%1\" changed its type").arg(text_)
                            : QStringLiteral("key expression \"%1\": %2").arg(text_, r.error);
        bool dummy;
        return fromValue(vars::Value(), &dummy);
    }
    return key;
}

std::optional<QByteArray> KeyExpression::searchKey(const vars::Value& v, QString* error) const {
    if (type_ == KeyType::Character && v.isText()) {
        QByteArray b = text::toCp1251(v.toText());
        // Blanks beyond the key length change nothing; other bytes stay, and
        // then no key can match.
        while (b.size() > length_ && b.endsWith(' ')) b.chop(1);
        return b;
    }
    bool ok;
    QByteArray key = fromValue(v, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("a value of type %1 cannot be sought in the key \"%2\"")
                         .arg(v.typeLetter())
                         .arg(text_);
        return std::nullopt;
    }
    return key;
}

}  // namespace dbf
