// One element of every type, drawn to a PNG at the print preview's scale and to
// a PDF through a printer with unprintable margins; the PDF, turned back into a
// picture, must put every element where its centimetres say.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTemporaryDir>

#include "RenderTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/gfx/Printer.h"

using namespace Qt::StringLiterals;
using namespace rendertest;
using gfx::rgb;

namespace {

const int kTextColor = rgb(0, 0, 160);
const int kFrameFill = rgb(255, 255, 0);
const int kRectFill = rgb(255, 0, 0);
const int kEllipseFill = rgb(0, 200, 0);
const int kLineColor = rgb(0, 0, 255);
const int kPictureColor = rgb(0, 255, 255);
const int kHeaderFill = rgb(255, 160, 0);
const int kCellFill = rgb(160, 160, 255);
const int kGridColor = rgb(128, 0, 128);

// A box in cm: left, bottom, right, top.
struct Cm {
    double left, bottom, right, top;
};

struct EveryType {
    QTemporaryDir dir;
    ReportEngineDocument doc;
    Cm text{2, 25, 0, 0};  // left and baseline only
    Cm framed{2, 22, 8, 23.5};
    Cm rect{10, 22, 14, 24};
    Cm ellipse{15, 22, 19, 24};
    Cm line{2, 20, 12, 20};  // 0.1 cm wide
    Cm picture{14, 17, 17, 19};
    Cm header{2, 15, 10, 16};  // the table's header row
    Cm cells{2, 14 - 0.01, 10, 15 - 0.01};
    Cm grid{2, 9, 8.5, 9.4};

