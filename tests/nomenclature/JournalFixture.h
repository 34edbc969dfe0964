#pragma once
// A firm with stored documents, without windows: a program folder (the current
// folder) with the shipped registries and the seven templates in "red", a firm
// folder with every firm table, and the data store in `D_DbEngine` (its
// messages recorded by a test double).

#include <QDate>

#include "StoredDocuments.h"
#include "data/DataCommands.h"
#include "data/DataTestSupport.h"
#include "templates/GenerateRed.h"

namespace journaltest {

class JournalTest : public datatest::DataStoreTest {
  protected:
    void SetUp() override {
        datatest::DataStoreTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(GENERATEDBF(firm));
        ASSERT_TRUE(GENERATERED().isEmpty());
    }

    void addDocuments(const QList<Doc>& docs) { ASSERT_TRUE(appendDocuments(firm, docs)); }

    QByteArray vudiBytes() const { return datatest::readFile(firm + QStringLiteral("vudi.dbf")); }
};

}  // namespace journaltest
