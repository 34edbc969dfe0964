/*
 * Emulates the Windows registry, window-style, keyboard-layout, web-link and help calls over the
 * platform layer. Registry handles are entries of a process-wide table, added by REGOPENKEYEXA and
 * removed by REGCLOSEKEY. QUERYREGISTRY runs the usual size query, read and close sequence over
 * them. The window calls keep an extended-style word per widget and turn the layered alpha into
 * the window's opacity.
 */
#include "ui/WindowsServices.h"

#include <QHash>
#include <cmath>
#include <memory>

#include "platform/gui/Events.h"
#include "platform/gui/WindowStyle.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/os/RegistryStore.h"
#include "platform/os/WebLink.h"
#include "platform/text/Cp1251.h"
#include "ui/AppWindows.h"
#include "ui/HelpLink.h"

namespace {

struct OpenKey {
    unsigned root;
    QString path;
};

QHash<unsigned, OpenKey>& openKeys() {
    static QHash<unsigned, OpenKey> keys;
    return keys;
}

}  // namespace

int REGOPENKEYEXA(unsigned root, const QString& subKey, unsigned, unsigned, unsigned& handle) {
    if (!os::RegistryStore::global().keyExists(root, subKey)) return kErrorFileNotFound;
    // Handles count up from 0x1000 and are never reused, so a closed handle stays invalid.
    static unsigned next = 0x1000;
    handle = next++;
    openKeys().insert(handle, OpenKey{root, subKey});
    return kErrorSuccess;
}

int REGQUERYVALUEEXA(unsigned handle, const QString& valueName, unsigned, unsigned& type, QByteArray& buffer,
                     unsigned& size) {
    const auto it = openKeys().constFind(handle);
    if (it == openKeys().constEnd()) return kErrorInvalidHandle;
    const std::optional<os::RegValue> value =
        os::RegistryStore::global().value(it->root, it->path, valueName);
    if (!value) return kErrorFileNotFound;
    const QByteArray data = value->rawBytes();
    type = value->type == os::RegType::Binary ? 3 : 1;
    // For example, with size 0 and 6 bytes of data, size becomes 6 and the caller must call again.
    if (size < unsigned(data.size())) {
        size = unsigned(data.size());
        return kErrorMoreData;
    }
    buffer = data;
    size = unsigned(data.size());
    return kErrorSuccess;
}

int REGCLOSEKEY(unsigned handle) {
    return openKeys().remove(handle) ? kErrorSuccess : kErrorInvalidHandle;
}

int openRegistryKeys() {
    return int(openKeys().size());
}

QString QUERYREGISTRY(unsigned root, const QString& subKey, const QString& valueName) {
    unsigned handle = 0;
    if (REGOPENKEYEXA(root, subKey, 0, kKeyQueryValue, handle) != kErrorSuccess) return QString();
    unsigned type = 0;
    QByteArray buffer;
    unsigned size = 0;
    // This first call, made with size 0, only learns the data size. A missing value leaves size at
    // 0, so the text stays empty.
    REGQUERYVALUEEXA(handle, valueName, 0, type, buffer, size);
    QString text;
    if (size > 0) {
        buffer = QByteArray(int(size), '\0');
        if (REGQUERYVALUEEXA(handle, valueName, 0, type, buffer, size) == kErrorSuccess)
            text = text::fromCp1251(buffer.left(int(size) - 1));
    }
    // The key is closed on every path after a successful open, so openRegistryKeys does not grow.
    REGCLOSEKEY(handle);
    return text;
}

unsigned GETWINDOWLONGA(QWidget* window, int index) {
    if (!window || index != kGwlExStyle) return 0;
    return xb::windowExStyle(window);
}

unsigned SETWINDOWLONGA(QWidget* window, int index, unsigned value) {
    if (!window || index != kGwlExStyle) return 0;
    const unsigned previous = xb::windowExStyle(window);
    xb::setWindowExStyle(window, value);
    // Dropping the layered bit makes the window fully opaque again, since the opacity is the only
    // trace of the layered alpha.
    if (!(value & kWsExLayered)) xb::setWindowOpacity(window, 1.0);
    return previous;
}

int SETLAYEREDWINDOWATTRIBUTES(QWidget* window, unsigned, int alpha, unsigned flags) {
    if (!window || !(GETWINDOWLONGA(window, kGwlExStyle) & kWsExLayered)) return 0;
    // Only the alpha flag is applied and the colour key is ignored. The alpha is clamped to
    // 0..255, so 255 is opaque and 0 is invisible.
    if (flags & kLwaAlpha) xb::setWindowOpacity(window, qBound(0, alpha, 255) / 255.0);
    return 1;
}

void SETWINDOWTRANSPARENCY(QWidget* window, double percent, bool on) {
    unsigned style = GETWINDOWLONGA(window, kGwlExStyle);
    if (on)
        style |= kWsExLayered;
    else
        style &= ~kWsExLayered;
    SETWINDOWLONGA(window, kGwlExStyle, style);
    // percent is the transparency: 25 gives a = 191.25, alpha 191 and an opacity of about 0.75.
    // Halves round away from zero, and more than 100 percent ends up clamped to 0. With on false
    // the style loses the bit, so the alpha call returns without effect.
    const double a = (1.0 - percent / 100.0) * 255.0;
    const int alpha = static_cast<int>(a < 0 ? -std::floor(-a + 0.5) : std::floor(a + 0.5));
    SETLAYEREDWINDOWATTRIBUTES(window, 0, alpha, kLwaAlpha);
}

unsigned LOADKEYBOARDLAYOUTA(const QString& layoutId, unsigned) {
    const QString layout = os::xkbLayoutOf(layoutId);
    if (layout.isEmpty() || !os::lockKeyboardLayout(layout)) return 0;
    // The id is read as hexadecimal, so "00000409" returns 1033; the flags are not used.
    return layoutId.toUInt(nullptr, 16);
}

void LOADKEYBOARDLAYOUT(const QString& language) {
    if (language == QLatin1String("en"))
        LOADKEYBOARDLAYOUTA(QStringLiteral("00000409"), 259);
    else if (language == QLatin1String("bg"))
        LOADKEYBOARDLAYOUTA(QStringLiteral("00000402"), 259);
}

void UseHyperLink(const QString& address) {
    os::openWebLink(address);
}

void Help() {
    AppWindows* app = TheApp();
    // Without an application object, the help window opens without an owner.
    HelpLink(app ? app->AppDialog() : nullptr, HelpLink::contentsTopic()).Show();
}

void CLEAREVENTQUEUE() {
    xb::dropPendingInput();
}
