#pragma once
// The process-wide named variables (D_ objects of the run, N_ program settings,
// F_ firm values, and a host program's own variables in hosted mode).
//
// Names are found without regard to letter case. The store is used from the
// user-interface thread only.
//
// Settings files ("config.xpf", "firm.xpf") hold the variables whose names match
// a pattern ("N_*", "F_*") in a typed text format of our own (UTF-8):
//     VUDI-SETTINGS 1
//     <name>\t<type letter>\t<decimals>\t<value>
// one line per variable, each ending in a line feed; names and text values have
// \t \n \r \\ escaped; types C (text), N (number written with as many digits as
// it takes to read back the same double, and the decimals it shows, -1 = as many as
// it needs), D ("yyyymmdd", the year with more digits or a sign outside 1..9999, or
// eight blanks for the empty date), L ("T"/"F"); the decimals field is 0 for all
// but numbers. Arrays, objects and NIL are never saved, nor a variable without a
// name. Files are written atomically (temporary file and rename).
// Loading is all-or-nothing: a damaged or foreign file is reported and changes no
// variable; a good file changes only the variables it holds, and only those that
// are declared (a name that is not a declared variable has no lasting effect).
// A file sets only the names of its own pattern ("N_*" from "config.xpf", "F_*"
// from "firm.xpf"), each only with a value of the type the variable holds (a
// value of another type is skipped, as is a variable holding NIL), so a file
// in a shared folder can neither reach the objects of the run nor change what
// kind of value a setting is. A number that is not finite ("inf", "nan") is
// damage, and is never written.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/vars/Value.h"

namespace vars {

class Store {
  public:
    // The one store of the process.
    static Store& global();

    // Creates the variable or, when it exists, assigns it.
    void declare(const QString& name, const Value& value = Value());
    bool exists(const QString& name) const;
    // The value, or NIL when the variable does not exist.
    Value get(const QString& name) const;
    // Assigns an existing variable; false (and nothing changes) when it does not exist.
    bool set(const QString& name, const Value& value);
    void release(const QString& name);
    // Releases every variable whose name begins with `prefix` (case-insensitive);
    // returns how many went.
    int releasePrefix(const QString& prefix);
    void clear();

    // Names (as declared) matching a wildcard pattern ("N_*", "*"), case-insensitive,
    // in declaration order.
    QStringList names(const QString& pattern = QStringLiteral("*")) const;

    // Saves the savable variables that match `pattern` to `path`.
    bool save(const QString& path, const QString& pattern, QString* error = nullptr) const;
    // Restores a settings file additively (see above): the variables matching
    // `pattern`. `loaded` gets the names set. A damaged file gives false and a
    // message naming the file and the line.
    bool restore(const QString& path, const QString& pattern, QString* error = nullptr,
                 QStringList* loaded = nullptr);

    // The settings text save() writes, and restore() of such a text held in memory
    // (messages then name only the line).
    QByteArray saveToBytes(const QString& pattern) const;
    bool restoreFromBytes(const QByteArray& bytes, const QString& pattern, QString* error = nullptr,
                          QStringList* loaded = nullptr);

  private:
    struct Entry {
        QString name;
        Value value;
    };
    QList<Entry> entries_;            // declaration order
    QMap<QString, qsizetype> index_;  // upper-case name -> position
    void reindex();
};

}  // namespace vars
