/*
 * Locks the X keyboard group whose layout matches a name. lockKeyboardLayout takes the `setxkbmap
 * -query` text from the backend or a child process, parses the layout line into group order and
 * finds the index of the layout. It then locks that group through libX11 functions resolved at run
 * time, or through the backend's lockGroup. The backend is a process-wide static that
 * setKeyboardBackend replaces, and an empty function in it falls back to the real call. Any
 * failing step gives false.
 */
#include "platform/os/KeyboardLayout.h"

#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>

namespace os {

namespace {

KeyboardBackend& backend() {
    static KeyboardBackend b;
    return b;
}

QString realQuery() {
    // Without DISPLAY there is no X server to ask, so no process is started.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return QString();
    QProcess p;
    p.start(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
    if (!p.waitForStarted(2000)) return QString();
    // The child gets 2 s to start and 3 s to finish; a hung one is killed and reaped before the
    // QProcess goes out of scope.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    // A crash or nonzero exit gives empty text, which parses to no layouts.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// XkbLockGroup through libX11, loaded at run time.
bool realLockGroup(int group) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    // Version 6 makes QLibrary look for libX11.so.6.
    QLibrary x11(QStringLiteral("X11"), 6);
    if (!x11.load()) return false;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using LockGroup = int (*)(void*, unsigned int, unsigned int);
    using Flush = int (*)(void*);
    auto open = reinterpret_cast<OpenDisplay>(x11.resolve("XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay>(x11.resolve("XCloseDisplay"));
    auto lock = reinterpret_cast<LockGroup>(x11.resolve("XkbLockGroup"));
    auto flush = reinterpret_cast<Flush>(x11.resolve("XFlush"));
    if (!open || !close || !lock || !flush) return false;
    // A null name opens the display named by DISPLAY.
    void* display = open(nullptr);
    if (!display) return false;
    constexpr unsigned int kUseCoreKeyboard = 0x0100;
    // A nonzero result is taken as success; the flush sends the request before the display is
    // closed.
    const bool ok = lock(display, kUseCoreKeyboard, static_cast<unsigned int>(group)) != 0;
    flush(display);
    close(display);
    return ok;
}

}  // namespace

QString xkbLayoutOf(const QString& windowsLayoutId) {
    const QString id = windowsLayoutId.trimmed().toUpper();
    // Any other identifier gives "", which lockKeyboardLayout rejects at once.
    if (id == QLatin1String("00000402")) return QStringLiteral("bg");
    if (id == QLatin1String("00000409")) return QStringLiteral("us");
    return QString();
}

QStringList parseXkbLayouts(const QString& queryOutput) {
    static const QRegularExpression line(QStringLiteral("^layout:\\s*(\\S+)\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(queryOutput);
    if (!m.hasMatch()) return {};
    // Example: "layout:     us,bg(phonetic)" gives ["us","bg"]; empty parts are kept so that
    // "us,,bg" still puts bg at group 2.
    QStringList layouts = m.captured(1).split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (QString& l : layouts) {
        l = l.trimmed();
        // "bg(phonetic)" is a variant of "bg".
        const qsizetype paren = l.indexOf(QLatin1Char('('));
        if (paren >= 0) l.truncate(paren);
    }
    return layouts;
}

bool lockKeyboardLayout(const QString& xkbLayout) {
    if (xkbLayout.isEmpty()) return false;
    const KeyboardBackend& b = backend();
    const QString output = b.query ? b.query() : realQuery();
    const QStringList layouts = parseXkbLayouts(output);
    // Only the request is lowered: with layouts ["us","bg"], "BG" finds index 1 and group 1 is
    // locked.
    const qsizetype group = layouts.indexOf(xkbLayout.toLower());
    // A fifth or later layout is found but cannot be locked.
    if (group < 0 || group > 3) return false;  // xkb has four groups
    return b.lockGroup ? b.lockGroup(int(group)) : realLockGroup(int(group));
}

void setKeyboardBackend(KeyboardBackend b) {
    backend() = std::move(b);
}

}  // namespace os
