#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>

#include "RenderTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/gfx/Printer.h"
#include "report/ReportEngineRender.h"

using namespace Qt::StringLiterals;
using namespace rendertest;
using gfx::AreaPattern;
using gfx::BoxShape;
using gfx::Fill;
using gfx::rgb;

namespace {

const int kPink = rgb(255, 224, 224);
const int kGrey = rgb(128, 128, 128);
const int kRose = rgb(224, 192, 192);
const int kWhite = rgb(255, 255, 255);

TEST(ReportEngineRender, QualitiesFollowTheSteps) {
    struct Case {
        double previewStep, printStep, preview, print;
    };
    const Case cases[] = {
        {0, 0, 25, 100}, {10, 10, 50, 100}, {10, -6, 50, 20}, {2, 4, 10, 70}, {-2, 0, -10, 100}};
    for (const Case& c : cases) {
        ReportEngineRender r(nullptr, 21, 29.7, c.previewStep, c.printStep);
        EXPECT_EQ(r.PreviewQuality, c.preview) << c.previewStep;
        EXPECT_EQ(r.PrintQuality, c.print) << c.printStep;
        EXPECT_EQ(r.MarginTop, 0.75);
        EXPECT_EQ(r.MarginLeft, 0.78);
        EXPECT_EQ(r.MarginBottom, 0.75);
        EXPECT_EQ(r.MarginRight, 0.78);
        EXPECT_EQ(r.Gutter, 0);
        EXPECT_FALSE(r.PS);
        EXPECT_TRUE(r.Bitmap.isNull());
        EXPECT_EQ(r.SetPageSize(), std::make_pair(21.0, 29.7));
    }
    ReportEngineRender r(nullptr, 21, 29.7);
    r.SetPreviewQuality(4);
    r.SetPrintQuality(2);
    EXPECT_EQ(r.PreviewQuality, 20);
    EXPECT_EQ(r.PrintQuality, 60);
}

TEST(ReportEngineRender, PreviewBitmapCoversThePageAtThePreviewScale) {
    ReportEngineDocument doc;
    ReportEngineRender r(&doc, 21, 29.7);  // 25 pixels per cm: 525 x 742.5
    r.Create();
    const auto result = r.Render();
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->isNull());
    EXPECT_TRUE(result->sameAs(r.Bitmap));
    EXPECT_EQ(result->width(), 525);
    EXPECT_EQ(result->height(), 743);  // a part of a pixel still gets one
    EXPECT_EQ(r.PS->pageSize(), QSizeF(2100, 2970));
    ASSERT_TRUE(r.PS->viewport());
    EXPECT_EQ(r.PS->viewport()->size(), QSizeF(525, 742.5));
    EXPECT_EQ(result->image().depth(), 32);  // RGB32: 24 bits of colour
    EXPECT_FALSE(result->image().hasAlphaChannel());
}

