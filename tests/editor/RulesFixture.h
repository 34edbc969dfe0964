#pragma once
// The setting of the document rules tests: a program folder (the current
// folder) with the seven templates in "red" and the shipped registries, a firm
// folder with its nine tables and their default rows (the currencies BGN, EUR
// and USD among them), and an engine in `D_DbEngine` whose windows are
// doubles.

#include "data/DataCommands.h"
#include "data/DataTestSupport.h"
#include "templates/GenerateRed.h"

namespace rulestest {

class RulesTest : public datatest::DataStoreTest {
  protected:
    void SetUp() override {
        datatest::DataStoreTest::SetUp();
        ASSERT_TRUE(GENERATEDBF());
        GENERATERED();
    }
};

}  // namespace rulestest
