/*
 * Fills and reads the process-wide variable store that holds the windows' presentation arrays,
 * system font and button size, and maps system colour indices onto the application palette.
 * LOADCOLORS writes the defaults only in stand-alone mode. GetColor, PresArray, ButtonSize,
 * SystemFont and SystemQFont read whatever the store holds at the time of the call, so they also
 * see a host program's values. MENUFONT and MENUHEIGHT parse registry values fetched through
 * QUERYREGISTRY.
 */
#include "ui/SharedColors.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/gfx/Color.h"
#include "platform/gui/AppServices.h"
#include "platform/os/RegistryStore.h"
#include "platform/text/Cp1251.h"
#include "platform/vars/Store.h"
#include "ui/WindowsServices.h"

namespace {

using vars::Value;

// Builds a {key, value} pair of a presentation array, in the shape GetColor scans for.
Value pair(int key, int value) {
    return Value(QList<Value>{Value(key), Value(value)});
}

// The system colour as a colour number of this system.
int sysColor(int index) {
    return GETSYSCOLOR(index) + gfx::kRgbBase;
}

// The font is a function-local static, so the object whose address goes into the store lives for
// the whole process; LOADCOLORS assigns to it instead of making a new one.
gfx::Font& systemFontObject() {
    static gfx::Font font;
    return font;
}

}  // namespace

int GetColor(const QString& className, bool background) {
    // For example, className "SLE" reads "aSLEPP".
    QString name = QStringLiteral("a") + className + QStringLiteral("PP");
    if (className == QLatin1String("Dialog")) {
        name = QStringLiteral("aStaticPP");
        background = true;
    }
    const Value array = vars::Store::global().get(name);
    if (!array.isArray()) return 0;
    const int key = background ? 4 : 2;
    // The first pair whose first element equals the key wins. Pairs that are not arrays, have
    // fewer than two elements or have a non-numeric key are skipped.
    for (const Value& p : array.items())
        if (p.isArray() && p.items().size() >= 2 && p.items().at(0).isNumber() &&
            static_cast<int>(p.items().at(0).toNumber()) == key)
            return static_cast<int>(p.items().at(1).toNumber());
    return 0;
}