TEST(ReportEngineRender, AFullPassIsRecordedOnceAndReplayedUntilSomethingMarksItStale) {
    ReportEngineDocument doc;
    auto box = element(ELEMENT_RECTANGLE, 2, 2, 4, 4);
    box->ColorBG = rgb(255, 0, 0);
    doc.SetElement(u"box"_s, box);
    auto r = bareRenderer(&doc);

    ASSERT_TRUE(r->Render());
    const int first = r->Segment;
    const size_t recorded = allPrimitives(*r).size();
    EXPECT_EQ(pixel(r->Bitmap.image(), 75, 75), rgb(255, 0, 0));

    // Nothing that marks the picture stale: the second call replays.
    box->ColorBG = rgb(0, 0, 255);
    r->MarginLeft = 3;
    r->Gutter = 1;
    EXPECT_EQ(r->SetPageSize(0, 0), std::make_pair(21.0, 29.7));
    ASSERT_TRUE(r->Render());
    EXPECT_EQ(r->Segment, first);
    EXPECT_EQ(allPrimitives(*r).size(), recorded);
    EXPECT_EQ(pixel(r->Bitmap.image(), 75, 75), rgb(255, 0, 0));

    // Each of these makes the next call a full pass that reads the document.
    const std::vector<std::pair<const char*, std::function<void()>>> stale = {
        {"SetDocument", [&] { r->SetDocument(&doc); }},
        {"SetPageSize", [&] { r->SetPageSize(21, 29.7); }},
        {"SetPreviewQuality", [&] { r->SetPreviewQuality(5); }},
        {"SetPrintQuality", [&] { r->SetPrintQuality(10); }},
        {"SetDevice", [&] { r->SetDevice(nullptr); }},
    };
    int colour = 0;
    for (const auto& [name, call] : stale) {
        r->MarginLeft = 0;
        r->Gutter = 0;
        box->ColorBG = rgb(0, 0, 10 * ++colour);
        const int before = r->Segment;
        call();
        const auto result = r->Render();
        ASSERT_TRUE(result) << name;
        EXPECT_NE(r->Segment, before) << name;
        EXPECT_EQ(pixel(result->image(), 75, 75), rgb(0, 0, 10 * colour)) << name;
        // Only the newest segment is kept.
        if (before) EXPECT_EQ(r->PS->segment(before), nullptr) << name;
    }

    // A full pass paints over every pixel of the bitmap it reuses; a picture
    // taken from the bitmap before keeps what it showed.
    const QImage earlier = r->Bitmap.image();
    doc.SetElement(u"box"_s);
    r->SetDocument(&doc);
    const auto blank = r->Render();
    ASSERT_TRUE(blank);
    EXPECT_FALSE(bounds(blank->image().copy(0, 3, 520, 737), [](QRgb c) {
                     return c != qRgb(255, 255, 255) && c != qRgb(255, 224, 224);
                 }).isValid());
    EXPECT_EQ(pixel(earlier, 75, 75), rgb(0, 0, 10 * colour));
}

TEST(ReportEngineRender, RenderWithoutAFlagIsAPreview) {
    ReportEngineDocument doc;
    ReportEngineRender r(&doc, 10, 10);
    r.Create();
    ASSERT_TRUE(r.Render());
    // The pink margin bands are there (a printing pass has none).
    const auto& all = allPrimitives(r);
    ASSERT_EQ(all.size(), 1u + 9u);
    EXPECT_EQ(all[1].state.area.color, kPink);
}

TEST(ReportEngineRender, PreviewMarksOnTheDisplayList) {
    ReportEngineDocument doc;
    ReportEngineRender r(&doc, 20, 30, 5, 10);  // 100 page units per cm
    r.MarginLeft = 1;
    r.MarginTop = 1.5;
    r.MarginRight = 2;
    r.MarginBottom = 2.5;
    r.Create();
    ASSERT_TRUE(r.Render());
    const auto& all = allPrimitives(r);
    ASSERT_EQ(all.size(), 1u + 9u);

    // The white page, filled without an outline.
    ASSERT_TRUE(all[0].is<BoxShape>());
    EXPECT_EQ(all[0].as<BoxShape>().corner1, QPointF(0, 0));
    EXPECT_EQ(all[0].as<BoxShape>().corner2, QPointF(2000, 3000));
    EXPECT_EQ(all[0].as<BoxShape>().fill, Fill::Fill);
    EXPECT_EQ(all[0].state.area.color, kWhite);

    // Left, top, right, bottom band, twice: rising hatch ANDed, then falling
    // hatch with the mixing in force before the marks.
    const std::pair<QPointF, QPointF> bands[] = {{{0, 0}, {100, 2850}},
                                                 {{0, 3000}, {1800, 2850}},
                                                 {{1800, 3000}, {2000, 250}},
                                                 {{100, 0}, {2000, 250}}};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i) {
            const gfx::Primitive& p = all[1 + 4 * pass + i];
            ASSERT_TRUE(p.is<BoxShape>());
            EXPECT_EQ(p.as<BoxShape>().corner1, bands[i].first) << pass << i;
            EXPECT_EQ(p.as<BoxShape>().corner2, bands[i].second) << pass << i;
            EXPECT_EQ(p.as<BoxShape>().fill, Fill::Fill);
            const gfx::AreaAttributes expected{
                kPink, pass == 0 ? AreaPattern::HatchRising : AreaPattern::HatchFalling,
                pass == 0 ? gfx::Mix::And : gfx::Mix::Overpaint};
            EXPECT_EQ(p.state.area, expected) << pass << i;
        }

    // The printable area's border, its lower-left corner one unit outside.
    const gfx::Primitive& outline = all[9];
    ASSERT_TRUE(outline.is<BoxShape>());
    EXPECT_EQ(outline.as<BoxShape>().corner1, QPointF(99, 249));
    EXPECT_EQ(outline.as<BoxShape>().corner2, QPointF(1800, 2850));
    EXPECT_EQ(outline.as<BoxShape>().fill, Fill::Outline);
    EXPECT_EQ(outline.state.line, (gfx::LineAttributes{kGrey, 1, gfx::LineType::Solid}));
    // The area attributes are back to those in force before the bands.
    EXPECT_EQ(outline.state.area.pattern, AreaPattern::Solid);
    EXPECT_EQ(outline.state.area.mix, gfx::Mix::Overpaint);
}

