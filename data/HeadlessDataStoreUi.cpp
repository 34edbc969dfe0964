/*
 * Messages go to the Qt warning log, progress objects ignore every call, and both waits block the
 * calling thread by sleeping.
 */
#include "data/HeadlessDataStoreUi.h"

#include <QDebug>
#include <QThread>

namespace {

class NoProgress : public DataStoreProgress {
  public:
    void setCaption(const QString&) override {}
    void increment() override {}
};

}  // namespace

int HeadlessDataStoreUi::message(xb::Part*, const QString& title, const QString& text, const QStringList&) {
    // "#" starts a new line of a message.
    qWarning().noquote() << title + QStringLiteral(": ") + QString(text).replace(u'#', u'\n');
    return 0;
}

std::unique_ptr<DataStoreProgress> HeadlessDataStoreUi::progress(const QString&, int) {
    return std::make_unique<NoProgress>();
}

void HeadlessDataStoreUi::retryWait(int milliseconds) {
    // qMax clamps a negative duration to zero before the unsigned cast, so -5 sleeps 0 ms rather
    // than wrapping around.
    QThread::msleep(static_cast<unsigned long>(qMax(0, milliseconds)));
}

void HeadlessDataStoreUi::pause(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(qMax(0, milliseconds)));
}
