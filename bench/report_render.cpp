// Rendering speed of the report renderer on a dense form-like A4 page: three
// bank slips of twelve combed fields each (a label, a character comb, the
// spread field text and a rule), frames, titles, stamps, a table and a
// multi-line footer; more than 150 elements.
//
//   bench_report_render [benchmark flags]
//   bench_report_render --shot=<file.png>   writes the page at the print
//                                            preview's 50 pixels per cm and ends
//   bench_report_render --paired[=runs]     (default 11) rounds of a full pass
//                                            of the page and of a page of its
//                                            texts alone, each beside its anchor
//                                            in the same round: a plain QPainter
//                                            drawing the same texts with the same
//                                            fonts at the same places onto an
//                                            image of the same size; prints
//                                            min/median/max of the times and of
//                                            the per-round ratios
//   bench_report_render --instructions      the instructions of one full pass of
//                                            each page and of each anchor (the
//                                            pass after a warm-up), when run under
//                                            valgrind --tool=callgrind --instr-atstart=no
//
// Run with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "BenchFigures.h"
#include "Callgrind.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/PrimitivePainter.h"
#include "platform/gfx/Printer.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineRender.h"

namespace {

using ElementPtr = std::shared_ptr<ReportEngineElement>;

// Builds an element of the given type with its box in centimetres (the page is 21.0 by 29.7);
// every other field keeps the default of ReportEngineElement, so callers set borders, colours and
// text afterwards.
ElementPtr make(int type, double x, double y, double w, double h) {
    auto e = std::make_shared<ReportEngineElement>();
    e->Type = type;
    e->OffsetX = x;
    e->OffsetY = y;
    e->Width = w;
    e->Height = h;
    return e;
}

// A black Arial text element; the field values reuse it and then override the colour and the
// bottom margin.
ElementPtr label(const QString& text, double x, double y, double w, double h, int hAlign, int vAlign,
                 double size, bool bold = false) {
    auto e = make(ELEMENT_TEXT, x, y, w, h);
    e->Text = text;
    e->HorizontalAlign = hAlign;
    e->VerticalAlign = vAlign;
    e->FontFace = QStringLiteral("Arial");
    e->FontSize = size;
    e->Bold = bold;
    e->ColorFG = gfx::rgb(0, 0, 0);
    return e;
}

// The twelve labels of a slip, indexed like kValues: row i of every slip shows kLabels[i] above
// its comb and kValues[i] inside it.
const QString kLabels[] = {
    QStringLiteral("Платете на - име на получателя"),
    QStringLiteral("IBAN на получателя"),
    QStringLiteral("BIC на банката на получателя"),
    QStringLiteral("При банка - име на банката"),
    QStringLiteral("Вид валута"),
    QStringLiteral("Сума"),
    QStringLiteral("Основание за плащане"),
    QStringLiteral("Още пояснения"),
    QStringLiteral("Наредител - име"),
    QStringLiteral("IBAN на наредителя"),
    QStringLiteral("BIC на банката на наредителя"),
    QStringLiteral("Платежна система"),
};
const QString kValues[] = {
    QStringLiteral("ТЕСТОВА ФИРМА ЕООД"),
    QStringLiteral("BG80BNBG96611020345678"),
    QStringLiteral("BNBGBGSD"),
    QStringLiteral("БЪЛГАРСКА НАРОДНА БАНКА"),
    QStringLiteral("BGN"),
    QStringLiteral("1234,56"),
    QStringLiteral("ФАКТУРА 0000012345"),
    QStringLiteral("ДОГОВОР 17/2024"),
    QStringLiteral("НАРЕДИТЕЛ АД"),
    QStringLiteral("BG18RZBB91550123456789"),
    QStringLiteral("RZBBBGSF"),
    QStringLiteral("БИСЕРА"),
};

// One slip 9 cm high whose frame's lower edge is at y.
void addSlip(ReportEngineDocument& doc, int n, double y) {
    // The trailing space keeps element names unique and readable, e.g. "slip1 frame" or "slip1 7
    // value"; SetElement is keyed by these names, so a clash would leave fewer elements on the
    // page.
    const QString p = QStringLiteral("slip%1 ").arg(n);
    auto frame = make(ELEMENT_RECTANGLE, 1.7, y, 18.3, 8.9);
    frame->Border = ReportEngineElementBorder(2, 0.02, gfx::rgb(192, 192, 192));
    doc.SetElement(p + QStringLiteral("frame"), frame);

    // 8.05 + 0.6 puts the title's top at y + 8.65, inside the frame, which ends at y + 8.9.
    auto title = make(ELEMENT_FRAMED_TEXT, 2.0, y + 8.05, 10.5, 0.6);
    title->Text = QStringLiteral("ПРЕВОДНО НАРЕЖДАНЕ ЗА КРЕДИТЕН ПРЕВОД");
    title->ColorBG = gfx::rgb(235, 235, 235);
    title->Border = ReportEngineElementBorder(0, 0.04, gfx::rgb(0, 0, 0));
    title->HorizontalAlign = ALIGN_CENTER;
    title->VerticalAlign = ALIGN_MIDDLE;
    title->FontFace = QStringLiteral("Arial");
    title->FontSize = 0.35;
    title->Bold = true;
    title->ColorFG = gfx::rgb(0, 0, 0);
    doc.SetElement(p + QStringLiteral("title"), title);

    // The stamp sits in the lower right corner, from x 17.0 to 19.6, within the frame, which spans
    // 1.7 to 20.0.
    auto stamp = make(ELEMENT_ELLIPSE, 17.0, y + 0.2, 2.6, 1.8);
    stamp->Border = ReportEngineElementBorder(1, 0.02, gfx::rgb(0, 0, 128));
    doc.SetElement(p + QStringLiteral("stamp"), stamp);

    // Each of the 12 rows adds four elements (label, comb, value, rule), so a slip holds 3 + 48 =
    // 51 elements and three slips hold 153.
    for (int i = 0; i < 12; ++i) {
        // Rows go downward from the top: i = 0 gives y + 7.3 and i = 11 gives y + 0.7, so the
        // lowest comb still clears the frame's lower edge at y.
        const double row = y + 7.3 - i * 0.6;
        const QString f = p + QString::number(i);
        // The label spans row + 0.36 to row + 0.56, just above the comb, which spans row to row +
        // 0.35.
        doc.SetElement(f + QStringLiteral(" label"),
                       label(kLabels[i], 2.2, row + 0.36, 13.0, 0.2, ALIGN_LEFT, ALIGN_BOTTOM, 0.18));
        auto comb = make(ELEMENT_GRID, 2.2, row, 13.0, 0.35);
        comb->Radius = 0.5;
        comb->Border = ReportEngineElementBorder(0, 0.02, gfx::rgb(0, 0, 0));
        doc.SetElement(f + QStringLiteral(" comb"), comb);
        // leftJustified(26, ' ', true) pads with spaces or cuts every value to exactly 26
        // characters, so ALIGN_SPREAD always spreads the same number of characters across the 13
        // cm comb.
        auto value = label(kValues[i].leftJustified(26, u' ', true), 2.2, row, 13.0, 0.35, ALIGN_SPREAD,
                           ALIGN_BOTTOM, 0.3, true);
        value->MarginBottom = 0.06;
        value->ColorFG = gfx::rgb(0, 0, 140);
        doc.SetElement(f + QStringLiteral(" value"), value);
        // Height 0 makes this a horizontal rule 1.4 long to the right of the comb; its line width
        // comes from the border.
        auto rule = make(ELEMENT_LINE, 15.5, row, 1.4, 0);
        rule->Border = ReportEngineElementBorder(0, 0.02, gfx::rgb(0, 0, 0));
        doc.SetElement(f + QStringLiteral(" rule"), rule);
    }
}

std::unique_ptr<ReportEngineDocument> denseForm() {
    auto doc = std::make_unique<ReportEngineDocument>();
    doc->SetProperty(QStringLiteral("Type"), QStringLiteral("Преводно нареждане"));
    doc->SetProperty(QStringLiteral("Width"), QStringLiteral("21.0"));
    doc->SetProperty(QStringLiteral("Height"), QStringLiteral("29.7"));
    // With y = 20, 11 and 2, the 8.9-high frames span 20–28.9, 11–19.9 and 2–10.9, leaving 0.1
    // between slips and room below 2 for the table and the footer.
    for (int n = 0; n < 3; ++n) addSlip(*doc, n, 20.0 - n * 9.0);

    // The table reaches from 0.85 to 1.75, below the lowest slip; together with the footer it
    // brings the page to 155 named elements.
    auto table = make(ELEMENT_TABLE, 1.7, 0.85, 11.0, 0.9);
    // The middle width, 0.5, is matched exactly (the literals compare equal), so that column is
    // headed "Подпис" and the other two "Дата".
    for (double w : {0.2, 0.5, 0.3}) {
        auto h = make(ELEMENT_TEXT, 0, 0, w, 0.45);
        h->Text = w == 0.5 ? QStringLiteral("Подпис") : QStringLiteral("Дата");
        h->ColorBG = gfx::rgb(220, 220, 220);
        h->HorizontalAlign = ALIGN_CENTER;
        h->VerticalAlign = ALIGN_MIDDLE;
        h->FontFace = QStringLiteral("Arial");
        h->FontSize = 0.25;
        h->ColorFG = gfx::rgb(0, 0, 0);
        h->Border = ReportEngineElementBorder(0, 0.02, gfx::rgb(0, 0, 0));
        table->Headers.append(h);
    }
    // A single body row of three cells that set only a height and a dash; the headings live in
    // Headers, not in the document's element map.
    QList<ElementPtr> row;
    for (int c = 0; c < 3; ++c) {
        auto cell = std::make_shared<ReportEngineElement>();
        cell->Height = 0.4;
        cell->Text = QStringLiteral("—");
        row.append(cell);
    }
    table->Rows.append(row);
    doc->SetElement(QStringLiteral("signatures"), table);

    doc->SetElement(QStringLiteral("footer"),
                    label(QStringLiteral("Попълва се от наредителя\r\nи се представя в два екземпляра"), 13.5,
                          0.85, 6.5, 0.85, ALIGN_RIGHT, ALIGN_TOP, 0.22));
    return doc;
}

constexpr double kA4Width = 21.0, kA4Height = 29.7;

// Preview step for a resolution in dots per inch: 5 x step pixels per cm.
double previewStep(double dpi) {
    // dpi / 2.54 is pixels per centimetre and the renderer takes a fifth of that: 300 dpi gives
    // 118.1 pixels per cm and a step of 23.6.
    return dpi / 2.54 / 5;
}

void BM_FullPassToImage300Dpi(benchmark::State& state) {
    const auto doc = denseForm();
    // At 300 dpi the page is about 2480 x 3508 pixels, the 35 MB bitmap (4 bytes each) that this
    // one renderer reuses across iterations.
    ReportEngineRender r(doc.get(), kA4Width, kA4Height, previewStep(300), 10);
    r.Create();
    for (auto _ : state) {
        r.SetDocument(doc.get());  // stale: every call is a full pass (into the same bitmap)
        auto page = r.Render();
        if (!page || page->isNull()) state.SkipWithError("render failed");
        benchmark::DoNotOptimize(page);
    }
    // The counters are set once after the loop; they describe the page, not the timing.
    state.counters["elements"] = double(doc->GetElements().size());
    state.counters["pixels"] = double(r.Bitmap.width()) * r.Bitmap.height();
}
BENCHMARK(BM_FullPassToImage300Dpi)->Unit(benchmark::kMillisecond);

// A new renderer each time: the pass also makes its 35 MB bitmap.
void BM_FirstPassToImage300Dpi(benchmark::State& state) {
    const auto doc = denseForm();
    for (auto _ : state) {
        // Construction and Create sit inside the loop, so each iteration pays for allocating the
        // bitmap as well as drawing.
        ReportEngineRender r(doc.get(), kA4Width, kA4Height, previewStep(300), 10);
        r.Create();
        auto page = r.Render();
        if (!page || page->isNull()) state.SkipWithError("render failed");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_FirstPassToImage300Dpi)->Unit(benchmark::kMillisecond);

void BM_ReplayToImage300Dpi(benchmark::State& state) {
    const auto doc = denseForm();
    ReportEngineRender r(doc.get(), kA4Width, kA4Height, previewStep(300), 10);
    r.Create();
    // One pass before timing; the loop then calls Render without the SetDocument that the
    // full-pass benchmark makes, so it times Render on an unchanged document.
    r.Render();
    for (auto _ : state) benchmark::DoNotOptimize(r.Render());
}
BENCHMARK(BM_ReplayToImage300Dpi)->Unit(benchmark::kMillisecond);

void BM_PrintToPdf(benchmark::State& state) {
    const auto doc = denseForm();
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("form.pdf"));
    for (auto _ : state) {
        // A fresh 600 dpi PDF printer and renderer on each iteration, writing over the same file
        // in the temporary directory.
        gfx::Printer printer = gfx::Printer::pdf(file, 600);
        printer.setMargins(50, 50, 50, 50);
        ReportEngineRender r(doc.get(), kA4Width, kA4Height, 10, 10);
        r.MarginTop = r.MarginLeft = r.MarginBottom = r.MarginRight = 0.5;
        // The device is set before the job starts, and Render(true) runs between startJob and
        // endJob; the short-circuit means a failed startJob skips rendering and endJob.
        r.SetDevice(printer);
        if (!printer.startJob(QStringLiteral("bench")) || !r.Render(true) || !printer.endJob())
            state.SkipWithError("printing failed");
    }
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond);

// The same page with its texts alone (labels, field texts, titles, footer).
std::unique_ptr<ReportEngineDocument> textsOf(const ReportEngineDocument& page) {
    auto doc = std::make_unique<ReportEngineDocument>();
    // The properties are copied so the second page keeps the same type and size and thus the same
    // bitmap.
    for (const auto& [name, value] : page.GetProperties()) doc->SetProperty(name, value);
    for (const auto& [name, element] : page.GetElements())
        if (element->Type == ELEMENT_TEXT) doc->SetElement(name, element);
    return doc;
}

// The anchor of a pass: every text the pass drew, as a plain QPainter draws
// it (the device font, origin and colour the pass used), onto an image of the
// same size.
class PlainTexts {
  public:
    // Must be built after a pass: it reads the primitives the renderer recorded in its current
    // segment and copies the renderer's bitmap image for the size.
    explicit PlainTexts(const ReportEngineRender& r) : image_(r.Bitmap.image()) {
        const gfx::Segment* segment = r.PS->segment(r.Segment);
        const gfx::DeviceMapping mapping = r.PS->mapping();
        for (const gfx::Primitive& p : segment->primitives) {
            const auto* t = std::get_if<gfx::TextShape>(&p.shape);
            // Non-text primitives and empty texts are skipped, so count() can be smaller than the
            // number of text elements.
            if (!t || t->text.isEmpty()) continue;
            // The layout is computed once here, so draw() times only font setup and glyph drawing,
            // not layout.
            const gfx::TextLayout layout = gfx::PrimitivePainter::layoutText(mapping, &image_, p.state.font,
                                                                             p.state.text, t->point, t->text);
            texts_.push_back({layout.font, layout.origin, gfx::toQColor(p.state.text.color), t->text});
        }
    }
    qsizetype count() const { return qsizetype(texts_.size()); }
    void draw() {
        // Clearing first gives every call the same work, as the renderer's full pass redraws the
        // whole bitmap.
        image_.fill(Qt::white);
        QPainter painter(&image_);
        for (const Text& t : texts_) {
            painter.setFont(t.font);
            painter.setPen(t.color);
            painter.drawText(t.origin, t.text);
        }
    }

