#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include "GfxTestSupport.h"
#include "platform/gfx/PresentationSpace.h"
#include "platform/gfx/Printer.h"

using namespace gfx;
using gfxtest::at;

namespace {

// A PDF printer on a small custom sheet, so that pictures of it stay small.
// PDF pages are measured in whole points, so the sheets are whole points, too
// (25.4 mm = 72 pt).
Printer smallSheet(const QString& path, int dpi, QSizeF millimetres) {
    Printer p = Printer::pdf(path, dpi);
    p.qprinter()->setPageSize(QPageSize(millimetres, QPageSize::Millimeter));
    p.setMargins(0, 0, 0, 0);
    return p;
}

int formId(const Printer& p, const QString& name) {
    for (const PaperForm& f : p.forms())
        if (f.name == name) return f.id;
    return 0;
}

}  // namespace

TEST(Printer, ListingWorksWithoutAnyPrinter) {
    const QStringList names = Printer::names();
    for (const QString& name : names) EXPECT_TRUE(Printer::open(name).isValid()) << name.toStdString();
    const QString def = Printer::defaultName();
    EXPECT_TRUE(def.isEmpty() || names.contains(def));

    for (const QString& name : {QString(), QString("no such printer here")}) {
        Printer none = Printer::open(name);
        EXPECT_FALSE(none.isValid());
        EXPECT_TRUE(none.forms().empty());
        EXPECT_EQ(none.paperSize(), PaperSize{});
        EXPECT_FALSE(none.selectForm(1));
        EXPECT_FALSE(none.startJob("x"));
        EXPECT_FALSE(none.newPage());
        EXPECT_FALSE(none.endJob());
    }
}

TEST(Printer, PaperFormsSizesOrientationAndResolution) {
    const QTemporaryDir dir;
    Printer p = Printer::pdf(dir.filePath("forms.pdf"), 300);
    ASSERT_TRUE(p.isValid());
    EXPECT_EQ(p.resolution(), 300);
    const int a4 = formId(p, "A4"), a5 = formId(p, "A5");
    ASSERT_GT(a4, 0);
    ASSERT_GT(a5, 0);
    for (const PaperForm& f : p.forms())
        if (f.id == a4) EXPECT_EQ(f.size, QSizeF(2100, 2970));
    EXPECT_EQ(p.form(), a4);
    EXPECT_EQ(p.paperSize(), (PaperSize{2100, 2970, 0, 0}));

    EXPECT_TRUE(p.selectForm(a5));
    EXPECT_EQ(p.form(), a5);
    EXPECT_EQ(p.paperSize(), (PaperSize{1480, 2100, 0, 0}));
    EXPECT_FALSE(p.selectForm(0));
    EXPECT_FALSE(p.selectForm(int(p.forms().size()) + 1));
    EXPECT_EQ(p.form(), a5);

    p.setMargins(50, 100, 70, 200);  // left, top, right, bottom
    EXPECT_EQ(p.paperSize(), (PaperSize{1480, 2100, 50, 200}));
    p.setOrientation(Orientation::Landscape);
    EXPECT_EQ(p.orientation(), Orientation::Landscape);
    EXPECT_EQ(p.paperSize().width, 2100);
    EXPECT_EQ(p.paperSize().height, 1480);
    p.setOrientation(Orientation::Portrait);

    p.setResolution(150);
    EXPECT_EQ(p.resolution(), 150);

    // The setup dialog is modal; closed without accepting it reports false.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    EXPECT_FALSE(p.setupDialog(nullptr));
    p.setResolution(Printer::kHighQuality);  // a quality code leaves a valid resolution
    EXPECT_GT(p.resolution(), 0);
}

TEST(Printer, PrintJobHasItsTitleAndPages) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("job.pdf");
    Printer p = smallSheet(path, 254, QSizeF(50.8, 25.4));
    PresentationSpace ps(p);
    EXPECT_EQ(ps.pageSize(), QSizeF(508, 254));
    EXPECT_EQ(ps.units(), Units::TenthMillimetres);
    EXPECT_FALSE(ps.box({0, 0}, {10, 10}, Fill::Fill));  // no job yet

    const QString title = QString::fromUtf8("НУВ Документи - Платежно нареждане");
    ASSERT_TRUE(p.startJob(title));
    EXPECT_FALSE(p.startJob("second"));
    EXPECT_EQ(p.pageNumber(), 1);
    EXPECT_TRUE(ps.box({0, 0}, {99, 99}, Fill::Fill));
    ASSERT_TRUE(p.newPage());
    EXPECT_EQ(p.pageNumber(), 2);
    EXPECT_TRUE(ps.box({200, 100}, {299, 199}, Fill::Fill));
    ASSERT_TRUE(p.endJob());
    EXPECT_FALSE(p.endJob());
    EXPECT_FALSE(p.newPage());

    EXPECT_EQ(gfxtest::pdfInfo(path, "Pages"), "2");
    EXPECT_EQ(gfxtest::pdfInfo(path, "Title"), title);
    // At 254 dpi one tenth of a millimetre is one pixel.
    const QImage first = gfxtest::rasterizePdf(path, 254, 1), second = gfxtest::rasterizePdf(path, 254, 2);
    ASSERT_EQ(first.size(), QSize(508, 254));
    EXPECT_EQ(gfxtest::inkBounds(first), QRect(QPoint(0, 0), QPoint(99, 99)));
    EXPECT_EQ(gfxtest::inkBounds(second), QRect(QPoint(200, 100), QPoint(299, 199)));
}

