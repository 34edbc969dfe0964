#pragma once
// The data store's windows on screen: messages through ButtonsBox, the
// progress window of the reindex and pack runs (a dialog on the desktop with
// a ProgressBar and a caption), and waits that serve no window while a lock
// is retried (a key press ends a wait early and is consumed).

#include "data/DataStoreUi.h"

class DefaultDataStoreUi : public DataStoreUi {
  public:
    int message(xb::Part* owner, const QString& title, const QString& text,
                const QStringList& buttons) override;
    std::unique_ptr<DataStoreProgress> progress(const QString& title, int maximum) override;
    void dropTypeAhead() override;
    void retryWait(int milliseconds) override;
    void pause(int milliseconds) override;
};
