/*
 * Keeps process-wide state in function-local statics: the window font setting, and one lazily made
 * timer whose single connection calls whatever callback is stored when it fires. Clipboard calls
 * go straight to Qt's application clipboard.
 */
#include "platform/gui/AppServices.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace xb {

namespace {

QTimer*& appTimer() {
    static QTimer* timer = nullptr;
    return timer;
}

std::function<void()>& appTimerCallback() {
    static std::function<void()> callback;
    return callback;
}

std::optional<QFont>& windowFontSetting() {
    static std::optional<QFont> font;
    return font;
}

}  // namespace

void setWindowFont(const std::optional<QFont>& font) {
    windowFontSetting() = font;
}

std::optional<QFont> windowFont() {
    return windowFontSetting();
}

QFont applicationFont() {
    return QApplication::font();
}

std::optional<QString> clipboardText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return std::nullopt;
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText()) return std::nullopt;
    return data->text();
}

void setClipboardText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

// The callback is stored first, so the existing timer connection picks up the new one. An empty
// callback stops the timer but keeps it for reuse. The interval is hundredths times 10 ms, with at
// least 1 hundredth: 100 gives 1000 ms, and 0 or a negative value gives 10 ms.
void setAppTimer(std::function<void()> callback, int hundredths) {
    appTimerCallback() = std::move(callback);
    if (!appTimerCallback()) {
        if (appTimer()) appTimer()->stop();
        return;
    }
    if (!appTimer()) {
        appTimer() = new QTimer(QCoreApplication::instance());
        QObject::connect(appTimer(), &QTimer::timeout, [] {
            if (appTimerCallback()) appTimerCallback()();
        });
    }
    appTimer()->start(qMax(1, hundredths) * 10);
}

bool appTimerRunning() {
    return appTimer() && appTimer()->isActive() && appTimerCallback();
}

}  // namespace xb
