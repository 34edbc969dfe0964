/*
 * Converts between a record's field bytes and Values: character fields through code page 1251,
 * numbers as ASCII digits, dates as eight digits yyyymmdd, logicals as one letter, and memo fields
 * as block numbers held either as four little-endian bytes or as digits. Text conversion rests on
 * a 256-entry table built once on first use. When that table maps bytes 0xC0..0xFF onto the one
 * run U+0410..U+044F, SSE2 code converts blocks of ASCII and those letters arithmetically and
 * sends any other block through the table. Decoding is forgiving: unreadable numbers read as 0 and
 * unreadable dates as the null date. encode() refuses wrong types and values that do not fit, and
 * leaves the bytes untouched when it does.
 */
#include "platform/table/FieldCodec.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
    // After leading and trailing blanks and NULs are dropped, an empty field reads as 0 and counts
    // as a success.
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
    // Either '.' or ',' starts the decimals, so "-12,50" gives -12.5; each fraction digit adds
    // digit times a scale that shrinks tenfold.
    if (i < end && (p[i] == '.' || p[i] == ',')) {
        ++i;
        double scale = 0.1;
        for (; i < end && p[i] >= '0' && p[i] <= '9'; ++i) {
            v += (p[i] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    // Anything left after the digits, such as a second sign, a letter or an exponent, fails, and
    // so does a field with no digit at all, such as a lone "-" or ".".
    if (i != end || !digits) return false;
    *out = neg ? -v : v;
    return true;
}

// Always returns false, so that callers can return its result directly; the message is written
// only when an error pointer is given.
bool typeError(const FieldDef& f, const Value& v, QString* error) {
    if (error)
        *error = QStringLiteral("field %1 (type %2) cannot take a value of type %3")
                     .arg(f.name, QChar::fromLatin1(f.type), v.typeLetter());
    return false;
}

// The code page as a table, and whether its letters А..я (0xC0..0xFF) are
// the one run U+0410..U+044F, which lets blocks of text convert without the
// table.
struct Cp1251 {
    std::array<char16_t, 256> toUnicode{};
    bool lettersInARun = true;
    Cp1251() {
        for (int b = 0; b < 256; ++b)
            toUnicode[b] = text::fromCp1251(static_cast<unsigned char>(b)).unicode();
        // All 64 letters must map both ways, byte 0xC0+k to U+0410+k and back; otherwise
        // lettersInARun stays false and every byte goes through the table.
        for (int k = 0; k < 64; ++k) {
            lettersInARun = lettersInARun && toUnicode[0xC0 + k] == 0x0410 + k &&
                            text::toCp1251(QChar(char16_t(0x0410 + k))) == 0xC0 + k;
        }
    }
};

// Read for every field: the check that the table is made is kept inline.
[[gnu::always_inline]] inline const Cp1251& cp1251() {
    // A function-local static: it is built on the first call, and the language makes that
    // initialisation thread-safe.
    static const Cp1251 table;
    return table;
}

// Added to a letter byte to give its character: 0x0410 - 0xC0 = 0x0350, so byte 0xC0 becomes
// U+0410.
constexpr char16_t kLetterShift = 0x0410 - 0xC0;

#if defined(__SSE2__)
// Converts the bytes of `v` (eight or sixteen of them) when they are all ASCII
// or letters А..я; false when one of them needs the table.
template <bool Sixteen>
inline bool decodeBlock(__m128i v, char16_t* dst) {
    const __m128i top2 = _mm_set1_epi8(char(0xC0));
    // Masking each byte's top two bits sorts it: 00 or 01 is ASCII, 11 is a letter 0xC0..0xFF, and
    // 10 (0x80..0xBF) needs the table, so one such byte fails the block. An eight-byte block
    // counts only the low eight lanes.
    const __m128i bits = _mm_and_si128(v, top2);
    const int odd = _mm_movemask_epi8(_mm_cmpeq_epi8(bits, _mm_set1_epi8(char(0x80))));
    if (Sixteen ? odd != 0 : (odd & 0xFF) != 0) return false;
    const __m128i zero = _mm_setzero_si128();
    const __m128i shift = _mm_set1_epi16(short(kLetterShift));
    // Each byte is widened to 16 bits, and letters get the shift added: byte 0xE0 becomes 0x00E0 +
    // 0x0350 = U+0430.
    const __m128i letter = _mm_cmpeq_epi8(bits, top2);
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(dst),
        _mm_add_epi16(_mm_unpacklo_epi8(v, zero), _mm_and_si128(_mm_unpacklo_epi8(letter, letter), shift)));
    // The upper eight bytes are widened and stored only for a sixteen-byte block.
    if (Sixteen)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8),
                         _mm_add_epi16(_mm_unpackhi_epi8(v, zero),
                                       _mm_and_si128(_mm_unpackhi_epi8(letter, letter), shift)));
    return true;
}
#endif

