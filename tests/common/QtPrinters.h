/*
 * Gives GoogleTest PrintTo overloads for Qt values, so failed checks show strings quoted, byte
 * arrays as spaced hex, dates in ISO form or "(null date)", and string lists joined by bars.
 */
#pragma once
// Readable GoogleTest output for Qt types.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << "bytes(" << b.toHex(' ').toStdString() << ')'; }
inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("(null date)"));
}
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u"|").toStdString() << ']'; }
