/*
 * Reads and writes 16- and 32-bit unsigned integers at a byte pointer, in little- or big-endian
 * order, one byte at a time. Each byte is cast to quint8 before shifting, so a signed char cannot
 * spread its sign bit. Example: for the bytes 0x34 0x12, le16 gives 0x1234 and be16 gives 0x3412.
 */
#pragma once
// Integers in file bytes: little-endian (table headers, index headers and
// leaf entries) and big-endian (memo files, index interior entries).

#include <QtGlobal>

namespace dbf::bytes {

inline quint16 le16(const char* p) {
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}
inline quint32 le32(const char* p) {
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16) |
           (quint32(quint8(p[3])) << 24);
}
inline quint16 be16(const char* p) {
    return quint16((quint8(p[0]) << 8) | quint8(p[1]));
}
inline quint32 be32(const char* p) {
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) |
           quint32(quint8(p[3]));
}

inline void putLe16(char* p, quint16 v) {
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}
inline void putLe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}
inline void putBe16(char* p, quint16 v) {
    p[0] = char(v >> 8);
    p[1] = char(v & 0xFF);
}
inline void putBe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (24 - 8 * i)) & 0xFF);
}

}  // namespace dbf::bytes