  private:
    struct Text {
        QFont font;
        QPointF origin;
        QColor color;
        QString text;
    };
    QImage image_;
    std::vector<Text> texts_;
};

// One page: the renderer's full pass and its anchor.
struct Page {
    const char* name;
    std::unique_ptr<ReportEngineDocument> doc;
    std::unique_ptr<ReportEngineRender> render;
    std::unique_ptr<PlainTexts> anchor;

    // doc is declared before render, so it is set first and outlives the renderer on destruction;
    // the anchor needs the pass just before it.
    Page(const char* n, std::unique_ptr<ReportEngineDocument> d) : name(n), doc(std::move(d)) {
        render = std::make_unique<ReportEngineRender>(doc.get(), kA4Width, kA4Height, previewStep(300), 10);
        render->Create();
        pass();  // the font database and the bitmap are made here, outside every figure
        anchor = std::make_unique<PlainTexts>(*render);
        anchor->draw();
    }
    void pass() {
        render->SetDocument(doc.get());  // stale: a full pass
        render->Render();
    }
};

double millisecondsOf(const std::function<void()>& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    // Nanoseconds to milliseconds, e.g. 4 250 000 ns gives 4.25 ms.
    return double(timer.nsecsElapsed()) / 1e6;
}

int paired(int runs) {
    std::vector<std::unique_ptr<Page>> pages;
    pages.push_back(std::make_unique<Page>("dense page", denseForm()));
    // The second page is built from the first one's document, so both stay alive in the same
    // vector.
    pages.push_back(std::make_unique<Page>("its texts alone", textsOf(*pages.front()->doc)));
    std::printf("%d rounds (min / median / max); anchor: the same texts drawn by a plain QPainter\n", runs);
    for (const auto& page : pages) {
        QList<double> full, plain, ratio;
        for (int round = 0; round < runs; ++round) {
            // The order alternates, so that neither always runs first.
            double f = 0, a = 0;
            // Odd rounds time the anchor first and even rounds the pass first.
            if (round % 2) {
                a = millisecondsOf([&] { page->anchor->draw(); });
                f = millisecondsOf([&] { page->pass(); });
            } else {
                f = millisecondsOf([&] { page->pass(); });
                a = millisecondsOf([&] { page->anchor->draw(); });
            }
            full.append(f);
            plain.append(a);
            // Each ratio pairs the two times of one round; their median can differ from the ratio
            // of the two medians.
            ratio.append(f / a);
        }
        const bench::Spread sf = bench::spreadOf(full), sa = bench::spreadOf(plain),
                            sr = bench::spreadOf(ratio);
        std::printf("%s (%lld elements, %lld texts drawn)\n", page->name,
                    static_cast<long long>(page->doc->GetElements().size()),
                    static_cast<long long>(page->anchor->count()));
        std::printf("  full pass, 300 dpi      %7.2f / %7.2f / %7.2f ms\n", sf.min, sf.median, sf.max);
        std::printf("  anchor                  %7.2f / %7.2f / %7.2f ms\n", sa.min, sa.median, sa.max);
        std::printf("  ratio, per round        %7.2f / %7.2f / %7.2f\n", sr.min, sr.median, sr.max);
    }
    return 0;
}

// Under callgrind: one dump per figure, each holding one pass.
int instructions() {
    // Without valgrind the client requests do nothing, so it stops with a hint rather than
    // printing empty figures.
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "run under valgrind --tool=callgrind --instr-atstart=no\n");
        return 1;
    }
    // Both pages are built first, so their warm-up passes happen before instrumentation starts and
    // stay out of every dump.
    Page dense("dense page", denseForm());
    Page texts("its texts alone", textsOf(*dense.doc));
    for (Page* page : {&dense, &texts}) {
        for (bool anchor : {false, true}) {
            // The counts are zeroed and instrumentation is switched on only around the one call,
            // so each dump holds exactly one pass or one anchor draw.
            CALLGRIND_ZERO_STATS;
            CALLGRIND_START_INSTRUMENTATION;
            if (anchor)
                page->anchor->draw();
            else
                page->pass();
            CALLGRIND_STOP_INSTRUMENTATION;
            // Each dump is named after the page and the figure, in the order the final line
            // reports.
            const QByteArray what = QByteArray(page->name) + (anchor ? " anchor" : " full pass");
            CALLGRIND_DUMP_STATS_AT(what.constData());
        }
    }
    std::printf("four dumps: dense page full pass, its anchor, texts alone full pass, its anchor\n");
    return 0;
}

