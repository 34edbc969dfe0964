/*
 * Supplies an in-memory expr::FieldSource for expression tests: fields are name/value pairs found
 * by name without regard to case, and aliases map an upper-cased name to another FakeRecord. Tests
 * can set stamp to report a new layout and read lookups to count how often names were searched.
 */
#pragma once
// A record of named fields for expression tests, with optional other aliases.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <ostream>

#include "common/QtPrinters.h"
#include "platform/expr/Expression.h"

namespace vars {
// googletest calls this to print a Value in failure messages: its type letter, a colon, then its
// display text.
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << v.typeLetter().toLatin1() << ':' << v.display().toStdString();
}
}  // namespace vars

class FakeRecord : public expr::FieldSource {
  public:
    FakeRecord() = default;
    FakeRecord(std::initializer_list<QPair<QString, vars::Value>> fields) : fields_(fields) {}

    // A name that matches an existing field in any case replaces only the value, keeping its
    // position and first spelling. Only an unknown name is appended at the end, so indexes already
    // handed out stay valid.
    void set(const QString& name, const vars::Value& value) {
        for (auto& f : fields_)
            if (f.first.compare(name, Qt::CaseInsensitive) == 0) {
                f.second = value;
                return;
            }
        fields_.append({name, value});
    }
    void addAlias(const QString& alias, const FakeRecord* source) {
        aliases_.insert(alias.toUpper(), source);
    }

    // Every call adds to lookups, even through const, so tests can count searches. The first
    // case-insensitive match wins, and -1 means the name is unknown.
    int fieldIndex(const QString& name) const override {
        ++lookups;
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    vars::Value fieldValue(int index) const override { return fields_.at(index).second; }
    // Aliases are upper-cased both when stored and when looked up, so the alias is found in any
    // case; an unknown alias gives nullptr.
    const expr::FieldSource* aliasSource(const QString& alias) const override {
        return aliases_.value(alias.toUpper(), nullptr);
    }
    quint64 layoutStamp() const override { return stamp; }

    quint64 stamp = 0;
    mutable int lookups = 0;

  private:
    QList<QPair<QString, vars::Value>> fields_;
    QHash<QString, const FakeRecord*> aliases_;
};
