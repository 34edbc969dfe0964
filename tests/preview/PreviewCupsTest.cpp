// Printing through a real CUPS queue: a scheduler of the test's own with a
// queue that writes PDF files (CUPS-PDF). The printed pages are read back with
// pdftotext and pdftoppm.

#include <QImage>
#include <optional>

#include "PreviewTestSupport.h"
#include "app/DefaultPrinter.h"
#include "common/CupsEnvironment.h"
#include "editor/AmountInWords.h"

using namespace previewtest;

namespace {

using cupstest::scheduler;

// The text of a PDF file with every blank left out (the cells of a comb are
// drawn one character at a time, so their characters come apart).
QString squeezedText(const QString& pdf) {
    QString t = output(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

// A page of a PDF file as a grey picture at 50 dots per inch.
QImage pageImage(const QString& pdf, int page) {
    QTemporaryDir dir;
    output(QStringLiteral("pdftoppm"),
           {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("p"))});
    return QImage(dir.filePath(QStringLiteral("p.png")));
}

int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
    return n;
}

QString squeezed(QString s) {
    return s.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The cut frame of a form in a colour of its own, to find it on the page;
// half the width of its line.
double paintFrameRed(DocumentEditor* editor) {
    const auto frame = editor->Document().GetElement(QStringLiteral("Рамка за изрязване"));
    EXPECT_TRUE(frame && frame->Border);
    if (!frame || !frame->Border) return 0;
    frame->Border->Color = gfx::rgb(255, 0, 0);
    frame->Border->Pattern = 0;
    return frame->Border->Width.value_or(0) / 2;
}

// The outer bounds of the red pixels on the first page of a PDF file, in cm
// from the lower-left corner of the sheet, and the sheet's size in cm.
struct RedOnSheet {
    double left = 0, right = 0, bottom = 0, top = 0;
    double sheetWidth = 0, sheetHeight = 0;
};

std::optional<RedOnSheet> redOnSheet(const QString& pdf) {
    QTemporaryDir dir;
    const int dpi = 300;
    output(QStringLiteral("pdftoppm"),
           {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            pdf, dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    if (page.isNull()) return std::nullopt;
    QRect red;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 160 && c.green() < 100 && c.blue() < 100) red |= QRect(x, y, 1, 1);
        }
    if (red.isEmpty()) return std::nullopt;
    const double cm = 2.54 / dpi;
    const double height = page.height() * cm;
    return RedOnSheet{red.left() * cm,         (red.right() + 1) * cm, height - (red.bottom() + 1) * cm,
                      height - red.top() * cm, page.width() * cm,      height};
}

}  // namespace

class PreviewCups : public PreviewFixture {
  protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        ASSERT_TRUE(scheduler() && scheduler()->running())
            << (scheduler() ? scheduler()->error().toStdString() : "");
        // A queue of each test's own, so that each finds only its own files.
        static int tests = 0;
        queue = scheduler()->addPdfQueue(QStringLiteral("VUDI_PDF_%1").arg(++tests));
        ASSERT_FALSE(queue.isEmpty()) << scheduler()->error().toStdString();
        // The printer chosen in the settings, on A4 paper.
        const std::vector<gfx::PaperForm> forms = gfx::Printer::open(queue).forms();
        int a4 = 0;
        for (const gfx::PaperForm& f : forms)
            if (f.name == QStringLiteral("A4")) a4 = f.id;
        ASSERT_GT(a4, 0);
        world.setVariable("N_DefaultPrinter", Value(queue));
        world.setVariable("N_DefaultPaper", Value(a4));
        makeDefaultPrinterObject();
        ASSERT_TRUE(defaultPrinterObject());
    }
    void TearDown() override {
        releaseDefaultPrinterObject();
        PreviewFixture::TearDown();
    }

    // The credit transfer with its cut frame in red, on a sheet with the
    // margins 10 / 5 / 15 / 12 mm and a gutter of 7 mm at `position`,
    // printed on the queue: the queue's PDF file, or "" after a failure.
    // `halfLine` gets half the width of the frame's line.
    QString printPlacedTransfer(int position, double& halfLine) {
        world.setVariable("N_DefaultLeftMargin", Value(10));
        world.setVariable("N_DefaultRightMargin", Value(5));
        world.setVariable("N_DefaultTopMargin", Value(15));
        world.setVariable("N_DefaultBottomMargin", Value(12));
        world.setVariable("N_DefaultGutter", Value(7));
        world.setVariable("N_PositionDocument", Value(position));
        DocumentEditor* editor = open("PNKP()");
        EXPECT_TRUE(editor);
        if (!editor) return QString();
        halfLine = paintFrameRed(editor);
        EXPECT_FALSE(print(editor, false));
        const QStringList pdfs = scheduler()->waitForPdfs(queue, 1);
        EXPECT_EQ(pdfs.size(), 1) << scheduler()->logs().toStdString();
        return pdfs.size() == 1 ? pdfs[0] : QString();
    }

    QString queue;
};