TEST(ReportEngineRender, GutterMarksAndPunchHoles) {
    struct Case {
        double gutter, radius;
    };
    for (const Case c : {Case{1.0, 0.3}, Case{0.5, 0.2}}) {
        ReportEngineDocument doc;
        ReportEngineRender r(&doc, 20, 30, 5, 10);
        r.MarginLeft = 1;
        r.MarginTop = 2;
        r.MarginBottom = 2;
        r.Gutter = c.gutter;
        r.Create();
        ASSERT_TRUE(r.Render());
        const auto& all = allPrimitives(r);
        ASSERT_EQ(all.size(), 1u + 14u) << c.gutter;
        // The left band is margin and gutter wide.
        EXPECT_EQ(all[1].as<BoxShape>().corner2.x(), (1 + c.gutter) * 100);

        const double g = c.gutter * 100;
        for (int i = 0; i < 2; ++i) {
            const gfx::Primitive& p = all[10 + i];
            ASSERT_TRUE(p.is<BoxShape>());
            EXPECT_EQ(p.as<BoxShape>().corner1, QPointF(0, 0));
            EXPECT_EQ(p.as<BoxShape>().corner2, QPointF(g, 3000));
            EXPECT_EQ(p.state.area.color, kRose);
            EXPECT_EQ(p.state.area.pattern,
                      i == 0 ? AreaPattern::ShallowRising : AreaPattern::ShallowFalling);
            EXPECT_EQ(p.state.area.mix, i == 0 ? gfx::Mix::And : gfx::Mix::Overpaint);
        }
        // Punch holes at a quarter and three quarters of the printable height.
        const double ys[] = {200 + 2600 / 4.0, 200 + 3 * 2600 / 4.0};
        for (int i = 0; i < 2; ++i) {
            const gfx::Primitive& p = all[12 + i];
            ASSERT_TRUE(p.is<gfx::ArcShape>());
            const auto& hole = p.as<gfx::ArcShape>();
            EXPECT_TRUE(near(hole.center, QPointF(g / 2, ys[i]))) << c.gutter;
            EXPECT_NEAR(hole.radiusX, c.radius * 100, 1e-9) << c.gutter;
            EXPECT_NEAR(hole.radiusY, c.radius * 100, 1e-9) << c.gutter;
            EXPECT_EQ(hole.sweepAngle, 360);
            EXPECT_EQ(hole.fill, Fill::FillAndOutline);
            EXPECT_EQ(p.state.area, (gfx::AreaAttributes{kWhite, AreaPattern::Solid, gfx::Mix::Overpaint}));
            EXPECT_EQ(p.state.line.color, kGrey);
        }
        // The gutter's inner edge, drawn after the area attributes are put back.
        const gfx::Primitive& edge = all[14];
        ASSERT_TRUE(edge.is<gfx::LineShape>());
        EXPECT_EQ(edge.as<gfx::LineShape>().from, QPointF(g, 0));
        EXPECT_EQ(edge.as<gfx::LineShape>().to, QPointF(g, 3000));
        EXPECT_EQ(edge.state.line.color, kGrey);
        EXPECT_EQ(edge.state.area, (gfx::AreaAttributes{kRose, AreaPattern::Solid, gfx::Mix::Overpaint}));
    }
}

