/*
 * Implements the parts of Value that go beyond its inline accessors. Array items live behind a
 * shared_ptr, so copies of a Value share one list until the writable items() detaches it. The
 * const items() never allocates and hands back an empty list for non-arrays. The number readers
 * check type and range before converting, and the rest maps each Type to xBase Empty, a ValType
 * letter, display text and equality.
 */
#include "platform/vars/Value.h"

#include <cmath>

#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"

namespace vars {

// Even an empty list gets its own allocation, so an array built here always has items_.
Value::Value(const QList<Value>& items) : type_(Type::Array), items_(std::make_shared<QList<Value>>(items)) {}

const QList<Value>& Value::items() const {
    // A static empty list lets the const reader return a reference for NIL, text and every other
    // non-array, and for an array with no storage.
    static const QList<Value> none;
    return type_ == Type::Array && items_ ? *items_ : none;
}

QList<Value>& Value::items() {
    // Calling the writable items() on a non-array replaces the whole value with an empty array,
    // and the old text, number or object handle is lost.
    if (type_ != Type::Array) {
        *this = Value(QList<Value>{});
    } else if (!items_) {
        items_ = std::make_shared<QList<Value>>();
    } else if (items_.use_count() > 1) {
        items_ = std::make_shared<QList<Value>>(*items_);
    }
    return *items_;
}

// Example: 3.0 within 1..10 gives 3; 2.5 fails the trunc test; 11 fails the range. The int cast
// runs only after both checks pass, so the number lies within the given int bounds.
std::optional<int> Value::toInteger(int low, int high) const {
    // The comparisons are false for NaN, so it falls out with the rest.
    if (type_ != Type::Number || !(number_ >= low && number_ <= high) || std::trunc(number_) != number_)
        return std::nullopt;
    return int(number_);
}

std::optional<double> Value::toNumberWithin(double low, double high) const {
    // As above: NaN fails both comparisons.
    if (type_ != Type::Number || !(number_ >= low && number_ <= high)) return std::nullopt;
    return number_;
}

bool Value::isEmpty() const {
    switch (type_) {
        case Type::Nil:
            return true;
        case Type::Text:
            return text::isBlank(text_);
        case Type::Number:
            return number_ == 0.0;
        case Type::Date:
            return !date_.isValid();
        case Type::Logical:
            return !logical_;
        case Type::Array:
            // Goes through the const items(), so an array with no storage counts as empty.
            return items().isEmpty();
        case Type::Object:
            return object_ == nullptr;
    }
    return true;
}

QChar Value::typeLetter() const {
    switch (type_) {
        case Type::Nil:
            return u'U';
        case Type::Text:
            return u'C';
        case Type::Number:
            return u'N';
        case Type::Date:
            return u'D';
        case Type::Logical:
            return u'L';
        case Type::Array:
            return u'A';
        case Type::Object:
            return u'O';
    }
    return u'U';
}

QString Value::display() const {
    switch (type_) {
        case Type::Nil:
            return QStringLiteral("NIL");
        case Type::Array:
            return QStringLiteral("{...}");
        case Type::Object:
            // An object's text_ holds its kind, shown in place of "(object)" when one was given.
            return text_.isEmpty() ? QStringLiteral("(object)") : text_;
        default:
            return plainText(LogicalText::Dotted);
    }
}

QString Value::plainText(LogicalText logical) const {
    switch (type_) {
        case Type::Text:
            return text_;
        case Type::Number:
            // The number with the decimals it shows, e.g. 12.5 with 2 decimals reads "12.50", and
            // -1 gives the shortest form.
            return text::numberText(number_, decimals_);
        case Type::Date:
            return text::dtoc(date_);
        case Type::Logical:
            if (logical == LogicalText::Letter) return logical_ ? QStringLiteral("T") : QStringLiteral("F");
            return logical_ ? QStringLiteral(".T.") : QStringLiteral(".F.");
        default:
            return {};
    }
}

bool Value::operator==(const Value& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Nil:
            return true;
        case Type::Text:
            return text_ == o.text_;
        case Type::Number:
            // A plain double comparison: decimals are not compared, 0.0 equals -0.0, and a NaN
            // equals nothing, not even a copy of itself.
            return number_ == o.number_;
        case Type::Date:
            return date_ == o.date_;
        case Type::Logical:
            return logical_ == o.logical_;
        case Type::Array:
            // Item by item through QList's ==, which reaches nested arrays through this same
            // operator.
            return items() == o.items();
        case Type::Object:
            // Objects match by address only; the kind text is not compared.
            return object_ == o.object_;
    }
    return false;
}

const char* typeName(Type t) {
    switch (t) {
        case Type::Nil:
            return "NIL";
        case Type::Text:
            return "character";
        case Type::Number:
            return "numeric";
        case Type::Date:
            return "date";
        case Type::Logical:
            return "logical";
        case Type::Array:
            return "array";
        case Type::Object:
            return "object";
    }
    // Reached only for a value outside the enum's listed members.
    return "?";
}

}  // namespace vars