    EveryType() {
        auto t = rendertest::text(u"Hello"_s, 2, 25, 8, 1, ALIGN_LEFT, ALIGN_BOTTOM, 0.6);
        t->ColorFG = kTextColor;
        doc.SetElement(u"text"_s, t);

        auto f = element(ELEMENT_FRAMED_TEXT, 2, 22, 6, 1.5);
        f->ColorBG = kFrameFill;
        f->Text = u"Рамка"_s;
        f->HorizontalAlign = ALIGN_CENTER;
        f->VerticalAlign = ALIGN_MIDDLE;
        f->FontFace = u"DejaVu Sans"_s;
        f->FontSize = 0.5;
        f->ColorFG = rgb(0, 0, 0);
        doc.SetElement(u"framed"_s, f);

        auto r = element(ELEMENT_RECTANGLE, 10, 22, 4, 2);
        r->ColorBG = kRectFill;
        r->Radius = 0.2;
        doc.SetElement(u"rect"_s, r);

        auto e = element(ELEMENT_ELLIPSE, 15, 22, 4, 2);
        e->ColorBG = kEllipseFill;
        doc.SetElement(u"ellipse"_s, e);

        auto l = element(ELEMENT_LINE, 2, 20, 10, 0);
        l->Border = ReportEngineElementBorder(0, 0.1, kLineColor);
        doc.SetElement(u"line"_s, l);

        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(gfx::toQColor(kPictureColor));
        const QString file = dir.filePath(u"picture.png"_s);
        img.save(file, "PNG");
        auto p = element(ELEMENT_PICTURE, 14, 17, 3, 2);
        p->Image = file;
        doc.SetElement(u"picture"_s, p);

        auto table = element(ELEMENT_TABLE, 2, 12, 8, 4);
        for (double w : {0.25, 0.75}) {
            auto h = element(ELEMENT_TEXT, 0, 0, w, 1);
            h->ColorBG = kHeaderFill;
            h->HorizontalAlign = ALIGN_LEFT;
            h->VerticalAlign = ALIGN_MIDDLE;
            h->Text = u"H"_s;
            h->FontFace = u"Arial"_s;
            h->FontSize = 0.4;
            table->Headers.append(h);
        }
        QList<ElementPtr> row;
        for (int c = 0; c < 2; ++c) {
            auto cell = std::make_shared<ReportEngineElement>();
            cell->Height = 1;
            cell->ColorBG = kCellFill;
            cell->Text = QString::number(c);
            row.append(cell);
        }
        table->Rows.append(row);
        doc.SetElement(u"table"_s, table);

        auto g = element(ELEMENT_GRID, 2, 9, 6.5, 0.4);
        g->Radius = 0.5;
        g->Border = ReportEngineElementBorder(0, 0.03, kGridColor);
        doc.SetElement(u"grid"_s, g);
    }
};

// Pixel bounds of a colour in cm, y from the bottom.
Cm inCm(const QRect& px, double pixelsPerCm) {
    return {px.left() / pixelsPerCm, px.top() / pixelsPerCm, (px.right() + 1) / pixelsPerCm,
            (px.bottom() + 1) / pixelsPerCm};
}

void expectBox(const QImage& img, double pixelsPerCm, int color, int tolerance, const Cm& want, double eps,
               const char* what) {
    const QRect px = bounds(img, near(color, tolerance));
    ASSERT_TRUE(px.isValid()) << what;
    const Cm got = inCm(px, pixelsPerCm);
    EXPECT_NEAR(got.left, want.left, eps) << what << " left";
    EXPECT_NEAR(got.bottom, want.bottom, eps) << what << " bottom";
    EXPECT_NEAR(got.right, want.right, eps) << what << " right";
    EXPECT_NEAR(got.top, want.top, eps) << what << " top";
}

// The left side bearing of "H" in cm for a font of that em height.
double leftBearingCm(const QString& family, double emCm) {
    QFont f(family);
    f.setPixelSize(1000);
    QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(f, &device).leftBearing(u'H') / 1000 * emCm;
}

void expectEveryType(const EveryType& t, const QImage& img, double pixelsPerCm, double eps, int tolerance) {
    expectBox(img, pixelsPerCm, kRectFill, tolerance, t.rect, eps, "rectangle");
    expectBox(img, pixelsPerCm, kEllipseFill, tolerance, t.ellipse, eps, "ellipse");
    expectBox(img, pixelsPerCm, kFrameFill, tolerance, t.framed, eps, "framed text");
    expectBox(img, pixelsPerCm, kLineColor, tolerance, {2 - 0.05, 20 - 0.05, 12 + 0.05, 20 + 0.05}, eps,
              "line");
    expectBox(img, pixelsPerCm, kPictureColor, tolerance, t.picture, eps, "picture");
    expectBox(img, pixelsPerCm, kHeaderFill, tolerance, t.header, eps, "table header");
    expectBox(img, pixelsPerCm, kCellFill, tolerance, t.cells, eps, "table cells");
    expectBox(img, pixelsPerCm, kGridColor, tolerance, {2 - 0.015, 9 - 0.015, 8.5 + 0.015, 9.4 + 0.015}, eps,
              "grid");

    // Grid ticks every 0.5 cm: count the columns of grid colour half-way up.
    const int row = img.height() - 1 - int(9.2 * pixelsPerCm);
    int ticks = 0;
    bool inside = false;
    for (int x = 0; x < img.width(); ++x) {
        const bool on = near(kGridColor, tolerance)(img.pixel(x, row));
        if (on && !inside) {
            ++ticks;
            EXPECT_NEAR(x / pixelsPerCm, 2 + 0.5 * (ticks - 1) - 0.015, eps) << "tick " << ticks;
        }
        inside = on;
    }
    EXPECT_EQ(ticks, 14);

    // The text: its "H" starts one side bearing right of the anchor and
    // stands on the baseline at 25 cm.
    const QRect ink = bounds(img, near(kTextColor, tolerance + 40));
    ASSERT_TRUE(ink.isValid());
    const Cm got = inCm(ink, pixelsPerCm);
    EXPECT_NEAR(got.left, t.text.left + leftBearingCm(u"Arial"_s, 0.6), eps) << "text left";
    EXPECT_NEAR(got.bottom, t.text.bottom, eps) << "text baseline";
}

TEST(ReportEngineRenderOutput, EveryTypeOnThePreviewPng) {
    EveryType t;
    ReportEngineRender r(&t.doc, 21, 29.7, 10, 10);  // the print preview's 50 pixels per cm
    r.Create();
    ASSERT_TRUE(r.Render());
    const QString png = t.dir.filePath(u"every.png"_s);
    ASSERT_TRUE(r.SaveImage(png, gfx::ImageFormat::Png));
    const QImage img = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(1050, 1485));
    // One pixel is 0.2 mm; the pixel model puts both corners inside.
    expectEveryType(t, img, 50, 0.041, 0);
}