TEST(ReportEngineRender, SavedPreviewShowsTheMarksOverAWhitePage) {
    const QTemporaryDir dir;
    ReportEngineDocument doc;
    auto black = element(ELEMENT_RECTANGLE, 0, 10, 1.5, 2);  // under the left band
    black->ColorBG = rgb(0, 0, 0);
    doc.SetElement(u"black"_s, black);
    ReportEngineRender r(&doc, 10, 20, 4, 10);  // 20 pixels per cm: 200 x 400
    r.MarginLeft = 1;
    r.MarginRight = 1;
    r.MarginTop = 1;
    r.MarginBottom = 1;
    r.Gutter = 0.5;
    r.Create();
    ASSERT_TRUE(r.Render());
    const QString file = dir.filePath(u"marks.png"_s);
    ASSERT_TRUE(r.SaveImage(file, gfx::ImageFormat::Png));
    const QImage img = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(200, 400));

    // Inside the printable area the page is white (the bands include their
    // inner edge pixels; the outline stands one pixel further out).
    const QRect inner(QPoint(31, 21), QPoint(179, 379));
    int notWhite = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) notWhite += pixel(img, x, y) != kWhite;
    EXPECT_EQ(notWhite, 0);
    // The bands carry pink hatch lines in both directions; the outline is grey.
    int pink = 0;
    for (int x = 181; x < 200; ++x)
        for (int y = 21; y < 380; ++y) pink += pixel(img, x, y) == kPink;
    EXPECT_GT(pink, 19 * 359 / 8);
    EXPECT_EQ(pixel(img, 180, 200), kGrey);  // right edge of the printable area
    EXPECT_EQ(pixel(img, 29, 200), kGrey);   // left edge, one unit outside the band
    EXPECT_EQ(pixel(img, 100, 19), kGrey);   // one unit below the bottom margin line
    // The black box under the left band stays black: pink AND black is black,
    // and the falling hatch paints only its own lines.
    int blackUnderBand = 0;
    for (int x = 10; x < 30; ++x) blackUnderBand += pixel(img, x, 210) == rgb(0, 0, 0);
    EXPECT_GT(blackUnderBand, 15);
    // The punch hole: white inside, grey rim; the gutter edge is a grey line.
    const int holeY = int(20 + (400 - 40) / 4.0);
    EXPECT_EQ(pixel(img, 5, holeY), kWhite);
    EXPECT_EQ(pixel(img, 10, 300), kGrey);
    // The gutter is hatched in rose.
    int rose = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 100; ++y) rose += pixel(img, x, y) == kRose;
    EXPECT_GT(rose, 50);
}

