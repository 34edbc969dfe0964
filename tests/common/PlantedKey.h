#pragma once
// An index file whose key expression somebody has changed in place: the
// expression of the tag header that holds `was` (at the start of its
// expression pool) becomes `planted`, as long as the pool (511 bytes) allows.
// The rest of the file, its keys among them, stays as it was.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace plantedkey {

inline constexpr int kPage = 512;

// The tag header whose expression is `was`, or -1: the pool starts 512 bytes
// into a 512-byte-aligned header, after the file's own header and directory.
inline qsizetype tagHeaderOf(const QByteArray& file, const QByteArray& was) {
    for (qsizetype at = 2 * kPage + kPage; at + kPage <= file.size(); at += kPage)
        if (file.mid(at, was.size() + 1) == was + '\0') return at - kPage;
    return -1;
}

inline void putLe16(QByteArray& bytes, qsizetype at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// False when the file or the expression `was` is not found, or `planted`
// does not fit the pool.
inline bool plantKey(const QString& path, const QByteArray& was, const QByteArray& planted) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = f.readAll();
    const qsizetype header = tagHeaderOf(bytes, was);
    if (header < 0 || planted.size() + 1 > kPage) return false;
    const int length = int(planted.size()) + 1;  // with its NUL
    bytes.replace(header + kPage, kPage, (planted + QByteArray(kPage, '\0')).left(kPage));
    putLe16(bytes, header + 504, length);  // the FOR expression: empty, after the key
    putLe16(bytes, header + 506, 1);
    putLe16(bytes, header + 508, 0);
    putLe16(bytes, header + 510, length);
    return f.seek(0) && f.write(bytes) == bytes.size();
}

// The key of the report: a text equal to NAME (`width` characters) made by
// 68 passes over a text of one megabyte, 504 bytes for a field of four
// letters: Left(NAME+Upper(Upper(...Space(1048000)...)),10).
inline QByteArray slowKey(const QByteArray& field, int width, int passes = 68) {
    return "Left(" + field + "+" + QByteArray("Upper(").repeated(passes) + "Space(1048000)" +
           QByteArray(")").repeated(passes) + "," + QByteArray::number(width) + ")";
}

// A logical key that looks for a text of 3001 characters in one of 4096
// blanks, `terms` times over (7 terms: 239 bytes, tens of milliseconds a
// record): it keeps to every limit of a key and is false for every record.
inline QByteArray containsKey(int terms = 7) {
    return QByteArrayList(terms, QByteArray("\"x\"+Space(3000) $ Space(4096)")).join(" .OR. ");
}

}  // namespace plantedkey