void decodeBytes(const unsigned char* src, qsizetype length, char16_t* dst) {
    const Cp1251& cp = cp1251();
    auto table = [&](qsizetype from, qsizetype n) {
        for (qsizetype k = from; k < from + n; ++k) dst[k] = cp.toUnicode[src[k]];
    };
#if defined(__SSE2__)
    // Blocks of sixteen bytes (eight for a short text), the last one ending
    // at the end of the text and overlapping the one before it; a block with
    // a byte other than ASCII or a letter goes through the table.
    if (cp.lettersInARun && length >= 16) {
        for (qsizetype i = 0;; i += 16) {
            // The last block is pulled back so that it ends at the text's end. For 20 bytes the
            // blocks start at 0 and 4, and bytes 4..15 are converted twice with the same result.
            if (i + 16 > length) i = length - 16;
            if (!decodeBlock<true>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), dst + i))
                table(i, 16);
            if (i + 16 == length) return;
        }
    }
    // Texts of 8 to 15 bytes take two eight-byte blocks, at 0 and at length - 8, which overlap or
    // meet; for exactly 8 bytes both are the same block.
    if (cp.lettersInARun && length >= 8) {
        for (qsizetype i : {qsizetype(0), length - 8})
            if (!decodeBlock<false>(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i)), dst + i))
                table(i, 8);
        return;
    }
#endif
    // Texts under eight bytes go byte by byte through the table. So does every text when the
    // letters are not one run, or when SSE2 is absent.
    table(0, length);
}

// ASCII maps to itself, and letters А..я subtract the shift (U+0430 - 0x0350 = 0xE0); any other
// character goes to text::toCp1251.
inline char encodeChar(char16_t u, bool lettersInARun) {
    if (u < 0x80) return char(u);
    if (lettersInARun && u >= 0x0410 && u < 0x0450) return char(u - kLetterShift);
    return char(text::toCp1251(QChar(u)));
}

// Whether QDate has the day y-m-d: no year 0, a month of the year, a day of
// the month (leap years by the Gregorian rule, also before 1582).
bool isCalendarDay(int y, int m, int d) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    if (d <= kDays[m - 1]) return true;
    // February 29 is taken only in Gregorian leap years: 2000 qualifies, 1900 does not.
    return m == 2 && d == 29 && (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0));
}

// The Julian day of a calendar day (proleptic Gregorian, as QDate counts),
// without QDate's calendar code.
qint64 julianDay(int y, int m, int d) {
    // Months are renumbered so that March is 0 and January and February count in the year before,
    // which puts leap day at the year's end. For y = 2000, m = 1, d = 1: a = 1, yy = 6799, mm =
    // 10, and the result is 2451545.
    const int a = (14 - m) / 12;
    const qint64 yy = qint64(y) + 4800 - a;
    const int mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// A memo block number written as digits between blanks (or NULs), the usual
// form; false for anything else, which parseNumber() then reads.
bool plainBlockNumber(const char* p, int len, quint32* out) {
    int i = 0;
    while (i < len && (p[i] == ' ' || p[i] == '\0')) ++i;
    const int first = i;
    quint32 v = 0;
    for (; i < len && p[i] >= '0' && p[i] <= '9'; ++i) v = v * 10 + quint32(p[i] - '0');
    // Ten or more digits could overflow quint32, so they fail here, and memoBlock() parses them as
    // a double with a range check.
    if (i - first > 9) return false;  // larger numbers take the general way
    while (i < len && (p[i] == ' ' || p[i] == '\0')) ++i;
    *out = v;
    // Any character left after the digits and trailing blanks fails, such as a sign or a decimal
    // point; an all-blank field gives block 0.
    return i == len;
}

}  // namespace