TEST(ReportEngineRender, SaveImageNeedsAnUpToDatePreviewBitmap) {
    const QTemporaryDir dir;
    ReportEngineDocument doc;
    ReportEngineRender r(&doc, 4, 3);
    r.Create();
    const QString file = dir.filePath(u"page.png"_s);
    EXPECT_FALSE(r.SaveImage(file, gfx::ImageFormat::Png));  // before any render
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(r.Render());
    r.SetDocument(&doc);
    EXPECT_FALSE(r.SaveImage(file, gfx::ImageFormat::Png));  // stale
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(r.Render());
    struct Format {
        gfx::ImageFormat format;
        const char* name;
    };
    for (const Format f : {Format{gfx::ImageFormat::Bmp, "bmp"}, Format{gfx::ImageFormat::Jpeg, "jpeg"},
                           Format{gfx::ImageFormat::Png, "png"}, Format{gfx::ImageFormat::Gif, "gif"}}) {
        const QString path = dir.filePath(u"page."_s + QString::fromLatin1(f.name));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file of that name");
        old.close();
        ASSERT_TRUE(r.SaveImage(path, f.format)) << f.name;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(f.name)) << f.name;
        EXPECT_EQ(reader.size(), QSize(100, 75)) << f.name;
    }
    // A write that fails is reported, and an existing file keeps its content.
    EXPECT_FALSE(r.SaveImage(dir.filePath(u"no/such/folder/page.png"_s), gfx::ImageFormat::Png));
}

TEST(ReportEngineRender, APageSizeThatIsNotPositiveFailsWithoutWritingAnything) {
    const QTemporaryDir dir;
    const QString file = dir.filePath(u"page.png"_s);
    ReportEngineDocument doc;
    doc.SetElement(u"t"_s, text(u"x"_s, 1, 1, 2, 1, ALIGN_LEFT, ALIGN_BOTTOM));
    struct Case {
        double width, height, previewStep, printStep;
    };
    const Case cases[] = {{0, 29.7, 5, 10},   {21, 0, 5, 10},     {-21, 29.7, 5, 10},
                          {21, -1, 5, 10},    {21, 29.7, -1, 10}, {21, 29.7, 5, -10},
                          {21, 29.7, 5, -20}, {NAN, 29.7, 5, 10}, {21, INFINITY, 5, 10}};
    for (const Case& c : cases) {
        // A good page first, so that a stale bitmap would be there to save.
        ReportEngineRender r(&doc, 21, 29.7);
        r.Create();
        ASSERT_TRUE(r.Render());
        r.SetPreviewQuality(c.previewStep);
        r.SetPrintQuality(c.printStep);
        r.SetPageSize(c.width, c.height);
        EXPECT_FALSE(r.Render()) << c.width << " x " << c.height << " steps " << c.previewStep << " "
                                 << c.printStep;
        EXPECT_TRUE(r.Bitmap.isNull());
        EXPECT_FALSE(r.SaveImage(file, gfx::ImageFormat::Png));
        EXPECT_FALSE(QFile::exists(file));
        // A later good page draws again.
        r.SetPreviewQuality(5);
        r.SetPrintQuality(10);
        r.SetPageSize(2, 2);
        const auto again = r.Render();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->width(), 50);
    }
    // A renderer made with a page of no size fails at once.
    ReportEngineRender empty(&doc, 0, 0);
    empty.Create();
    EXPECT_FALSE(empty.Render());
    EXPECT_FALSE(empty.SaveImage(file, gfx::ImageFormat::Png));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ReportEngineRender, NoDocumentOrNoElementsGivesAWhitePageWithMarks) {
    for (bool withDocument : {false, true}) {
        ReportEngineDocument doc;
        ReportEngineRender r(withDocument ? &doc : nullptr, 4, 4, 2, 10);  // 10 pixels per cm
        r.MarginLeft = r.MarginRight = r.MarginTop = r.MarginBottom = 0.5;
        const auto page = r.Render();  // without Create: the renderer makes its own space
        ASSERT_TRUE(page);
        const QImage img = page->image();
        ASSERT_EQ(img.size(), QSize(40, 40));
        // White inside the outline, grey outline, pink hatch in the bands and
        // no other colour anywhere.
        EXPECT_EQ(bounds(img, near(kGrey, 0)), QRect(QPoint(4, 4), QPoint(35, 35)));
        EXPECT_FALSE(
            bounds(img.copy(6, 5, 29, 29), [](QRgb c) { return c != qRgb(255, 255, 255); }).isValid());
        EXPECT_TRUE(bounds(img, near(kPink, 0)).isValid());
        EXPECT_FALSE(bounds(img, [](QRgb c) {
                         return c != qRgb(255, 255, 255) && c != qRgb(255, 224, 224) &&
                                c != qRgb(128, 128, 128);
                     }).isValid());
    }
}

