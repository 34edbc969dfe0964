#pragma once
// A CUPS scheduler of the test program's own (PrivateCups), started before the
// program's first test and stopped after its last. Including this header is
// enough: the environment is registered once for the whole program.

#include <gtest/gtest.h>

#include "common/PrivateCups.h"

namespace cupstest {

// The scheduler while the tests run; nullptr before and after.
inline PrivateCups*& scheduler() {
    static PrivateCups* cups = nullptr;
    return cups;
}

class CupsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { scheduler() = new PrivateCups(); }
    void TearDown() override {
        delete scheduler();
        scheduler() = nullptr;
    }
};

inline ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new CupsEnvironment);

}  // namespace cupstest
