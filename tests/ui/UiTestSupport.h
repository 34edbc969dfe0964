#pragma once
// Helpers of the window toolkit tests: the shared helpers of tests that show
// windows (common/GuiTestSupport.h), the shared variables of a stand-alone run
// and a small application object.

#include "common/GuiTestSupport.h"
#include "platform/vars/Store.h"
#include "ui/AppWindows.h"
#include "ui/SharedColors.h"

namespace uitest {

using guitest::FixedDesktop;
using guitest::flushDeletes;
using guitest::keyTarget;
using guitest::pressKey;
using guitest::settle;
using guitest::showDialog;

// The shared variables of a stand-alone run, released afterwards.
struct StandAlone {
    StandAlone() {
        vars::Store::global().declare(QStringLiteral("D_StandAlone"), vars::Value(true));
        LOADCOLORS();
    }
    ~StandAlone() { vars::Store::global().clear(); }
};

// An application object with a main window and a window queue.
class FakeApp : public AppWindows {
  public:
    xb::Dialog* main = nullptr;
    QList<xb::Dialog*> queue;
    int disables = 0;
    int enables = 0;
    xb::Dialog* AppDialog() const override { return main; }
    void DisableWindows(xb::Dialog*) override {
        ++disables;
        for (xb::Dialog* d : queue) d->disable();
    }
    void EnableWindows() override {
        ++enables;
        for (xb::Dialog* d : queue) d->enable();
    }
    void AddWindow(xb::Part*) override {}
    void RemoveWindow(xb::Part*) override {}
    vars::Value GetValue(const QString&) const override { return vars::Value(); }
    void SetStatus(const std::optional<QString>&, const std::optional<QString>&) override {}
    void SaveGlobalVariables() override {}
};

}  // namespace uitest
