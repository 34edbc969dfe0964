#pragma once
// Index keys: how a key expression turns a record into the fixed-length bytes
// that an index stores and compares with memcmp.
//
// - Character keys are the 1251 bytes of the text, padded with blanks or cut to
//   the key length (the length of the expression's value on a blank record).
// - Numeric and date keys are 8 bytes: the IEEE double in big-endian order with
//   the sign bit flipped for values >= 0 and every bit inverted for negative
//   values, so byte order is numeric order. A date is its Julian day number
//   (2000-01-01 is 2451545); the empty date is 0.
// - Logical keys are one character, "T" or "F".

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

#include "platform/expr/Expression.h"
#include "platform/table/RecordView.h"

namespace dbf {

enum class KeyType { Character, Numeric, Date, Logical };

QByteArray encodeNumberKey(double value);
double decodeNumberKey(const char* bytes);
QByteArray encodeDateKey(const QDate& date);

// Longest key an index page can hold comfortably (the format's limit).
inline constexpr int kMaxKeyLength = 240;
// Longest key expression (in code page 1251 bytes) that an index file is
// written with, and so read with: a key that could not be written again could
// never be rebuilt.
inline constexpr int kMaxKeyExpressionLength = 250;

class KeyExpression {
  public:
    // Parses `text` and fixes the key's type and length from its value on
    // `blank` (a blank record of the table). A key calls the pure built-in
    // functions only (expr::Registry::pure()), but not Date(), and reads the
    // fields of its own table only: a key must give one record the same key
    // on every workstation and every day. A key naming any other function, a
    // variable or another table's field (ALIAS->FIELD) fails here, and nothing
    // it names is run. It may make texts of up to 4 KiB, or the record's
    // length when that is longer (expr::kMaxFileTextLength); its value on
    // `blank` must keep to that. Its text is kMaxKeyExpressionLength bytes
    // long at most.
    bool compile(const QString& text, const RecordView& blank, QString* error);

    const QString& text() const { return text_; }
    KeyType type() const { return type_; }
    int length() const { return length_; }
    bool isCharacter() const { return type_ == KeyType::Character || type_ == KeyType::Logical; }

    // The key of a record. An evaluation error (a text beyond the cap among
    // them) gives the blank key and a message.
    QByteArray evaluate(const RecordView& record, QString* error = nullptr) const;

    // The key to search for a value: a character value gives its bytes unpadded
    // (a prefix; longer than the key only when no key can match it), other
    // types their full key. A value of another type fails.
    std::optional<QByteArray> searchKey(const vars::Value& value, QString* error) const;

  private:
    QByteArray fromValue(const vars::Value& value, bool* ok) const;

    QString text_;
    expr::Expression expression_;
    int singleField_ = -1;                          // the expression is this one field (fast path)
    qsizetype maxText_ = expr::kMaxFileTextLength;  // longest text the evaluation may make
    KeyType type_ = KeyType::Character;
    int length_ = 0;
};

}  // namespace dbf