TEST_F(PreviewCups, ACreditTransferPrintsOnOneA4PageWithItsValuesAndTheProtectedAmount) {
    DocumentEditor* editor = open("PNKP()");
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("ИМЕ"), Value(QStringLiteral("ДОСТАВЧИК ЕООД")));
    editor->SetEntryValue(QStringLiteral("IBAN"), Value(QStringLiteral("BG80BNBG96611020345678")));
    editor->SetEntryValue(QStringLiteral("ОСНОВАНИЕ"), Value(QStringLiteral("Фактура 1042")));
    editor->SetEntryValue(QStringLiteral("ЛЕВА"), Value(1250.0, 0));
    EXPECT_FALSE(print(editor, false));

    // The page the queue made: one A4 page.
    const QStringList pdfs = scheduler()->waitForPdfs(queue, 1);
    ASSERT_EQ(pdfs.size(), 1) << scheduler()->logs().toStdString();
    EXPECT_EQ(pdfPages(pdfs[0]), 1);
    EXPECT_TRUE(pdfInfo(pdfs[0], QStringLiteral("Page size")).contains(QStringLiteral("(A4)")))
        << pdfInfo(pdfs[0], QStringLiteral("Page size")).toStdString();
    const QString page = squeezedText(pdfs[0]);
    for (const char16_t* value : {u"ДОСТАВЧИКЕООД", u"ТестООД", u"ПРЕВОДНОНАРЕЖДАНЕ"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(value))) << QString::fromUtf16(value).toStdString();
    // The job as the print system took it in: every typed value and the
    // protected amount.
    const QStringList jobs = scheduler()->jobDocuments(queue);
    ASSERT_EQ(jobs.size(), 1);
    const QString job = squeezedText(jobs[0]);
    for (const char16_t* value :
         {u"ДОСТАВЧИКЕООД", u"BG80BNBG96611020345678", u"Фактура1042", u"<<<<<<1250", u"ТестООД"})
        EXPECT_TRUE(job.contains(QString::fromUtf16(value))) << QString::fromUtf16(value).toStdString();
    // The job carries the editor's title.
    EXPECT_EQ(scheduler()->completedJobTitles(queue),
              QStringList{QStringLiteral("НУВ Документи - ") + editor->title()});
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(PreviewCups, ADepositSlipCarriesItsAmountInWordsAndTwoSheetsMakeTwoPages) {
    DocumentEditor* slip = open("VB()");
    ASSERT_TRUE(slip);
    slip->SetEntryValue(QStringLiteral("ЛЕВА"), Value(1250.0, 0));
    EXPECT_FALSE(print(slip, false));
    QStringList pdfs = scheduler()->waitForPdfs(queue, 1);
    ASSERT_EQ(pdfs.size(), 1) << scheduler()->logs().toStdString();
    EXPECT_EQ(pdfPages(pdfs[0]), 1);
    const QString words = SUMADUMI(1250, true);
    ASSERT_TRUE(words.startsWith(QStringLiteral("Хиляд")));
    ASSERT_EQ(scheduler()->jobDocuments(queue).size(), 1);
    EXPECT_TRUE(squeezedText(scheduler()->jobDocuments(queue)[0]).contains(squeezed(words)))
        << words.toStdString();

    // A multi-line budget order twice: too tall for two on one sheet, so one
    // job of two pages, the same page twice, with the one copy number.
    world.setVariable("N_DoublePrinting", Value(true));
    world.setVariable("N_Enumeration", Value(true));
    DocumentEditor* order = open("PNVBM()");
    ASSERT_TRUE(order);
    PrintPreview* preview = print(order);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->DoublePrint());
    const QString number = preview->Document()->GetElement(QStringLiteral("Номерация"))->Text;
    key(preview, Qt::Key_P, Qt::ControlModifier);
    pdfs = scheduler()->waitForPdfs(queue, 2);
    ASSERT_EQ(pdfs.size(), 2) << scheduler()->logs().toStdString();
    EXPECT_EQ(pdfPages(pdfs[1]), 2);
    // The same page twice: in the job (the renderer replays its page) and on
    // the queue's pages, up to a few pixels of the queue's font conversion.
    EXPECT_EQ(pageImage(scheduler()->jobDocuments(queue).value(1), 1),
              pageImage(scheduler()->jobDocuments(queue).value(1), 2));
    const QImage first = pageImage(pdfs[1], 1), second = pageImage(pdfs[1], 2);
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(first.size(), second.size());
    EXPECT_LT(differingPixels(first, second), first.width() * first.height() / 1000);
    const QString job =
        output(QStringLiteral("pdftotext"), {scheduler()->jobDocuments(queue).value(1), QStringLiteral("-")});
    const QStringList sheets = job.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), 2);
    for (const QString& sheet : sheets) EXPECT_TRUE(squeezed(sheet).contains(squeezed(number)));
    closeBox(preview);
}

