#pragma once
// The one small expression engine of the system. It evaluates the texts that
// tables and templates hold: menu commands ("NomEdit(\"BANK\")"), validator
// names ("ValidIBAN"), index keys ("DOC_DATE", "PAY_IBAN+PAY_TEXT",
// "10*CLAS+NUMBER"), record filters, picture expressions ("Replicate(\"X\",30)")
// and literals.
//
// Grammar: literals (strings in '...' or "...", numbers, .T./.F., NIL, {} arrays
// not included), field and variable names, ALIAS->FIELD, calls NAME(args),
// unary + - .NOT. !, * / %, + - (text concatenation too; "-" on texts moves the
// left text's trailing blanks to the end), comparisons = == != <> # < <= > >= $,
// .AND. .OR., parentheses. Names and keywords ignore letter case.
//
// Functions come only from a Registry of named C++ functions. An unknown name is
// an error value, never executed; nothing evaluates arbitrary code. A text read
// from a file resolves among the pure built-ins only (the default Context). Errors
// (syntax, unknown name, wrong argument type, division by zero) come back as a
// Result with a message; nothing throws.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/expr/Registry.h"
#include "platform/vars/Store.h"
#include "platform/vars/Value.h"

namespace expr {

using vars::Value;

// Field access supplied by the table engine (a work area, a record snapshot) or
// by tests (a fake record).
class FieldSource {
  public:
    virtual ~FieldSource() = default;
    // Position of a field by name (case-insensitive), or -1.
    virtual int fieldIndex(const QString& name) const = 0;
    // The value of the field at that position in the current record.
    virtual Value fieldValue(int index) const = 0;
    // For ALIAS->FIELD: the field source of another alias, or nullptr.
    virtual const FieldSource* aliasSource(const QString& alias) const {
        (void)alias;
        return nullptr;
    }
    // Lets an expression remember where its names are: two calls that return the
    // same non-zero stamp promise the same fieldIndex() answers. A source that can
    // change its fields (a work area reopened on another table) takes a new stamp
    // from a process-wide counter each time; 0 (the default) asks fieldIndex() on
    // every evaluation. Stamps above 2^40 are treated as 0.
    virtual quint64 layoutStamp() const { return 0; }
};

// The longest text an expression may make (Replicate, Space, concatenation);
// longer results are errors, so a hostile text cannot exhaust memory.
inline constexpr qsizetype kMaxTextLength = 1 << 20;
// The longest text that an expression read from a file (an index key, a
// field's picture) may make: a text that such an expression builds only to
// cut it again costs every record it is evaluated for. A key may make one as
// long as a record of its table, when that is longer.
inline constexpr qsizetype kMaxFileTextLength = 4096;

// What an evaluation sees. Functions come from the pure built-ins unless the
// caller gives another registry: only the program's own command texts (the
// menu's commands) are evaluated with the registry that holds the commands.
struct Context {
    const FieldSource* fields = nullptr;                    // fields come first
    const Registry* registry = &Registry::pure();           // functions
    const vars::Store* variables = &vars::Store::global();  // then variables
    qsizetype maxText = kMaxTextLength;                     // longest text it may make
};

// The context of a command text: every registered function, commands included.
Context commandContext();
// The context of a text read from a file: the fields given (none for a
// picture), the pure built-ins, no variables, and texts up to `maxText`.
Context fileContext(const FieldSource* fields, qsizetype maxText = kMaxFileTextLength);

struct Node;

class Expression {
  public:
    Expression() = default;
    // Parses a text. Check isValid(); error() tells what is wrong and where.
    static Expression parse(const QString& text);

    bool isValid() const { return root_ != nullptr; }
    const QString& error() const { return error_; }
    const QString& text() const { return text_; }

    Result evaluate(const Context& context = Context()) const;

    // The names (fields or variables) the expression reads, upper case, once each.
    QStringList names() const;
    // When the whole expression is one call NAME(...), its name; else "".
    QString callName() const;
    // The first function the expression calls that `registry` does not hold,
    // as the text spells it; "" when every call resolves there. Tells before
    // any evaluation (and whatever short-circuit would skip) what the text
    // asks for that its use does not allow.
    QString unresolvedCall(const Registry& registry) const;
    // Likewise the first name it reads that is not a field of `fields`: a
    // variable, any ALIAS->FIELD ("OTHER->PIN"), and with no fields every
    // name; "" when it reads fields of `fields` alone.
    QString foreignName(const FieldSource* fields) const;

  private:
    std::shared_ptr<const Node> root_;
    QString text_;
    QString error_;
};

// parse + evaluate in one step.
Result evaluate(const QString& text, const Context& context = Context());

}  // namespace expr
