#pragma once
// Opening a web address in the user's browser. Only http and https addresses
// are opened, through QDesktopServices (never a shell): an address without a
// scheme ("www.example.bg") gets "http://" in front of it; an address with any
// other scheme ("file:", "javascript:", "mailto:") is refused, and so is text
// that does not make a valid address with a host.

#include <QString>
#include <QUrl>
#include <functional>

namespace os {

// The address that would be opened, or an invalid QUrl when it is refused.
QUrl webLinkUrl(const QString& address);

// Opens the address; false when it is refused or cannot be opened.
bool openWebLink(const QString& address);

// Test seam: replaces the opener (an empty function restores QDesktopServices).
void setUrlOpener(std::function<bool(const QUrl&)> opener);

}  // namespace os