int writeShot(const char* path) {
    const auto doc = denseForm();
    // Step 10 gives 5 x 10 = 50 pixels per cm, the print preview's scale.
    ReportEngineRender r(doc.get(), kA4Width, kA4Height, 10, 10);  // 50 pixels per cm
    // The gutter is set before Create, and the image is saved only if the pass succeeds.
    r.Gutter = 0.8;
    r.Create();
    if (!r.Render() || !r.SaveImage(QString::fromLocal8Bit(path), gfx::ImageFormat::Png)) {
        std::fprintf(stderr, "could not write %s\n", path);
        return 1;
    }
    std::printf("%s: %d x %d pixels, %lld elements\n", path, r.Bitmap.width(), r.Bitmap.height(),
                static_cast<long long>(doc->GetElements().size()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The QApplication comes first, since every mode draws text with Qt fonts.
    QApplication app(argc, argv);
    // The first argument that names a mode wins; arguments that name none are left for Google
    // Benchmark.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shot=", 7) == 0) return writeShot(argv[i] + 7);
        if (std::strcmp(argv[i], "--paired") == 0) return paired(11);
        // atoi gives 0 for text that is not a number, and max turns that, or any negative count,
        // into one round.
        if (std::strncmp(argv[i], "--paired=", 9) == 0) return paired(std::max(1, std::atoi(argv[i] + 9)));
        if (std::strcmp(argv[i], "--instructions") == 0) return instructions();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