TEST(ReportEngineRender, ElementsOfUnknownTypeAreSkipped) {
    std::vector<ElementPtr> items;
    for (int type : {0, 9, -1, 100}) {
        auto e = element(type, 1, 1, 2, 2);
        e->ColorBG = rgb(255, 0, 0);
        e->Border = border(0, 0.1, rgb(0, 0, 0));
        e->Text = u"text"_s;
        e->HorizontalAlign = ALIGN_LEFT;
        e->VerticalAlign = ALIGN_BOTTOM;
        e->Radius = 0.5;
        items.push_back(e);
    }
    EXPECT_TRUE(drawn(items).empty());
}

class PaintedWindow : public QWidget {
  public:
    std::function<void()> onPaint;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (onPaint) onPaint();
    }
};

TEST(ReportEngineRender, WindowTargetStretchesThePageAndReplaysOnRepaint) {
    ReportEngineDocument doc;
    auto box = element(ELEMENT_RECTANGLE, 0, 0, 2, 2);  // lower-left quarter of a 4 x 4 page
    box->ColorBG = rgb(0, 0, 255);
    doc.SetElement(u"box"_s, box);
    ReportEngineRender r(&doc, 4, 4, 10, 10);
    r.MarginLeft = r.MarginRight = r.MarginTop = r.MarginBottom = 0;
    r.Create();
    ASSERT_TRUE(r.Render());
    EXPECT_FALSE(r.Bitmap.isNull());

    PaintedWindow window;
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.resize(80, 40);
    r.SetDevice(&window);
    EXPECT_TRUE(r.Bitmap.isNull());  // a device drops the preview bitmap
    EXPECT_FALSE(r.SaveImage(u"unused.png"_s, gfx::ImageFormat::Png));

    // Outside the paint event the window cannot be drawn on.
    EXPECT_FALSE(r.Render());

    std::optional<gfx::Bitmap> result;
    window.onPaint = [&] { result = r.Render(); };
    QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isNull());
    const int segment = r.Segment;
    EXPECT_EQ(bounds(shot, near(rgb(0, 0, 255), 0)), QRect(QPoint(0, 0), QPoint(40, 20)));

    // A bigger window: the same segment, refitted to the new size.
    window.resize(160, 160);
    result.reset();
    shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(result);
    EXPECT_EQ(r.Segment, segment);
    EXPECT_EQ(bounds(shot, near(rgb(0, 0, 255), 0)), QRect(QPoint(0, 0), QPoint(80, 80)));

    // Back to the bitmap target: a full pass makes a new bitmap.
    r.SetDevice(nullptr);
    const auto back = r.Render();
    ASSERT_TRUE(back);
    ASSERT_FALSE(back->isNull());
    EXPECT_EQ(back->width(), 200);
    EXPECT_EQ(pixel(back->image(), 50, 50), rgb(0, 0, 255));
}

