/*
 * Checks Bitmap from creation to files: sharing versus cloning, saving and encoding as BMP, PNG,
 * GIF and JPEG, loading files and resources, the GIF colour quantiser, error results and replacing
 * the picture from a packed DIB. Pictures written out are read back through QImageReader or QImage
 * and compared pixel by pixel with their source, within a tolerance set per format. Pixel reads
 * through gfxtest::at count y from the bottom row, as the drawing calls do, while QImage::pixel
 * counts from the top. Drawing goes through a PresentationSpace bound to the bitmap.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include "GfxTestSupport.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GifEncoder.h"
#include "platform/gfx/PresentationSpace.h"

using namespace gfx;
using gfxtest::at;

namespace {

// 34 x 18: an odd row length for BMP (34 * 3 = 102 bytes, 2 bytes of padding)
// and flat 17 x 9 quarters so that JPEG keeps the colours away from the edges.
QImage quarters() {
    QImage image(34, 18, QImage::Format_RGB32);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 34; ++x) {
            // QImage rows count from the top, so low marks the lower half of the picture and right
            // the columns from 17 on.
            const bool right = x >= 17, low = y >= 9;
            image.setPixel(x, y,
                           right ? (low ? qRgb(20, 40, 200) : qRgb(250, 250, 250))
                                 : (low ? qRgb(200, 30, 30) : qRgb(30, 160, 60)));
        }
    image.setPixel(0, 0, qRgb(1, 2, 3));  // a lone corner pixel, exact formats only
    return image;
}

// Takes the largest of the three absolute channel differences and ignores alpha: qRgb(10, 20, 30)
// against qRgb(12, 15, 30) gives 5.
int maxChannelError(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

// A fresh bitmap is all white, and a width or height of zero or below gives a null bitmap, as
// default construction does.
TEST(Bitmap, CreatedBitmapsAreWhiteAndNullWhenEmpty) {
    const Bitmap b = Bitmap::create(3, 2);
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.height(), 2);
    EXPECT_EQ(at(b, 2, 1), rgb(255, 255, 255));
    EXPECT_TRUE(Bitmap::create(0, 5).isNull());
    EXPECT_TRUE(Bitmap::create(5, -1).isNull());
    EXPECT_TRUE(Bitmap().isNull());
}

// Assignment gives a second handle on the same image, so drawing through handle shows in original,
// while clone() copies the pixels and stays white.
TEST(Bitmap, CopiesShareTheImageAndClonesDoNot) {
    Bitmap original = Bitmap::create(4, 4);
    Bitmap handle = original;
    Bitmap copy = original.clone();
    PresentationSpace ps(handle);
    ps.setColor(rgb(255, 0, 0));
    ps.box({0, 0}, {3, 3}, Fill::Fill);
    EXPECT_TRUE(original.sameAs(handle));
    EXPECT_EQ(at(original, 1, 1), rgb(255, 0, 0));
    EXPECT_EQ(at(copy, 1, 1), rgb(255, 255, 255));
}

TEST(Bitmap, SavedFilesReadBackWithTheirSizeAndPixels) {
    const QTemporaryDir dir;
    const Bitmap picture = Bitmap::fromImage(quarters());
    struct Case {
        ImageFormat format;
        const char* file;
        int tolerance;  // largest channel error allowed away from the quarter edges
        bool exact;     // every pixel, the lone corner pixel included
    } cases[] = {
        {ImageFormat::Bmp, "p.bmp", 0, true},
        {ImageFormat::Png, "p.png", 0, true},
        {ImageFormat::Gif, "p.gif", 0, true},  // 5 colours: the palette is exact
        {ImageFormat::Jpeg, "p.jpg", 12, false},
    };
    // Each case saves the picture, reads it back, checks the 34 x 18 size and compares the pixels,
    // skipping edges and the corner pixel for inexact formats.
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.file);
        ASSERT_TRUE(picture.save(path, c.format, 95)) << c.file;
        QImageReader reader(path);
        // Taking the format from the bytes rather than the suffix makes the test fail if the
        // encoder wrote another format.
        reader.setDecideFormatFromContent(true);
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << c.file;
        ASSERT_EQ(back.size(), QSize(34, 18)) << c.file;
        const QImage src = quarters();
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 34; ++x) {
                // For x, |12 - 16.5| = 4.5 is skipped while |11 - 16.5| = 5.5 is checked, and the
                // 4 x 4 block around the lone corner pixel is skipped as well.
                const bool nearEdge = std::abs(x - 16.5) < 5 || std::abs(y - 8.5) < 5 || (x < 4 && y < 4);
                if (!c.exact && nearEdge) continue;
                ASSERT_LE(maxChannelError(back.pixel(x, y), src.pixel(x, y)), c.tolerance)
                    << c.file << " at " << x << "," << y;
            }
    }
    // The BMP is a 24-bit file.
    QFile bmp(dir.filePath("p.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray head = bmp.read(54);
    EXPECT_EQ(head.left(2), QByteArray("BM"));
    // Bytes 28 and 29 of a BMP header hold the bits per pixel, little-endian, and 24 means three
    // bytes a pixel.
    EXPECT_EQ(qFromLittleEndian<quint16>(head.constData() + 28), 24);
}

TEST(Bitmap, JpegQualityIsPassedToTheEncoder) {
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
    const Bitmap b = Bitmap::fromImage(noisy);
    // The pattern gives JPEG fine detail to throw away, so quality 10 must encode to fewer bytes
    // than quality 95.
    EXPECT_LT(b.encode(ImageFormat::Jpeg, 10).size(), b.encode(ImageFormat::Jpeg, 95).size());
}

TEST(Bitmap, GifOfManyColoursKeepsEveryPixelWithinItsPalette) {
    // 4096 colours: more than a GIF palette holds.
    QImage gradient(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) gradient.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    const Quantized q = quantize(gradient);
    // The palette must fit in 256 entries yet use most of them: more than 200 shows that the
    // gradient was not collapsed.
    ASSERT_LE(q.palette.size(), 256u);
    EXPECT_GT(q.palette.size(), 200u);

    QImage back;
    ASSERT_TRUE(back.loadFromData(Bitmap::fromImage(gradient).encode(ImageFormat::Gif), "GIF"));
    ASSERT_EQ(back.size(), gradient.size());
    QSet<QRgb> colours;
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Alpha is forced opaque on both sides so that only RGB is compared; q.indices is
            // row-major, with pixel (x, y) at y * 64 + x.
            const QRgb c = back.pixel(x, y) | 0xFF000000u;
            // Exactly the palette colour the quantiser chose for this pixel.
            ASSERT_EQ(c, q.palette[q.indices[size_t(y * 64 + x)]] | 0xFF000000u) << x << "," << y;
            colours.insert(c);
            worst = std::max(worst, maxChannelError(c, gradient.pixel(x, y)));
        }
    EXPECT_LE(colours.size(), 256);
    // Spread over the palette, no channel strays more than 16 from its source.
    EXPECT_LE(worst, 16);
}

// 256 distinct colours, each on both rows, fill the palette exactly, so none may merge and pixel x
// of the second row, at index 256 + x, maps back to its own colour.
TEST(Bitmap, QuantiserKeepsExactlyTwoHundredFiftySixColours) {
    QImage image(256, 2, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        image.setPixel(x, 0, qRgb(x, 255 - x, 7));
        image.setPixel(x, 1, qRgb(x, 255 - x, 7));
    }
    const Quantized q = quantize(image);
    ASSERT_EQ(q.palette.size(), 256u);
    for (int x = 0; x < 256; ++x) EXPECT_EQ(q.palette[q.indices[size_t(256 + x)]], image.pixel(x, 1));
}

TEST(Bitmap, LoadsFilesAndResourcesWithATransparentColour) {
    // A path starting with a colon is a Qt resource; the second argument makes magenta the
    // transparent colour.
    const Bitmap icon = Bitmap::load(":/gfxtest/icon.xpm", rgb(255, 0, 255));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), 4);
    EXPECT_EQ(icon.height(), 3);
    EXPECT_EQ(icon.transparentColor(), rgb(255, 0, 255));
    // y = 2 is the top row of the 3-row icon, since at() counts from the bottom.
    EXPECT_EQ(at(icon, 0, 2), rgb(255, 0, 0));  // top-left pixel of the picture
    EXPECT_EQ(at(icon, 3, 2), rgb(0, 0, 255));

    const QTemporaryDir dir;
    ASSERT_TRUE(icon.save(dir.filePath("icon.png"), ImageFormat::Png));
    // The reloaded PNG has the same pixels but reports no transparent colour, so the colour is not
    // carried in the file.
    const Bitmap fromFile = Bitmap::load(dir.filePath("icon.png"));
    EXPECT_EQ(fromFile.image(), icon.image());
    EXPECT_FALSE(fromFile.transparentColor());

    // Drawn, the magenta pixels leave what lies below.
    Bitmap canvas = Bitmap::create(4, 3);
    PresentationSpace ps(canvas);
    ps.setColor(rgb(0, 255, 0));
    ps.box({0, 0}, {3, 2}, Fill::Fill);
    // The green ground shows through wherever the icon is magenta.
    ps.drawBitmap(icon, QPointF(0, 0));
    EXPECT_EQ(at(canvas, 0, 2), rgb(255, 0, 0));
    EXPECT_EQ(at(canvas, 1, 2), rgb(0, 255, 0));
    EXPECT_EQ(at(canvas, 0, 0), rgb(0, 255, 0));  // the bottom row is all magenta
}

TEST(Bitmap, FailuresAreReported) {
    const QTemporaryDir dir;
    EXPECT_TRUE(Bitmap::load(dir.filePath("missing.bmp")).isNull());
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_TRUE(Bitmap::load(junk.fileName()).isNull());

    const Bitmap b = Bitmap::create(2, 2);
    // Missing folders, a folder in place of the file and a null bitmap each make save() return
    // false.
    EXPECT_FALSE(b.save(dir.filePath("no/such/folder/x.bmp"), ImageFormat::Bmp));
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(b.save(dir.filePath("taken"), ImageFormat::Png));  // a folder stands there
    for (ImageFormat f : {ImageFormat::Bmp, ImageFormat::Jpeg, ImageFormat::Png, ImageFormat::Gif}) {
        // A null bitmap neither saves nor encodes in any of the four formats, and no file is left
        // behind.
        EXPECT_FALSE(Bitmap().save(dir.filePath("null.x"), f));
        EXPECT_TRUE(Bitmap().encode(f).isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("null.x")));
}

TEST(Bitmap, PackedDeviceIndependentBitmapReplacesTheImage) {
    const Bitmap source = Bitmap::fromImage(quarters());
    const QByteArray file = source.encode(ImageFormat::Bmp);
    Bitmap target = Bitmap::create(1, 1);
    // mid(14) drops the 14-byte BMP file header and leaves the packed DIB, which replaces the 1 x
    // 1 picture, size included.
    ASSERT_TRUE(target.setPackedDib(file.mid(14)));
    EXPECT_EQ(target.image(), source.image());

    // Bytes that are no bitmap change nothing.
    EXPECT_FALSE(target.setPackedDib(QByteArray("\x28\0\0\0garbage", 11)));
    EXPECT_FALSE(target.setPackedDib(QByteArray(64, '\xff')));
    // Rejected data leaves the last good image in place.
    EXPECT_EQ(target.image(), source.image());
}
