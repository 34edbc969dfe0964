/*
 * Checks the greying and shadowing of bitmaps, both on raw BMP bytes and on loaded bitmap objects,
 * along with the numbered bitmap resources and text measuring. Small 3 × 2 BMP files are built
 * byte by byte, and single pixels are read back at fixed offsets. Each expected grey is the value
 * worked out for that input colour. The file and object variants must match the byte variants and
 * must set the right transparent colour. Most tests need no window; the object test switches the
 * current folder to an empty one so that any stray file would show.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include "UiTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/fs/FileSystem.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/PresentationSpace.h"
#include "ui/Bitmaps.h"
#include "ui/ColorArithmetic.h"

namespace {

// One pixel as red, green and blue, used for building test images and for comparing what comes
// out.
struct Px {
    int r, g, b;
};

// A 24-bit BMP file: 3 pixels a row, so 9 pixel bytes and 3 padding bytes;
// rows bottom first. The padding bytes are 0xEE so that a change shows.
QByteArray bmp3x2(const Px (&bottom)[3], const Px (&top)[3]) {
    // The layout follows the standard BMP format: a 14-byte file header, a 40-byte info header,
    // then the pixel rows, little-endian throughout.
    QByteArray b;
    auto put16 = [&b](quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&b](quint32 v) {
        for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    };
    // Two rows of 12 bytes each, 9 pixel bytes plus 3 padding bytes to reach a multiple of 4, so
    // 24 bytes of pixel data.
    const quint32 data = 2 * 12;
    b.append("BM");
    // The total file size, 14 + 40 + 24 = 78, followed by a reserved zero and the pixel data
    // offset of 54.
    put32(14 + 40 + data);
    put32(0);
    put32(14 + 40);
    put32(40);
    put32(3);
    // A positive height stores the rows bottom first, which is why the bottom row is written first
    // below.
    put32(2);
    put16(1);
    // One plane and 24 bits a pixel; after these come compression 0, the image size and the two
    // resolution fields.
    put16(24);
    put32(0);
    put32(data);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (const auto* row : {bottom, top}) {
        // BMP stores each pixel as blue, green, red, the reverse of Px.
        for (int i = 0; i < 3; ++i) b.append(char(row[i].b)).append(char(row[i].g)).append(char(row[i].r));
        b.append(QByteArray(3, char(0xEE)));
    }
    return b;
}

Px pixelAt(const QByteArray& bmp, int row, int column) {  // row 0 = bottom
    // 54 skips both headers and 12 is the row stride. For example, row 1, column 2 is at 54 + 12 +
    // 6 = 72.
    const int at = 54 + row * 12 + column * 3;
    return {uchar(bmp[at + 2]), uchar(bmp[at + 1]), uchar(bmp[at])};
}

// Needed by EXPECT_EQ on Px, and PrintTo makes failures print the three channels.
bool operator==(const Px& a, const Px& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
void PrintTo(const Px& p, std::ostream* os) {
    *os << "(" << p.r << "," << p.g << "," << p.b << ")";
}

const Px white{255, 255, 255}, grey100{100, 100, 100}, red{255, 0, 0}, magenta{255, 0, 255}, blue{0, 0, 255},
    black{0, 0, 0};

// A grey input of 100 comes out as 125, the same factor of 1.25 that white has (1275 / 4 / 255).
// White therefore goes past 255 and is clipped.
TEST(BitmapsTest, GreyRewritesEveryPixelAndKeepsThePadding) {
    const QByteArray in = bmp3x2({white, grey100, red}, {magenta, blue, black});
    const QByteArray out = grayBmpBytes(in);
    ASSERT_EQ(out.size(), in.size());
    // The first 54 header bytes must pass through unchanged.
    EXPECT_EQ(out.left(54), in.left(54));
    EXPECT_EQ(pixelAt(out, 0, 0), (Px{255, 255, 255}));  // 1275/4 clipped to 255
    EXPECT_EQ(pixelAt(out, 0, 1), (Px{125, 125, 125}));
    EXPECT_EQ(pixelAt(out, 0, 2), (Px{71, 71, 71}));  // 70.76 rounded
    EXPECT_EQ(pixelAt(out, 1, 0), (Px{93, 93, 93}));  // magenta: 93.39
    EXPECT_EQ(pixelAt(out, 1, 1), (Px{23, 23, 23}));  // blue: 22.63
    EXPECT_EQ(pixelAt(out, 1, 2), (Px{0, 0, 0}));
    // The 0xEE padding is still there, so only the 9 pixel bytes of each row are rewritten.
    for (int row = 0; row < 2; ++row) EXPECT_EQ(out.mid(54 + row * 12 + 9, 3), QByteArray(3, char(0xEE)));
}

// With magenta as the key, only the magenta pixels keep their colour. Every other pixel, white and
// black included, becomes the grey 128.
TEST(BitmapsTest, ShadowGreysAllButTheTransparentColour) {
    const QByteArray in = bmp3x2({white, magenta, red}, {magenta, blue, black});
    const QByteArray withKey = shadowBmpBytes(in, RGB(255, 0, 255));
    EXPECT_EQ(pixelAt(withKey, 0, 0), (Px{128, 128, 128}));
    EXPECT_EQ(pixelAt(withKey, 0, 1), magenta);
    EXPECT_EQ(pixelAt(withKey, 1, 0), magenta);
    EXPECT_EQ(pixelAt(withKey, 1, 2), (Px{128, 128, 128}));
    const QByteArray without = shadowBmpBytes(in, std::nullopt);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) EXPECT_EQ(pixelAt(without, row, col), (Px{128, 128, 128}));
    // A key of -6 gives the same bytes as no key at all.
    EXPECT_EQ(shadowBmpBytes(in, -6), without);  // -6 means none
}

TEST(BitmapsTest, FileVariantsSetTheTransparentColour) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("icon.bmp"));
    ASSERT_TRUE(fs::writeAtomic(file, bmp3x2({white, magenta, red}, {magenta, blue, black})));
    // The grey bitmap's transparent colour is the grey of the key, 93, the value magenta turns
    // into.
    const gfx::Bitmap grey = GRAYBITMAP(file, RGB(255, 0, 255));
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.transparentColor(), GRAY(93));
    // QImage rows run top first, so y = 1 here is the BMP's bottom row, written first.
    EXPECT_EQ(QColor(grey.image().pixel(1, 1)), QColor(93, 93, 93));  // bottom row, middle (magenta)
    EXPECT_EQ(QColor(grey.image().pixel(2, 1)), QColor(71, 71, 71));
    const gfx::Bitmap shadow = SHADOWBITMAP(file, RGB(255, 0, 255));
    EXPECT_EQ(shadow.transparentColor(), RGB(255, 0, 255));
    EXPECT_EQ(QColor(shadow.image().pixel(1, 1)), QColor(255, 0, 255));
    EXPECT_EQ(QColor(shadow.image().pixel(0, 1)), QColor(128, 128, 128));
}

TEST(BitmapsTest, ObjectVariantsWorkInMemory) {
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_TRUE(GRAYBITMAPOBJECT(gfx::Bitmap()).isNull());

    // Loaded from the resources with a key. The size and key are checked before the object
    // variants use it.
    gfx::Bitmap icon = Bitmap(10101, RGB(255, 0, 255));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), 16);
    EXPECT_EQ(icon.height(), 16);
    EXPECT_EQ(icon.transparentColor(), RGB(255, 0, 255));
    const gfx::Bitmap grey = GRAYBITMAPOBJECT(icon);
    const gfx::Bitmap shadow = SHADOWBITMAPOBJECT(icon);
    EXPECT_EQ(grey.transparentColor(), GRAY(93));
    EXPECT_EQ(shadow.transparentColor(), RGB(255, 0, 255));
    const QImage original = icon.image();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor c(original.pixel(x, y));
            // Each pixel of the grey object must equal grayOf of the original pixel, the same rule
            // the byte variant follows.
            const int g = grayOf(c.red(), c.green(), c.blue());
            EXPECT_EQ(QColor(grey.image().pixel(x, y)), QColor(g, g, g));
            const bool key = c == QColor(255, 0, 255);
            EXPECT_EQ(QColor(shadow.image().pixel(x, y)), key ? c : QColor(128, 128, 128));
        }
    // Nothing was written into the current folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_TRUE(QDir::setCurrent(saved));
}

// Every listed number loads. Numbers 201 to 204 are 32 × 32, 206 is 16 × 36, and an unknown number
// gives a null bitmap.
TEST(BitmapsTest, ResourcesByNumberAndTransparentColourZeroMeansNone) {
    for (int number : {10099, 10100, 10101, 10102, 10104, 10201, 110, 111})
        EXPECT_FALSE(Bitmap(number).isNull());
    for (int number : {201, 202, 203, 204}) {
        const gfx::Bitmap tab = Bitmap(number, RGB(255, 0, 255));
        EXPECT_EQ(QSize(tab.width(), tab.height()), QSize(32, 32)) << number;
    }
    EXPECT_EQ(QSize(Bitmap(206).width(), Bitmap(206).height()), QSize(16, 36));
    EXPECT_TRUE(Bitmap(4242).isNull());
    // A key of 0 or -6 leaves the bitmap with no transparent colour at all.
    EXPECT_FALSE(Bitmap(10101, 0).transparentColor().has_value());
    EXPECT_FALSE(Bitmap(10101, -6).transparentColor().has_value());
    // A grey above 255 is clipped to white.
    EXPECT_EQ(GRAY(300), RGB(255, 255, 255));
}

TEST(BitmapsTest, TextSizeOfAPresentationSpace) {
    gfx::Bitmap canvas = gfx::Bitmap::create(200, 50);
    gfx::PresentationSpace space(canvas);
    space.setFont(gfx::Font::ofPoints(QStringLiteral("DejaVu Sans"), 10));
    const gfx::TextBox box = space.textBox(QStringLiteral("Печат"));
    const QSize size = TEXTSIZE(space, QStringLiteral("Печат"));
    // The width counts both end columns (right minus left plus 1). The height is the distance from
    // the top-left corner down to the bottom-left corner, rounded.
    EXPECT_EQ(size.width(), qRound(box.upperRight.x() - box.upperLeft.x() + 1));
    EXPECT_EQ(size.height(), qRound(box.upperLeft.y() - box.lowerLeft.y()));
    EXPECT_GT(size.width(), TEXTSIZE(space, QStringLiteral("Пе")).width());
    // An empty string still gets a width of one more than its text box.
    EXPECT_EQ(TEXTSIZE(space, QString()).width(), qRound(space.textBox(QString()).width() + 1));
}

}  // namespace