TEST(ReportEngineRender, PrintingShiftsElementsBlanksTheMarginsAndReplaysTheNextCopy) {
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(u"copies.pdf"_s);
    gfx::Printer printer = gfx::Printer::pdf(pdf, 300);
    printer.setMargins(50, 60, 70, 80);  // left, top, right, bottom in 0.1 mm
    ASSERT_EQ(printer.paperSize(), (gfx::PaperSize{2100, 2970, 50, 80}));

    ReportEngineDocument doc;
    auto box = element(ELEMENT_RECTANGLE, 3, 4, 5, 6);
    box->ColorBG = rgb(255, 0, 0);
    doc.SetElement(u"box"_s, box);
    auto label = text(u"Label"_s, 3, 12, 5, 1, ALIGN_LEFT, ALIGN_BOTTOM, 0.3);
    doc.SetElement(u"label"_s, label);
    ReportEngineRender r(&doc, 21, 29.7, 10, 10);
    r.MarginLeft = 1;
    r.MarginTop = 1.5;
    r.MarginRight = 2;
    r.MarginBottom = 2.5;
    r.Gutter = 0.5;
    r.Create();

    // Printing needs a printer, and the printer needs a running job.
    EXPECT_FALSE(r.Render(true));
    EXPECT_EQ(r.PrintQuality, 100);
    r.SetPrintQuality(-6);
    r.SetDevice(printer);
    EXPECT_FALSE(r.Render(true));

    ASSERT_TRUE(printer.startJob(u"copies"_s));
    const auto first = r.Render(true);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isNull());
    EXPECT_EQ(r.PreviewQuality, 100);
    EXPECT_EQ(r.PrintQuality, 100);
    EXPECT_EQ(box->OffsetX, 3);
    EXPECT_EQ(box->OffsetY, 4);
    EXPECT_EQ(r.PS->pageSize(), QSizeF(2100, 2970));
    EXPECT_EQ(r.PS->units(), gfx::Units::TenthMillimetres);

    const auto& all = allPrimitives(r);
    ASSERT_EQ(all.size(), 1u + 2u + 4u);  // page, box, text, four white bands
    // Offsets of 5 and 8 mm: 0.5 and 0.8 cm less.
    EXPECT_EQ(all[1].as<BoxShape>().corner1, QPointF(300 - 50, 400 - 80));
    EXPECT_EQ(all[1].as<BoxShape>().corner2, QPointF(800 - 50, 1000 - 80));
    EXPECT_TRUE(near(all[2].as<gfx::TextShape>().point, QPointF(300 - 50, 1200 - 80)));
    EXPECT_EQ(all[2].state.font.height, 30);  // 0.3 cm at 100 units per cm: 3 mm
    // The bands are the sheet's margins: moved by the offsets as well.
    const QPointF shift(50, 80);
    const std::pair<QPointF, QPointF> bands[] = {{QPointF(0, 0) - shift, QPointF(150, 2820) - shift},
                                                 {QPointF(0, 2970) - shift, QPointF(1900, 2820) - shift},
                                                 {QPointF(1900, 2970) - shift, QPointF(2100, 250) - shift},
                                                 {QPointF(150, 0) - shift, QPointF(2100, 250) - shift}};
    for (int i = 0; i < 4; ++i) {
        const gfx::Primitive& p = all[3 + i];
        EXPECT_EQ(p.as<BoxShape>().corner1, bands[i].first) << i;
        EXPECT_EQ(p.as<BoxShape>().corner2, bands[i].second) << i;
        EXPECT_EQ(p.as<BoxShape>().fill, Fill::Fill);
        EXPECT_EQ(p.state.area, (gfx::AreaAttributes{kWhite, AreaPattern::Solid, gfx::Mix::Overpaint}));
    }

    // The second copy replays the recorded page.
    const int segment = r.Segment;
    box->ColorBG = rgb(0, 0, 255);
    ASSERT_TRUE(printer.newPage());
    ASSERT_TRUE(r.Render(true));
    EXPECT_EQ(r.Segment, segment);
    ASSERT_TRUE(printer.endJob());

    ASSERT_EQ(pdfPages(pdf), 2);
    const QImage page1 = rasterizePdf(pdf, 100, 1), page2 = rasterizePdf(pdf, 100, 2);
    ASSERT_FALSE(page1.isNull());
    EXPECT_EQ(page1, page2);
    EXPECT_TRUE(bounds(page1, near(rgb(255, 0, 0))).isValid());
    EXPECT_FALSE(bounds(page1, near(kPink, 8)).isValid());  // no preview marks on paper
}

}  // namespace
