#pragma once
// Where the engine's locks lie in a table file. All are OFD byte-range locks
// (RawFile) on the .dbf file itself, one byte each, far beyond any data, so
// reading and writing the data is never blocked by them and every opener of the
// file (in this process or another, on this machine or another) sees them.
//
//   0x7FFFFFFF        open lock: a shared open holds it shared, an exclusive
//                     open holds it exclusive, so the two exclude each other
//   0x7FFFFFFE        append lock: held exclusive while a record is appended
//                     and while the header, a memo or an index is updated;
//                     held shared while an index is read (so a reader never
//                     sees a half-written index page)
//   0x7FFFFFFE - n    lock of record n (n >= 1), exclusive

#include <QtGlobal>

namespace dbf::LockLayout {

inline constexpr qint64 kOpenLock = 0x7FFFFFFF;
inline constexpr qint64 kAppendLock = 0x7FFFFFFE;
inline qint64 recordLock(qint64 recno) {
    return kAppendLock - recno;
}
// Largest record number that still has a lock byte of its own.
inline constexpr qint64 kMaxRecords = 0x7FFF0000;

// How long the short internal sections (append, index update, index read)
// wait for another opener to finish, in milliseconds. Record locks and the
// open lock are tried once.
inline constexpr int kSectionWaitMs = 1500;

}  // namespace dbf::LockLayout