int GETSYSCOLOR(int index) {
    const QPalette pal = QGuiApplication::palette();
    QColor c;
    switch (index) {
        case 0:  // scroll bar
            c = pal.color(QPalette::Mid);
            break;
        case 1:   // desktop
        case 12:  // application workspace
            c = pal.color(QPalette::Dark);
            break;
        case 2:   // active caption
        case 13:  // highlight
        case 27:
        case 29:  // menu highlight
            c = pal.color(QPalette::Highlight);
            break;
        case 3:  // inactive caption
        case 28:
            c = pal.color(QPalette::Inactive, QPalette::Highlight);
            break;
        case 4:   // menu
        case 30:  // menu bar
            c = pal.color(QPalette::Window);
            break;
        case 5:  // window
            c = pal.color(QPalette::Base);
            break;
        case 6:   // window frame
        case 21:  // 3D dark shadow
            c = pal.color(QPalette::Shadow);
            break;
        case 7:  // menu text
            c = pal.color(QPalette::WindowText);
            break;
        case 8:  // window text
            c = pal.color(QPalette::Text);
            break;
        case 9:   // caption text
        case 14:  // highlighted text
            c = pal.color(QPalette::HighlightedText);
            break;
        case 10:  // active border
        case 11:  // inactive border
        case 15:  // button face
            c = pal.color(QPalette::Button);
            break;
        case 16:  // button shadow
            c = pal.color(QPalette::Dark);
            break;
        case 17:  // grey text
            c = pal.color(QPalette::Disabled, QPalette::Text);
            break;
        case 18:  // button text
            c = pal.color(QPalette::ButtonText);
            break;
        case 19:  // inactive caption text
            c = pal.color(QPalette::Inactive, QPalette::HighlightedText);
            break;
        case 20:  // button highlight
            c = pal.color(QPalette::Light);
            break;
        case 22:  // 3D light
            c = pal.color(QPalette::Midlight);
            break;
        case 23:  // tooltip text
            c = pal.color(QPalette::ToolTipText);
            break;
        case 24:  // tooltip background
            c = pal.color(QPalette::ToolTipBase);
            break;
        case 26:  // hot-tracked item
            c = pal.color(QPalette::Link);
            break;
        default:
            // Indices not listed here (25, anything above 30 and anything below 0) give 0, the
            // same number as black.
            return 0;
    }
    // For example, red 10, green 20 and blue 30 give 10 + 5120 + 1966080 = 1971210.
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

void LOADCOLORS() {
    vars::Store& store = vars::Store::global();
    // When D_StandAlone is not set, nothing is declared here and a host program keeps its own
    // values.
    if (!store.get(QStringLiteral("D_StandAlone")).toLogical()) return;
    store.declare(QStringLiteral("aDialogPP"), Value(QList<Value>{pair(2, sysColor(15))}));
    store.declare(QStringLiteral("aHelpPP"),
                  Value(QList<Value>{pair(4, sysColor(24)), pair(2, sysColor(23))}));
    store.declare(QStringLiteral("aSLEPP"), Value(QList<Value>{pair(4, sysColor(5)), pair(2, sysColor(8))}));
    store.declare(QStringLiteral("aStaticPP"),
                  Value(QList<Value>{pair(4, sysColor(15)), pair(2, sysColor(8))}));
    // The font is assigned before oFontSystem is declared with its address. The window font is set
    // last because SystemQFont reads oFontSystem back from the store.
    gfx::Font& font = systemFontObject();
    font = gfx::Font::ofPoints(QStringLiteral("MS Sans Serif"), 8);
    store.declare(QStringLiteral("oFontSystem"), Value::object<gfx::Font>(&font, QStringLiteral("Font")));
    store.declare(QStringLiteral("cFontSystem"), Value(QStringLiteral("8.MS Sans Serif")));
    store.declare(QStringLiteral("aBUTTONSIZE"), Value(QList<Value>{Value(80), Value(24)}));
    // The windows of the system are drawn in the system font.
    xb::setWindowFont(SystemQFont());
}

gfx::Font MENUFONT() {
    const QString value =
        QUERYREGISTRY(os::kHKeyCurrentUser, QStringLiteral("Control Panel\\Desktop\\WindowMetrics"),
                      QStringLiteral("MenuFont"));
    // The value's bytes: each character of the text is one byte of code page 1251.
    const QByteArray bytes = text::toCp1251(value);
    // Positions past the data read as 0, so short values fall through the tests below instead of
    // reading out of range.
    auto byte = [&bytes](int position) -> int {  // 1-based, 0 beyond the end
        return position <= bytes.size() ? static_cast<unsigned char>(bytes.at(position - 1)) : 0;
    };
    // Points from the pixel height at three points per four pixels.
    const int b = value.isEmpty() ? 0 : byte(1);
    // Each pass lowers counter by 1, and by 1 more when size is 1, 4, 7 and so on; the loop stops
    // once counter is no longer above b. For example, b = 249 gives size 5, b = 243 gives size 10,
    // and b = 255 leaves size at 1.
    int counter = 255;
    int size = 1;
    while (counter > b) {
        if (size % 3 == 1) --counter;
        ++size;
        --counter;
    }
    // Style: bytes 17 to 21 without their zero bytes.
    QList<int> style;
    for (int i = 17; i <= 21; ++i)
        if (byte(i) != 0) style << byte(i);
    bool bold = false;
    bool italic = false;
    // Any other style, including no style bytes at all, leaves the font upright and not bold.
    if (style == QList<int>{188, 2}) {
        bold = true;
    } else if (style == QList<int>{144, 1, 1}) {
        italic = true;
    } else if (style == QList<int>{188, 2, 1}) {
        bold = true;
        italic = true;
    }
    // Face name: from byte 29 up to the first run of three zero bytes.
    QByteArray faceBytes;
    const QByteArray tail = bytes.size() > 28 ? bytes.mid(28) : QByteArray();
    // Without such a run the face stays empty. Zero bytes before the run are dropped too: tail
    // "A\0b\0\0\0" gives run 3, left(4) "A\0b\0" and face "Ab".
    const qsizetype run = tail.indexOf(QByteArray(3, '\0'));
    if (run >= 0) {
        for (char c : tail.left(run + 1))
            if (c != 0) faceBytes += c;
    }
    const QString face = text::fromCp1251(faceBytes);
    gfx::Font font = gfx::Font::ofPoints(face, size);
    font.setBold(bold);
    font.italic = italic;
    return font;
}

int MENUHEIGHT() {
    const QString value =
        QUERYREGISTRY(os::kHKeyCurrentUser, QStringLiteral("Control Panel\\Desktop\\WindowMetrics"),
                      QStringLiteral("MenuHeight"));
    // For example, "-270" gives 18, and an empty or non-numeric value gives 0.
    return static_cast<int>(value.trimmed().toDouble() / -15.0);
}

xb::PresParams PresArray(const QString& name) {
    return xb::PresParams::fromValue(vars::Store::global().get(name));
}

QSize ButtonSize() {
    const Value v = vars::Store::global().get(QStringLiteral("aBUTTONSIZE"));
    // The {80, 24} fallback is also used when the array has fewer than two elements.
    if (!v.isArray() || v.items().size() < 2) return QSize(80, 24);
    return QSize(static_cast<int>(v.items().at(0).toNumber()), static_cast<int>(v.items().at(1).toNumber()));
}

gfx::Font* SystemFont() {
    return vars::Store::global().get(QStringLiteral("oFontSystem")).objectAs<gfx::Font>();
}

QFont SystemQFont() {
    const gfx::Font* f = SystemFont();
    QFont font = xb::applicationFont();
    if (!f) return font;
    if (!f->family.isEmpty()) font.setFamily(gfx::standInFamily(f->family));
    if (f->pointSize > 0) font.setPointSizeF(f->pointSize);
    font.setBold(f->bold());
    font.setItalic(f->italic);
    font.setUnderline(f->underline);
    return font;
}
