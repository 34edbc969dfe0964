#pragma once
// What the benchmarks that show windows share: the offscreen platform (unless
// another is asked for) with the Fusion style, their count arguments, and
// waiting until the windows shown have been laid out and painted.

#include <QApplication>
#include <QByteArray>
#include <QStyleFactory>
#include <algorithm>

namespace bench {

// Before the application object is made.
inline void useOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void useFusionStyle() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// Argument i (from 1) as a count of at least 1; `fallback` when it is not given.
inline int countArgument(int argc, char** argv, int i, int fallback) {
    return argc > i ? std::max(1, QByteArray(argv[i]).toInt()) : fallback;
}

// Until the posted show, layout and update requests have all been handled.
inline void untilPainted() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace bench
