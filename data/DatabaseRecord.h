#pragma once
// A snapshot of the current record of the selected work area: every field's
// name (in capitals, in field order) and value. It never changes after it was
// taken and stays usable after its table has been closed.

#include <QList>
#include <QPair>
#include <QString>

#include "platform/table/Engine.h"
#include "platform/vars/Value.h"

class DatabaseRecord {
  public:
    // Init: takes the snapshot (no pairs when no table is selected).
    explicit DatabaseRecord(dbf::Engine& tables = dbf::Engine::global());

    // The value of a field; NIL when there is no such field. Trailing blanks of
    // the name are ignored; the name is otherwise compared exactly (capitals).
    vars::Value GetValue(const QString& cName) const;
    void Destroy() { Pairs.clear(); }

    const QList<QPair<QString, vars::Value>>& pairs() const { return Pairs; }

  private:
    QList<QPair<QString, vars::Value>> Pairs;
};