QString decodeText(const char* bytes, qsizetype length) {
    // One UTF-16 unit per byte, so the string is sized to the byte count and filled without being
    // initialised first.
    QString out(length, Qt::Uninitialized);
    decodeBytes(reinterpret_cast<const unsigned char*>(bytes), length,
                reinterpret_cast<char16_t*>(out.data()));
    return out;
}

void decodeTextInto(QString& out, const char* bytes, qsizetype length) {
    // A string nobody else holds is written over; a larger buffer is kept
    // only while it is not far too large.
    if (out.isDetached() && out.capacity() >= length && out.capacity() <= 4 * length + 256) {
        if (out.size() != length) out.resize(length);
        decodeBytes(reinterpret_cast<const unsigned char*>(bytes), length,
                    reinterpret_cast<char16_t*>(out.data()));
        return;
    }
    out = decodeText(bytes, length);
}

void encodeText(const QChar* text, qsizetype length, char* out) {
    const bool run = cp1251().lettersInARun;
    const auto* src = reinterpret_cast<const char16_t*>(text);
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time while they are ASCII or letters А..я.
    if (run) {
        // A lane is ASCII when it has no bits above 0x7F, and a letter when it minus 0x0410 has no
        // bits at or above 0x40, that is U+0410..U+044F; values below U+0410 wrap around and fail
        // that test.
        const __m128i asciiBits = _mm_set1_epi16(short(0xFF80));
        const __m128i letterBits = _mm_set1_epi16(short(0xFFC0));
        const __m128i firstLetter = _mm_set1_epi16(short(0x0410));
        const __m128i shift = _mm_set1_epi16(short(kLetterShift));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= length; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, asciiBits), zero);
            const __m128i letter =
                _mm_cmpeq_epi16(_mm_and_si128(_mm_sub_epi16(v, firstLetter), letterBits), zero);
            // One lane that is neither ASCII nor a letter sends the whole block of eight through
            // encodeChar.
            if (_mm_movemask_epi8(_mm_or_si128(ascii, letter)) != 0xFFFF) {
                for (int k = 0; k < 8; ++k) out[i + k] = encodeChar(src[i + k], run);
                continue;
            }
            // With the shift taken off the letters every lane fits in a byte, so the unsigned
            // saturating pack narrows the eight lanes to eight bytes unchanged.
            const __m128i bytes = _mm_sub_epi16(v, _mm_and_si128(letter, shift));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(bytes, bytes));
        }
    }
#endif
    // Converts the remaining 0 to 7 characters, or every character when the fast path is not
    // taken.
    for (; i < length; ++i) out[i] = encodeChar(src[i], run);
}

QByteArray encodeText(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    encodeText(text.constData(), text.size(), out.data());
    return out;
}

bool decodeDate(const char* bytes, int* year, int* month, int* day) {
    *year = *month = *day = 0;
    int v[8];
    // Any non-digit, a blank included, makes the date empty; a byte below '0' gives a negative
    // value and fails too.
    for (int i = 0; i < 8; ++i) {
        v[i] = bytes[i] - '0';
        if (v[i] < 0 || v[i] > 9) return false;  // blank or unreadable: the empty date
    }
    const int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    const int m = v[4] * 10 + v[5];
    const int d = v[6] * 10 + v[7];
    // Eight digits that name no day, such as "20230230", also read as the null date.
    if (!isCalendarDay(y, m, d)) return false;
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
            // A number that fails to parse reads as 0, still carrying the field's decimals.
            if (!parseNumber(p, f.length, &v)) v = 0;
            return Value(v, f.decimals);
        }
        case 'D': {
            int y = 0, m = 0, d = 0;
            // The date is built from its Julian day, which avoids QDate's calendar code.
            return Value(decodeDate(p, &y, &m, &d) ? QDate::fromJulianDay(julianDay(y, m, d)) : QDate());
        }
        case 'L':
            // Only T, t, Y and y read as true; F, N, a blank or anything else reads as false.
            return Value(p[0] == 'T' || p[0] == 't' || p[0] == 'Y' || p[0] == 'y');
        default:
            // Any other type, memo fields included, reads as empty text here; memoBlock() gives a
            // memo field's block number.
            return Value(QString());
    }
}

