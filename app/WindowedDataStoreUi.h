#pragma once
// The data store's windows on screen: messages through appMessage (a
// ButtonsBox, or the responder that tests install), the progress window of
// the reindex and pack runs (a dialog on the desktop with a ProgressBar and a
// caption), and the dropping of the keys typed ahead.
// Waits serve no window while a lock is retried, as the headless ones.
//
// The application gives the engine this one together with itself as the
// engine's context (RodIvizApplication::makeCurrent).

#include "data/HeadlessDataStoreUi.h"

class WindowedDataStoreUi : public HeadlessDataStoreUi {
  public:
    int message(xb::Part* owner, const QString& title, const QString& text,
                const QStringList& buttons) override;
    std::unique_ptr<DataStoreProgress> progress(const QString& title, int maximum) override;
    void dropTypeAhead() override;
};

// The process's one windowed data store face (it holds no state).
WindowedDataStoreUi& windowedDataStoreUi();