TEST_F(PreviewCups, TheFormStandsWhereThePlacementPutsIt) {
    // Margins 10 / 5 / 15 / 12 mm, gutter 7 mm, bottom centre: the credit
    // transfer (13.9 x 12.6153 cm) at X = 1.7 + ((210 - 22) / 10 - 13.9) / 2 =
    // 4.15 cm, Y = 1.2 cm. Its cut frame (0.01 cm inside the form) then spans
    // 4.16 to 18.04 cm across and 1.21 to 13.8053 cm up the sheet.
    double halfLine = 0;
    const QString pdf = printPlacedTransfer(6, halfLine);
    ASSERT_FALSE(pdf.isEmpty());

    const gfx::PaperSize paper = defaultPrinterObject()->paperSize();
    EXPECT_EQ(paper.width, 2100);
    EXPECT_EQ(paper.height, 2970);
    // The renderer takes the printable-area offsets off every element and
    // the printer adds them again: the form lands at its place on the sheet.
    const double left = 4.16, right = 18.04, bottom = 1.21, top = 13.8053;

    const std::optional<RedOnSheet> red = redOnSheet(pdf);
    ASSERT_TRUE(red);
    // The frame's line is centred on its edges: the outer bounds of the red
    // pixels lie half a line width outside them.
    EXPECT_NEAR(red->left, left - halfLine, 0.05);
    EXPECT_NEAR(red->right, right + halfLine, 0.05);
    EXPECT_NEAR(red->bottom, bottom - halfLine, 0.05);
    EXPECT_NEAR(red->top, top + halfLine, 0.05);
}

TEST_F(PreviewCups, InLandscapeTheSheetLiesAcrossAndTheFormStandsAtItsPlaceOnIt) {
    // A4 across (297 x 210 mm); margins 10 / 5 / 15 / 12 mm, gutter 7 mm, top
    // right: the credit transfer (13.9 x 12.6153 cm) at X = (297 - 5) / 10 -
    // 13.9 = 15.3 cm, Y = (210 - 15) / 10 - 12.6153 = 6.8847 cm. Its cut frame
    // (0.01 cm inside the form) spans 15.31 to 29.19 cm across and 6.8947 to
    // 19.49 cm up the sheet.
    world.setVariable("N_DefaultOrientation", Value(2));
    makeDefaultPrinterObject();
    ASSERT_TRUE(defaultPrinterObject());
    EXPECT_EQ(defaultPrinterObject()->orientation(), gfx::Orientation::Landscape);
    const gfx::PaperSize paper = defaultPrinterObject()->paperSize();
    EXPECT_EQ(paper.width, 2970);
    EXPECT_EQ(paper.height, 2100);
    double halfLine = 0;
    const QString pdf = printPlacedTransfer(3, halfLine);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(pdfPages(pdf), 1);

    // The job handed to the print system is a page of A4 across; the queue
    // lays it on its A4 sheet turned a quarter to the left, as the sheet goes
    // through the printer upright: the sheet's across (X) runs up the upright
    // page and its height (Y) from the page's right edge to its left.
    const QStringList jobs = scheduler()->jobDocuments(queue);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(pdfInfo(jobs[0], QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    const std::optional<RedOnSheet> red = redOnSheet(pdf);
    ASSERT_TRUE(red);
    EXPECT_NEAR(red->sheetWidth, 21.0, 0.05);
    EXPECT_NEAR(red->sheetHeight, 29.7, 0.05);
    EXPECT_NEAR(red->bottom, 15.31 - halfLine, 0.05);
    EXPECT_NEAR(red->top, 29.19 + halfLine, 0.05);
    EXPECT_NEAR(red->left, 21 - (19.49 + halfLine), 0.05);
    EXPECT_NEAR(red->right, 21 - (6.8947 - halfLine), 0.05);
}

TEST_F(PreviewCups, AJobTheQueueRefusesIsReportedAndNothingIsShownAsPrinted) {
    ASSERT_TRUE(scheduler()->setAccepting(queue, false)) << scheduler()->error().toStdString();
    DocumentEditor* editor = open("VB()");
    ASSERT_TRUE(editor);
    {
        BoxAnswers answers;
        EXPECT_FALSE(print(editor, false));
        ASSERT_EQ(answers.titles(), QStringList{QStringLiteral("Грешка:")});
        const QString text = answers.boxes[0].text;
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Документът не е отпечатан: принтерът \"%1\" не прие заданието.#").arg(queue)))
            << text.toStdString();
        EXPECT_GT(text.size(), text.indexOf(u'#') + 1);  // with the print system's reason
    }
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(scheduler()->completedJobTitles(queue).isEmpty());
    EXPECT_TRUE(QDir(scheduler()->outputFolder(queue)).entryList(QDir::Files).isEmpty());

    // Shown: the preview stays open after the message.
    PrintPreview* preview = print(editor);
    ASSERT_TRUE(preview);
    {
        BoxAnswers answers;
        EXPECT_FALSE(preview->Print());
        EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("Грешка:")});
    }
    // Accepting again, the same preview prints.
    ASSERT_TRUE(scheduler()->setAccepting(queue, true));
    EXPECT_TRUE(preview->Print());
    EXPECT_EQ(scheduler()->waitForPdfs(queue, 1).size(), 1);
    closeBox(preview);
}
