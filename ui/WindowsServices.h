#pragma once
// Windows services and their Linux stand-ins:
// - the registry calls over the registry store of platform/os (same result
//   codes and data as the Windows calls);
// - the window style calls: the extended style word is kept per window, and
//   the layered-window alpha becomes the window's opacity;
// - the keyboard layout: the X keyboard group of the layout is locked when the
//   keyboard map has one (nothing happens otherwise);
// - the web link, opened through the desktop services for http and https only;
// - the help command over the compiled help file "NUV_VUDI.rcc" of the program
//   folder.
// Window handles are the toolkit's widgets.

#include <QByteArray>
#include <QString>

class QWidget;

// Result codes as Windows gives them.
inline constexpr int kErrorSuccess = 0;
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorInvalidHandle = 6;
inline constexpr int kErrorMoreData = 234;
inline constexpr unsigned kKeyQueryValue = 1;
inline constexpr int kGwlExStyle = -20;
inline constexpr unsigned kWsExLayered = 524288;
inline constexpr unsigned kLwaAlpha = 2;

// Opens a key; `handle` receives its handle on success.
int REGOPENKEYEXA(unsigned root, const QString& subKey, unsigned options, unsigned access, unsigned& handle);
// Reads a value into `buffer`. When `size` is smaller than the data (also
// when it is 0), `size` becomes the size of the data and the result is
// ERROR_MORE_DATA; otherwise the data are copied, `size` is their size and the
// result is 0. `type` receives 1 (string, with its zero byte) or 3 (binary).
int REGQUERYVALUEEXA(unsigned handle, const QString& valueName, unsigned reserved, unsigned& type,
                     QByteArray& buffer, unsigned& size);
int REGCLOSEKEY(unsigned handle);
// Number of keys opened and not yet closed.
int openRegistryKeys();
// The data of a value as a text (each byte one character of code page 1251)
// without its last byte; "" when the key cannot be opened or the value is
// missing or empty.
QString QUERYREGISTRY(unsigned root, const QString& subKey, const QString& valueName);

unsigned GETWINDOWLONGA(QWidget* window, int index);
unsigned SETWINDOWLONGA(QWidget* window, int index, unsigned value);
int SETLAYEREDWINDOWATTRIBUTES(QWidget* window, unsigned colorKey, int alpha, unsigned flags);
void SETWINDOWTRANSPARENCY(QWidget* window, double percent, bool on);

// Activates a layout ("00000402" Bulgarian, "00000409" English); returns a
// layout handle (the layout number), or 0 when the layout was not activated.
unsigned LOADKEYBOARDLAYOUTA(const QString& layoutId, unsigned flags);
// "bg" or "en" (exactly); any other code does nothing.
void LOADKEYBOARDLAYOUT(const QString& language);

// Opens a web address in the browser: only http and https addresses; one
// without a scheme gets "http://" in front.
void UseHyperLink(const QString& address);

// The menu command: shows the help file at its contents page over the main
// window.
void Help();

// Drops the keyboard and mouse input that is waiting; every other event stays.
void CLEAREVENTQUEUE();
