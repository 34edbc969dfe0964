#pragma once
// The registry of named functions that expressions may call. Subsystems register
// their public entries (menu commands, validators, template functions) by name
// through an explicit registration function each (no static initialisers, which
// static libraries may drop). Names ignore letter case.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

#include "platform/vars/Value.h"

namespace expr {

using vars::Value;

struct Result {
    Value value;
    QString error;  // empty = success
    bool ok() const { return error.isEmpty(); }
    static Result success(const Value& v = Value()) { return Result{v, QString()}; }
    static Result failure(const QString& message) { return Result{Value(), message}; }
};

class Registry {
  public:
    // A function gets its arguments by reference: a direct caller of call() sees
    // what the function changed in them (the by-reference parameters of
    // validators); inside an expression the arguments are temporaries.
    using Function = std::function<Result(QList<Value>& args)>;

    // The process-wide registry; it holds the built-in functions from the start
    // and the commands, validators and other entries the subsystems register.
    static Registry& global();
    // The pure built-in functions alone (text, number, date and conversion
    // helpers): none of them writes, opens a window, changes a variable or runs
    // a command. Whatever is read from a file and evaluated (index keys, record
    // filters, pictures) resolves here; nothing can be added to it.
    static const Registry& pure();

    // Registers (or replaces) a function. minArgs/maxArgs (-1 = any) are checked
    // before the call.
    void add(const QString& name, Function function, int minArgs = 0, int maxArgs = -1);
    void remove(const QString& name);
    bool has(const QString& name) const;
    QStringList names() const;

    // Calls a function by name; an unknown name or a wrong argument count is a
    // failure Result, never an exception.
    Result call(const QString& name, QList<Value>& args) const;
    Result call(const QString& name, const QList<Value>& args = {}) const;

  private:
    struct Entry {
        QString name;
        Function function;
        int minArgs = 0;
        int maxArgs = -1;
    };
    QHash<QString, Entry> entries_;  // key: upper-case name
};

// Adds the built-in functions (text, number and date helpers) to a registry.
// Every one of them is pure: it reads its arguments (and the clock) only.
void registerBuiltins(Registry& registry);

}  // namespace expr
