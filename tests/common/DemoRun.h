#pragma once
// How a demo program ends: given a file name, it saves a picture of the whole
// screen there once the windows have settled and quits; otherwise it runs
// until `window` is gone.

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

inline int runDemo(QApplication& app, const QString& picture, QObject* window, int settleMs = 1500) {
    if (!picture.isEmpty()) {
        QTimer::singleShot(settleMs, &app, [&app, picture] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
            app.quit();
        });
    } else {
        QObject::connect(window, &QObject::destroyed, &app, &QApplication::quit);
    }
    return app.exec();
}
