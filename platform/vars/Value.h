#pragma once
// One dynamically typed value, as the process-wide variables and the expression
// engine hold them: NIL, text, number (with the decimals it shows), date, logical,
// an array of values, or an object handle. Object handles point at objects owned
// elsewhere (the application object, the data engine, a printer); they are never
// saved to a settings file.

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <typeinfo>

namespace vars {

enum class Type { Nil, Text, Number, Date, Logical, Array, Object };

class Value {
  public:
    Value() = default;  // NIL
    Value(const QString& s) : type_(Type::Text), text_(s) {}
    Value(const char16_t* s) : Value(QString::fromUtf16(s)) {}
    Value(const char* s) : Value(QString::fromUtf8(s)) {}
    Value(double n, int decimals = -1) : type_(Type::Number), number_(n), decimals_(decimals) {}
    Value(int n) : type_(Type::Number), number_(n), decimals_(0) {}
    Value(const QDate& d) : type_(Type::Date), date_(d) {}
    Value(bool b) : type_(Type::Logical), logical_(b) {}
    Value(const QList<Value>& items);

    // An object handle. `kind` names what it holds (for messages and checks).
    template <class T>
    static Value object(T* pointer, const QString& kind = QString()) {
        Value v;
        v.type_ = Type::Object;
        v.object_ = const_cast<void*>(static_cast<const void*>(pointer));
        v.objectType_ = &typeid(T);
        v.text_ = kind;
        return v;
    }

    Type type() const { return type_; }
    bool isNil() const { return type_ == Type::Nil; }
    bool isText() const { return type_ == Type::Text; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isDate() const { return type_ == Type::Date; }
    bool isLogical() const { return type_ == Type::Logical; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    // Typed reads; a value of another type reads as that type's empty value.
    QString toText() const { return type_ == Type::Text ? text_ : QString(); }
    double toNumber() const { return type_ == Type::Number ? number_ : 0.0; }
    // Decimals the number shows; -1 = as many as it needs.
    int decimals() const { return type_ == Type::Number ? decimals_ : 0; }
    QDate toDate() const { return type_ == Type::Date ? date_ : QDate(); }
    bool toLogical() const { return type_ == Type::Logical && logical_; }
    // A number as a whole number within low..high; nothing for any other value
    // (another type, a fraction, NaN, an infinity, a number outside the range).
    // Settings read into integers go through here, never through int(double).
    std::optional<int> toInteger(int low, int high) const;
    // A number within low..high (fractions too); nothing for any other value
    // (another type, NaN, an infinity, a number outside the range). Settings
    // read as lengths go through here.
    std::optional<double> toNumberWithin(double low, double high) const;
    const QList<Value>& items() const;
    QList<Value>& items();  // makes this an (unshared) array when it is not one
    void* objectAddress() const { return type_ == Type::Object ? object_ : nullptr; }
    QString objectKind() const { return type_ == Type::Object ? text_ : QString(); }

    // The held object when it is of type T*, else nullptr.
    template <class T>
    T* objectAs() const {
        if (type_ != Type::Object || !objectType_ || *objectType_ != typeid(T)) return nullptr;
        return static_cast<T*>(object_);
    }

    // xBase Empty(): NIL, blank text, 0, null date, false, empty array.
    bool isEmpty() const;
    // xBase ValType letter: "U", "C", "N", "D", "L", "A", "O".
    QChar typeLetter() const;
    // Text for messages and tests ("NIL", "12.50", "01.01.2024", ".T.").
    QString display() const;
    // How a logical reads as plain text: "T" / "F" or ".T." / ".F.".
    enum class LogicalText { Letter, Dotted };
    // The plain text of a value: a text as it is, a number in its shortest
    // form, a date as "dd.mm.yyyy", a logical as asked; "" for anything else.
    QString plainText(LogicalText logical) const;

    // Same type and value (objects by identity, arrays item by item).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

  private:
    Type type_ = Type::Nil;
    QString text_;
    double number_ = 0.0;
    int decimals_ = -1;
    QDate date_;
    bool logical_ = false;
    std::shared_ptr<QList<Value>> items_;
    void* object_ = nullptr;
    const std::type_info* objectType_ = nullptr;
};

const char* typeName(Type type);

}  // namespace vars
