#pragma once
// The windows and waits of the data store, behind an interface so that the
// store runs headless in tests: the message box, the progress window of the
// reindex and pack commands, the keyboard buffer and the waits between the
// attempts of a record lock or an append.
//
// Without one given, the engine uses HeadlessDataStoreUi (no windows); the
// application gives it its windowed one, and tests give it a double.

#include <QString>
#include <QStringList>
#include <memory>

namespace xb {
class Part;
}

// One progress window, open while the object lives.
class DataStoreProgress {
  public:
    virtual ~DataStoreProgress() = default;
    virtual void setCaption(const QString& caption) = 0;
    // Advances the bar by one step.
    virtual void increment() = 0;
};

class DataStoreUi {
  public:
    virtual ~DataStoreUi() = default;

    // A message box owned by `owner` (may be nullptr); "#" starts a new line.
    // Returns the 1-based number of the pressed button, 0 for Esc or the close box.
    virtual int message(xb::Part* owner, const QString& title, const QString& text,
                        const QStringList& buttons = {QStringLiteral("ОК")}) = 0;

    // Opens the progress window of the reindex or pack run: `title`, a bar
    // from 0 to `maximum`.
    virtual std::unique_ptr<DataStoreProgress> progress(const QString& title, int maximum) = 0;

    // Discards the keys typed ahead.
    virtual void dropTypeAhead() = 0;
    // Waits between two attempts of a lock or an append; a key press ends the
    // wait early and is consumed.
    virtual void retryWait(int milliseconds) = 0;
    // A plain pause.
    virtual void pause(int milliseconds) = 0;
};
