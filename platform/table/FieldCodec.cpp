#include "platform/table/FieldCodec.h"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/table/ByteOrder.h"
#include "platform/text/Cp1251.h"
#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"

namespace dbf::FieldCodec {

namespace {

// Reads an ASCII number such as "  -12.50"; false for anything else.
bool parseNumber(const char* p, int len, double* out) {
    int i = 0;
    while (i < len && (p[i] == ' ' || p[i] == '\0')) ++i;
    int end = len;
    while (end > i && (p[end - 1] == ' ' || p[end - 1] == '\0')) --end;
    if (i == end) {
        *out = 0;
        return true;
    }
    bool neg = false;
    if (p[i] == '-' || p[i] == '+') {
        neg = p[i] == '-';
        ++i;
    }
    double v = 0;
    bool digits = false;
    for (; i < end && p[i] >= '0' && p[i] <= '9'; ++i) {
        v = v * 10 + (p[i] - '0');
        digits = true;
    }
    if (i < end && (p[i] == '.' || p[i] == ',')) {
        ++i;
        double scale = 0.1;
        for (; i < end && p[i] >= '0' && p[i] <= '9'; ++i) {
            v += (p[i] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    if (i != end || !digits) return false;
    *out = neg ? -v : v;
    return true;
}

bool typeError(const FieldDef& f, const Value& v, QString* error) {
    if (error)
        *error = QStringLiteral("field %1 (type %2) cannot take a value of type %3")
                     .arg(f.name)
                     .arg(QChar::fromLatin1(f.type))
                     .arg(v.typeLetter());
    return false;
}

const char16_t* cp1251Table() {
    static const auto table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[b] = text::fromCp1251(static_cast<unsigned char>(b)).unicode();
        return t;
    }();
    return table.data();
}

}  // namespace

QString decodeText(const char* bytes, qsizetype length) {
    const char16_t* table = cp1251Table();
    QString out(length, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    // Runs of ASCII (blank padding, digits, Latin text) widen without the table.
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, src + i, 8);
        if (word & 0x8080808080808080ULL) {
            for (int k = 0; k < 8; ++k) dst[i + k] = table[src[i + k]];
        } else {
            for (int k = 0; k < 8; ++k) dst[i + k] = char16_t(src[i + k]);
        }
    }
    for (; i < length; ++i) dst[i] = table[src[i]];
    return out;
}

bool decodeDate(const char* bytes, int* year, int* month, int* day) {
    *year = *month = *day = 0;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        v[i] = bytes[i] - '0';
        if (v[i] < 0 || v[i] > 9) return false;  // blank or unreadable: the empty date
    }
    const int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    const int m = v[4] * 10 + v[5];
    const int d = v[6] * 10 + v[7];
    if (!QDate::isValid(y, m, d)) return false;
    *year = y;
    *month = m;
    *day = d;
    return true;
}

Value decode(const FieldDef& f, const char* p) {
    switch (f.type) {
        case 'C':
            return Value(decodeText(p, f.length));
        case 'N': {
            double v = 0;
            if (!parseNumber(p, f.length, &v)) v = 0;
            return Value(v, f.decimals);
        }
        case 'D': {
            int y = 0, m = 0, d = 0;
            return Value(decodeDate(p, &y, &m, &d) ? QDate(y, m, d) : QDate());
        }
        case 'L':
            return Value(p[0] == 'T' || p[0] == 't' || p[0] == 'Y' || p[0] == 'y');
        default:
            return Value(QString());
    }
}

std::optional<quint32> memoBlock(const FieldDef& f, const char* p) {
    if (f.length == 4) return bytes::le32(p);
    double v = 0;
    if (!parseNumber(p, f.length, &v) || v < 0 || v > 4294967295.0 || v != std::floor(v)) return std::nullopt;
    return quint32(v);
}

quint32 decodeMemoBlock(const FieldDef& f, const char* p) {
    return memoBlock(f, p).value_or(0);
}

void encodeMemoBlock(const FieldDef& f, quint32 block, char* out) {
    if (f.length == 4) {
        bytes::putLe32(out, block);
        return;
    }
    std::memset(out, ' ', f.length);
    if (block == 0) return;
    const QByteArray digits = QByteArray::number(block);
    if (digits.size() <= f.length)
        std::memcpy(out + f.length - digits.size(), digits.constData(), digits.size());
}

bool encode(const FieldDef& f, const Value& v, char* out, QString* error) {
    switch (f.type) {
        case 'C': {
            if (!v.isText() && !v.isNil()) return typeError(f, v, error);
            const QByteArray b = text::toCp1251(v.toText());
            const int n = int(qMin<qsizetype>(b.size(), f.length));
            std::memcpy(out, b.constData(), n);
            std::memset(out + n, ' ', f.length - n);
            return true;
        }
        case 'N': {
            double d = 0;
            if (v.isNumber()) {
                d = v.toNumber();
            } else if (v.isText()) {
                d = text::val(v.toText());
            } else if (!v.isNil()) {
                return typeError(f, v, error);
            }
            if (v.isNil()) {
                std::memset(out, ' ', f.length);
                return true;
            }
            if (!(d == d) || d > 1e300 || d < -1e300) {
                if (error) *error = QStringLiteral("field %1: the number is not finite").arg(f.name);
                return false;
            }
            const QByteArray s = text::str(d, f.length, f.decimals).toLatin1();
            if (s.contains('*') || s.size() != f.length) {
                if (error)
                    *error = QStringLiteral("field %1: %2 does not fit in %3 digits with %4 decimals")
                                 .arg(f.name)
                                 .arg(text::numberText(d))
                                 .arg(f.length)
                                 .arg(f.decimals);
                return false;
            }
            std::memcpy(out, s.constData(), f.length);
            return true;
        }
        case 'D': {
            QDate d;
            if (v.isDate()) {
                d = v.toDate();
            } else if (v.isText()) {
                bool ok = true;
                const QString t = v.toText().trimmed();
                if (t.size() == 8 && !t.contains(u'.')) {
                    d = text::stod(t, &ok);
                } else {
                    d = text::ctod(t, &ok);
                }
                if (!ok) {
                    if (error) *error = QStringLiteral("field %1: \"%2\" is not a date").arg(f.name, t);
                    return false;
                }
            } else if (!v.isNil()) {
                return typeError(f, v, error);
            }
            const QByteArray s = d.isValid() ? text::dtos(d).toLatin1() : QByteArray(8, ' ');
            if (s.size() != 8) {
                if (error) *error = QStringLiteral("field %1: the date cannot be stored").arg(f.name);
                return false;
            }
            std::memcpy(out, s.constData(), 8);
            return true;
        }
        case 'L':
            if (v.isLogical()) {
                out[0] = v.toLogical() ? 'T' : 'F';
                return true;
            }
            if (v.isNil()) {
                out[0] = ' ';
                return true;
            }
            return typeError(f, v, error);
        default:
            if (error)
                *error =
                    QStringLiteral("field %1: memo values are written through the memo file").arg(f.name);
            return false;
    }
}

Value blankValue(const FieldDef& f) {
    switch (f.type) {
        case 'C':
            return Value(QString(f.length, u' '));
        case 'N':
            return Value(0.0, f.decimals);
        case 'D':
            return Value(QDate());
        case 'L':
            return Value(false);
        default:
            return Value(QString());
    }
}

}  // namespace dbf::FieldCodec
