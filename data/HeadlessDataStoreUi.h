#pragma once
// The data store without windows: what the engine uses until the application
// gives it its own. A message is written to the error output and answered as
// Esc would answer it (0: no button pressed, so nothing is confirmed); the
// progress of a reindex or pack run is not shown; waits sleep.

#include "data/DataStoreUi.h"

class HeadlessDataStoreUi : public DataStoreUi {
  public:
    int message(xb::Part* owner, const QString& title, const QString& text,
                const QStringList& buttons) override;
    std::unique_ptr<DataStoreProgress> progress(const QString& title, int maximum) override;
    void dropTypeAhead() override {}
    void retryWait(int milliseconds) override;
    void pause(int milliseconds) override;
};