TEST(Printer, PageOriginIsTheLowerLeftCornerOfThePrintableArea) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("margins.pdf");
    // Margins of whole points again: 12.7 mm = 36 pt on the left, 25.4 mm at the bottom.
    Printer p = smallSheet(path, 254, QSizeF(76.2, 50.8));
    p.setMargins(127, 0, 0, 254);
    EXPECT_EQ(p.paperSize(), (PaperSize{762, 508, 127, 254}));
    PresentationSpace ps(p);
    ASSERT_TRUE(p.startJob("margins"));
    // Moved back by the offsets, a box lands at its place on the paper.
    ps.box({200 - 127, 300 - 254}, {249 - 127, 349 - 254}, Fill::Fill);
    ASSERT_TRUE(p.endJob());
    const QImage page = gfxtest::rasterizePdf(path, 254);
    ASSERT_EQ(page.size(), QSize(762, 508));
    EXPECT_EQ(gfxtest::inkBounds(page), QRect(QPoint(200, 300), QPoint(249, 349)));
}

TEST(Printer, ASegmentReplaysAlikeOnAnImageAndOnPaper) {
    // A page of 76.2 x 50.8 mm in tenths of a millimetre, recorded once.
    PresentationSpace recorder;
    recorder.setPage(QSizeF(762, 508), Units::TenthMillimetres);
    recorder.setDrawMode(DrawMode::Retain);
    const int id = recorder.openSegment();
    recorder.setColor(rgb(255, 255, 255));
    recorder.box({0, 0}, {762, 508}, Fill::Fill);
    recorder.setColor(rgb(30, 90, 200));
    recorder.box({40, 40}, {300, 200}, Fill::Fill, QSizeF(60, 60));
    recorder.setLineAttributes({rgb(0, 0, 0), 4, LineType::Default});
    recorder.box({40, 240}, {300, 460});
    recorder.setLineAttributes({rgb(120, 0, 0), 2, LineType::ShortDash});
    recorder.line({340, 60}, {740, 60});
    recorder.setColor(rgb(0, 150, 0));
    recorder.ellipse({550, 200}, 150, 80, Fill::Fill);
    recorder.setColor(rgb(0, 0, 0));
    recorder.setFont(Font::ofHeight("Arial", 60));
    recorder.setTextAlignment(HAlign::Center, VAlign::Middle);
    recorder.text({550, 380}, "Hxg 12");
    const TextBox textBox = recorder.textBox("Hxg 12");
    QImage checker(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(250, 200, 0) : qRgb(60, 0, 120));
    recorder.drawBitmap(Bitmap::fromImage(checker), QPointF(340, 420), QPointF(419, 499));
    // Margin bands as the preview draws them over the white page: a solid pink
    // band and a red hatch, both ANDed (paper cannot AND, but white AND a
    // colour is that colour).
    const int pink = rgb(255, 224, 224);
    recorder.setColor(pink);
    recorder.setAreaAttributes({pink, AreaPattern::Solid, Mix::And});
    recorder.box({0, 0}, {762, 30}, Fill::Fill);
    recorder.setAreaAttributes({rgb(200, 0, 0), AreaPattern::HatchRising, Mix::And});
    recorder.box({0, 0}, {30, 508}, Fill::Fill);
    recorder.closeSegment();
    const Segment& segment = *recorder.segment(id);

    // Onto an image: 127 dpi worth of pixels, half a pixel per unit.
    Bitmap image = Bitmap::create(381, 254);
    PresentationSpace onImage(image);
    onImage.setPage(QSizeF(762, 508), Units::TenthMillimetres);
    onImage.setViewport({0, 0}, {381, 254});
    ASSERT_TRUE(onImage.drawSegment(segment));

    // Onto paper through a print job, read back at the same resolution.
    const QTemporaryDir dir;
    const QString path = dir.filePath("replay.pdf");
    Printer printer = smallSheet(path, 127, QSizeF(76.2, 50.8));
    PresentationSpace onPaper(printer);
    ASSERT_TRUE(printer.startJob("replay"));
    ASSERT_TRUE(onPaper.drawSegment(segment));
    ASSERT_TRUE(printer.endJob());
    const QImage paper = gfxtest::rasterizePdf(path, 127);
    ASSERT_EQ(paper.size(), QSize(381, 254));

    // Compared as pictures: the two rasterisers may put an edge one pixel
    // apart, so a pixel agrees when a pixel of the other picture within one
    // pixel of it has its colour (channels within 48). The text and the
    // picture are compared apart: the two draw glyphs differently (only the
    // image smooths them), and a PDF stores pictures compressed, blurring the
    // edges between the checker cells.
    const QImage img = image.image();
    const QRect pictureArea(QPoint(170, 254 - 1 - 249), QPoint(209, 254 - 1 - 210));
    const QRect textArea = QRect(
        QPoint(int((550 + textBox.upperLeft.x()) / 2) - 3, 254 - int((380 + textBox.upperLeft.y()) / 2) - 3),
        QPoint(int((550 + textBox.lowerRight.x()) / 2) + 3,
               254 - int((380 + textBox.lowerRight.y()) / 2) + 3));
    auto close = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))}) <= 48;
    };
    auto unmatched = [&](const QImage& from, const QImage& to) {
        int n = 0;
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x) {
                if (textArea.contains(x, y) || pictureArea.adjusted(-2, -2, 2, 2).contains(x, y)) continue;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found = to.valid(x + dx, y + dy) && close(from.pixel(x, y), to.pixel(x + dx, y + dy));
                n += !found;
            }
        return n;
    };
    EXPECT_LE(unmatched(img, paper), 20) << "of 96774 pixels";
    EXPECT_LE(unmatched(paper, img), 20) << "of 96774 pixels";
    // The picture: same place, and the colour of every cell at its centre.
    auto isChecker = [](QRgb c) {
        return (qRed(c) > 200 && qBlue(c) < 100) || (qRed(c) < 100 && qGreen(c) < 50 && qBlue(c) > 90);
    };
    EXPECT_EQ(gfxtest::bounds(img, isChecker), QRect(QPoint(170, 210), QPoint(209, 249)));
    const QRect paperPicture = gfxtest::bounds(paper, isChecker);
    EXPECT_NEAR(paperPicture.left(), 170, 1);
    EXPECT_NEAR(paperPicture.right(), 209, 1);
    EXPECT_NEAR(paperPicture.top(), 210, 1);
    EXPECT_NEAR(paperPicture.bottom(), 249, 1);
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 4; ++cx) {
            const int x = 170 + cx * 10 + 5, y = 210 + cy * 10 + 5;
            const QRgb a = QColor(gfx::toQColor(at(img, x, y))).rgb(),
                       b = QColor(gfx::toQColor(at(paper, x, y))).rgb();
            EXPECT_TRUE(close(a, b)) << cx << "," << cy;
        }
    const QRect textInk = gfxtest::inkBounds(img.copy(textArea)),
                paperInk = gfxtest::inkBounds(paper.copy(textArea));
    ASSERT_TRUE(textInk.isValid());
    EXPECT_NEAR(textInk.left(), paperInk.left(), 2);
    EXPECT_NEAR(textInk.right(), paperInk.right(), 2);
    EXPECT_NEAR(textInk.top(), paperInk.top(), 2);
    EXPECT_NEAR(textInk.bottom(), paperInk.bottom(), 2);
    const auto dark = [](QRgb c) { return qGray(c) < 128; };
    EXPECT_NEAR(gfxtest::countPixels(paper.copy(textArea), dark),
                gfxtest::countPixels(img.copy(textArea), dark),
                gfxtest::countPixels(img.copy(textArea), dark) / 5);
    // Spots away from any edge are the same colour.
    for (QPoint spot : {QPoint(80, 60), QPoint(275, 100), QPoint(200, 5), QPoint(100, 245)})
        EXPECT_EQ(at(img, spot.x(), spot.y()), at(paper, spot.x(), spot.y())) << spot.x() << "," << spot.y();
    EXPECT_EQ(at(img, 200, 5), rgb(255, 224, 224));
    EXPECT_EQ(at(paper, 200, 5), rgb(255, 224, 224));
    // Blue under the pink band: exactly the AND on the image; on paper the
    // AND is approximated by multiplying, which comes close.
}
