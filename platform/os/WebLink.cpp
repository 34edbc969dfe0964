/*
 * Checks an address typed by the user and opens it only when it yields an http or https URL with a
 * host. webLinkUrl does all of the checking. openWebLink passes the result to the replaceable
 * opener when one is set, and to QDesktopServices otherwise.
 */
#include "platform/os/WebLink.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace os {

namespace {

// A function-local static, so setUrlOpener and openWebLink share one instance. It stays empty
// until setUrlOpener stores a function.
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> f;
    return f;
}

}  // namespace

QUrl webLinkUrl(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty()) return QUrl();
    // Any whitespace or control character left after trimming refuses the address. "a b.com" is
    // refused rather than split.
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control) return QUrl();

    static const QRegularExpression withScheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*)://"));
    // "name:" followed by something other than a port number is a scheme too
    // ("mailto:x", "javascript:x", "file:/x"); "host:8080/x" is not.
    static const QRegularExpression otherScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:(?![0-9])"));
    QString full;
    const QRegularExpressionMatch m = withScheme.match(text);
    if (m.hasMatch()) {
        const QString scheme = m.captured(1).toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return QUrl();
        full = text;
    } else if (otherScheme.match(text).hasMatch()) {
        return QUrl();
    } else {
        full = QStringLiteral("http://") + text;
    }
    // The text is parsed strictly, and the scheme is checked again on the parsed URL.
    const QUrl url(full, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return QUrl();
    return url;
}

bool openWebLink(const QString& address) {
    const QUrl url = webLinkUrl(address);
    if (!url.isValid()) return false;
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(std::function<bool(const QUrl&)> f) {
    opener() = std::move(f);
}

}  // namespace os