TEST(ReportEngineRenderOutput, EveryTypeOnAPdfPageWithUnprintableMargins) {
    EveryType t;
    const QString pdf = t.dir.filePath(u"every.pdf"_s);
    gfx::Printer printer = gfx::Printer::pdf(pdf, 600);
    printer.setMargins(50, 70, 60, 80);  // left, top, right, bottom in 0.1 mm
    ASSERT_EQ(printer.paperSize(), (gfx::PaperSize{2100, 2970, 50, 80}));

    ReportEngineRender r(&t.doc, 21, 29.7, 10, 10);
    r.MarginLeft = 0.5;
    r.MarginTop = 0.7;
    r.MarginRight = 0.6;
    r.MarginBottom = 0.8;
    r.SetDevice(printer);
    ASSERT_TRUE(printer.startJob(u"every type"_s));
    ASSERT_TRUE(r.Render(true));
    ASSERT_TRUE(printer.endJob());

    const int dpi = 300;
    const QImage img = rasterizePdf(pdf, dpi);
    ASSERT_FALSE(img.isNull());
    ASSERT_EQ(img.width(), 2480);
    ASSERT_NEAR(img.height(), 3508, 1);  // 297 mm is 3507.9 pixels
    expectEveryType(t, img, dpi / 2.54, 0.05, 40);

    // The margin bands are blank paper: nothing but white left of 1 cm
    // (0.5 cm offset + 0.5 cm band) and below 1.6 cm.
    const int left = int(1.0 * dpi / 2.54), bottom = int(1.6 * dpi / 2.54);
    EXPECT_FALSE(bounds(img.copy(0, 0, left, img.height()), [](QRgb c) { return qGray(c) < 250; }).isValid());
    EXPECT_FALSE(bounds(img.copy(0, img.height() - bottom, img.width(), bottom), [](QRgb c) {
                     return qGray(c) < 250;
                 }).isValid());
}

TEST(ReportEngineRenderOutput, AFormStandingOnTheMarginLinesKeepsItsEdgesOnPaper) {
    // Sheet margins of 10 mm (left) and 12 mm (bottom) on a printer whose
    // printable area starts 5 mm and 8 mm in: a box standing on both margin
    // lines. The blank margin bands are the sheet's, so they end where the
    // box begins, wherever the printable area starts.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"margins.pdf"_s);
    gfx::Printer printer = gfx::Printer::pdf(pdf, 600);
    printer.setMargins(50, 70, 60, 80);
    ReportEngineDocument doc;
    auto box = element(ELEMENT_RECTANGLE, 1.0, 1.2, 3, 2);
    box->ColorBG = kRectFill;
    doc.SetElement(u"box"_s, box);
    ReportEngineRender r(&doc, 21, 29.7, 10, 10);
    r.MarginLeft = 1.0;
    r.MarginBottom = 1.2;
    r.MarginTop = 0;
    r.MarginRight = 0;
    r.SetDevice(printer);
    ASSERT_TRUE(printer.startJob(u"margins"_s));
    ASSERT_TRUE(r.Render(true));
    ASSERT_TRUE(printer.endJob());

    const int dpi = 300;
    const QImage img = rasterizePdf(pdf, dpi);
    ASSERT_FALSE(img.isNull());
    const QRect red = bounds(img, near(kRectFill));
    ASSERT_TRUE(red.isValid());
    const double cm = 2.54 / dpi;
    // (y counted upwards: top() is the lowest row.)
    EXPECT_NEAR(red.left() * cm, 1.0, 0.02);
    EXPECT_NEAR(red.top() * cm, 1.2, 0.02);
    EXPECT_NEAR((red.right() + 1) * cm, 4.0, 0.02);
    EXPECT_NEAR((red.bottom() + 1) * cm, 3.2, 0.02);
}

}  // namespace
