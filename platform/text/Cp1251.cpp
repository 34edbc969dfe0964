/*
 * Converts between single bytes of code page 1251 and UTF-16 characters. Bytes below 0x80 stand
 * for the same code unit, and the 128 high bytes go through kHigh, indexed by the byte minus 0x80.
 * Encoding runs the other way: a ReverseTable, built once on first use, answers the Cyrillic block
 * by direct index and a linear scan of kHigh answers the other high characters. Anything unmatched
 * gives kUnmappable with ok false. The string functions work one UTF-16 code unit at a time, so
 * the output is always exactly as long as the input.
 */
#include "platform/text/Cp1251.h"

#include <array>

namespace text {
namespace {

constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The Cyrillic block U+0400..U+045F is dense in the code page; other high
// characters are few and looked up linearly.
struct ReverseTable {
    // A real entry is never zero because every high byte is 0x80 or above, so zero can mark a
    // character with no byte.
    std::array<unsigned char, 0x60> cyrillic{};  // 0 = not mapped
    ReverseTable() {
        for (int i = 0; i < 128; ++i) {
            const char16_t u = kHigh[i];
            // A character found at kHigh index i encodes as byte 0x80 + i; only characters inside
            // the dense block are stored here.
            if (u >= 0x0400 && u < 0x0460) cyrillic[u - 0x0400] = static_cast<unsigned char>(0x80 + i);
        }
    }
};

// A function-local static is built on the first call, and C++ makes that first initialization safe
// across threads.
const ReverseTable& reverse() {
    static const ReverseTable table;
    return table;
}

}  // namespace

QChar fromCp1251(unsigned char byte) {
    if (byte < 0x80) return QChar(char16_t(byte));
    return QChar(kHigh[byte - 0x80]);
}

unsigned char toCp1251(QChar ch, bool* ok) {
    const char16_t u = ch.unicode();
    if (ok) *ok = true;
    if (u < 0x80) return static_cast<unsigned char>(u);
    // A character inside the block gets no linear scan: every block character that kHigh holds was
    // stored by ReverseTable, so a zero entry means it is unmapped.
    if (u >= 0x0400 && u < 0x0460) {
        const unsigned char b = reverse().cyrillic[u - 0x0400];
        if (b) return b;
    } else {
        // This scans all 128 entries and returns the first match.
        for (int i = 0; i < 128; ++i)
            if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
    }
    // ok was set to true at entry, and only this path turns it false.
    if (ok) *ok = false;
    return static_cast<unsigned char>(kUnmappable);
}

// Every code unit below 0x80 counts as present, control characters included.
bool inCp1251(QChar ch) {
    bool ok = false;
    toCp1251(ch, &ok);
    return ok;
}

// The uninitialized buffer is safe here because the loop writes every slot; a length of zero gives
// an empty string.
QString fromCp1251(const char* bytes, qsizetype length) {
    QString out(length, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < length; ++i) dst[i] = fromCp1251(static_cast<unsigned char>(bytes[i]));
    return out;
}

QString fromCp1251(const QByteArray& bytes) { return fromCp1251(bytes.constData(), bytes.size()); }

// Each UTF-16 code unit becomes one byte, so an unmapped unit turns into kUnmappable in its own
// place.
QByteArray toCp1251(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    const QChar* src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) dst[i] = static_cast<char>(toCp1251(src[i]));
    return out;
}

}  // namespace text
