/*
 * Maps case-folded names to callable functions with argument-count limits and dispatches calls to
 * them. global() and pure() are two separate tables, each filled with the built-ins on first use,
 * so entries added to the global one never reach the pure one.
 */
#include "platform/expr/Registry.h"

#include <exception>

namespace expr {

namespace {

Registry withBuiltins() {
    Registry r;
    registerBuiltins(r);
    return r;
}

}  // namespace

Registry& Registry::global() {
    static Registry registry = withBuiltins();
    return registry;
}

const Registry& Registry::pure() {
    static const Registry registry = withBuiltins();
    return registry;
}

void Registry::add(const QString& name, Function function, int minArgs, int maxArgs) {
    // A later add under any letter case replaces the entry; the name as given is kept for names()
    // and messages.
    entries_.insert(name.toUpper(), Entry{name, std::move(function), minArgs, maxArgs});
}

void Registry::remove(const QString& name) {
    entries_.remove(name.toUpper());
}

bool Registry::has(const QString& name) const {
    return entries_.contains(name.toUpper());
}

QStringList Registry::names() const {
    QStringList out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.append(e.name);
    out.sort(Qt::CaseInsensitive);
    return out;
}

Result Registry::call(const QString& name, QList<Value>& args) const {
    // Expressions pass names already in upper case; others are folded here.
    auto it = entries_.constFind(name);
    // The exact lookup serves names already in upper case; the name is folded only on a miss.
    if (it == entries_.constEnd()) it = entries_.constFind(name.toUpper());
    if (it == entries_.constEnd() || !it->function)
        return Result::failure(QStringLiteral("unknown function %1").arg(name));
    const Entry& e = *it;
    const qsizetype n = args.size();
    // maxArgs below zero means no upper bound. With 1 and 3, four arguments give 'wrong number of
    // arguments (4, expected 1 to 3)'.
    if (n < e.minArgs || (e.maxArgs >= 0 && n > e.maxArgs)) {
        QString expected;
        if (e.maxArgs < 0)
            expected = QStringLiteral("at least %1").arg(e.minArgs);
        else if (e.minArgs == e.maxArgs)
            expected = QString::number(e.minArgs);
        else
            expected = QStringLiteral("%1 to %2").arg(e.minArgs).arg(e.maxArgs);
        return Result::failure(QStringLiteral("%1: wrong number of arguments (%2, expected %3)")
                                   .arg(e.name)
                                   .arg(n)
                                   .arg(expected));
    }
    // A registered function that throws must not take its caller down.
    try {
        return e.function(args);
    } catch (const std::exception& ex) {
        return Result::failure(
            QStringLiteral("%1 failed: %2").arg(e.name, QString::fromLocal8Bit(ex.what())));
    } catch (...) {
        return Result::failure(QStringLiteral("%1 failed").arg(e.name));
    }
}

// Works on a copy, so changes the function makes to its arguments stay hidden from this caller.
Result Registry::call(const QString& name, const QList<Value>& args) const {
    QList<Value> copy = args;
    return call(name, copy);
}

}  // namespace expr