std::optional<quint32> memoBlock(const FieldDef& f, const char* p) {
    // A four-byte memo field holds its block as a little-endian binary number; a wider one holds
    // digits.
    if (f.length == 4) return bytes::le32(p);
    quint32 plain = 0;
    if (plainBlockNumber(p, f.length, &plain)) return plain;
    double v = 0;
    // A fractional, negative or over-32-bit number, such as "12.5" or "-3", is damage and gives
    // nullopt.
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
    // The digits are right-aligned in blanks: block 37 in a width of 10 gives eight blanks, then
    // "37".
    if (digits.size() <= f.length)
        std::memcpy(out + f.length - digits.size(), digits.constData(), digits.size());
}

bool encode(const FieldDef& f, const Value& v, char* out, QString* error) {
    switch (f.type) {
        case 'C': {
            if (!v.isText() && !v.isNil()) return typeError(f, v, error);
            const QString t = v.toText();
            // One byte per character: the text cut to the width, blanks after it.
            const int n = int(qMin<qsizetype>(t.size(), f.length));
            encodeText(t.constData(), n, out);
            std::memset(out + n, ' ', f.length - n);
            return true;
        }
        case 'N': {
            double d = 0;
            if (v.isNumber()) {
                d = v.toNumber();
            } else if (v.isText()) {
                // Text is read as a number with text::val, so the text "12.5" stores 12.5.
                d = text::val(v.toText());
            } else if (!v.isNil()) {
                return typeError(f, v, error);
            }
            // NIL is handled after the type checks, so values of wrong types still fail; NIL
            // writes a field of blanks.
            if (v.isNil()) {
                std::memset(out, ' ', f.length);
                return true;
            }
            // d == d is false only for NaN; magnitudes beyond 1e300, the infinities included, are
            // refused as well.
            if (!(d == d) || d > 1e300 || d < -1e300) {
                if (error) *error = QStringLiteral("field %1: the number is not finite").arg(f.name);
                return false;
            }
            const QByteArray s = text::str(d, f.length, f.decimals).toLatin1();
            // An asterisk in the formatted text, or a length other than the field's width, means
            // the number does not fit.
            if (s.contains('*') || s.size() != f.length) {
                if (error)
                    *error = QStringLiteral("field %1: %2 does not fit in %3 digits with %4 decimals")
                                 .arg(f.name, text::numberText(d), QString::number(f.length),
                                      QString::number(f.decimals));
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
                // Eight characters without a dot are read by text::stod in the form yyyymmdd;
                // anything else goes to text::ctod.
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
            if (d.isValid() && d.year() >= 1 && d.year() <= 9999) {
                int y = 0, m = 0, day = 0;
                d.getDate(&y, &m, &day);
                // The year is written as four digits and the month and day as two each, so y =
                // 987, m = 3, d = 5 becomes "09870305".
                const int digits[8] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10,
                                       m / 10,   m % 10,       day / 10,    day % 10};
                for (int i = 0; i < 8; ++i) out[i] = char('0' + digits[i]);
                return true;
            }
            if (d.isValid()) {
                // Eight digits hold the years 1 to 9999 only.
                if (error)
                    *error = QStringLiteral("field %1: the year %2 cannot be stored (1 to 9999)")
                                 .arg(f.name, QString::number(d.year()));
                return false;
            }
            // A null date, from NIL or from an empty date value, writes eight blanks, which
            // decode() reads back as the null date.
            std::memset(out, ' ', 8);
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
            // Width blanks, the same as decode() returns for a blank character field.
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
