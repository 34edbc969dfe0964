// The outputs of the print preview without a print system: the exported
// picture in each format, and print jobs on a printer that writes PDF files.

#include <QFile>
#include <QImage>
#include <limits>

#include "PreviewTestSupport.h"
#include "platform/fs/FileSystem.h"

using namespace previewtest;

namespace {

// The export's choice answered with `format`, and the boxes it showed.
QList<BoxAnswers::Box> exportAs(PrintPreview* preview, const QString& format) {
    BoxAnswers answers({{QStringLiteral("Моля, изберете:"), format}});
    preview->ImageExport();
    settle();
    return answers.boxes;
}

}  // namespace

class PreviewOutput : public PreviewFixture {};

TEST_F(PreviewOutput, EachPictureFormatIsWrittenAtTheDensityOfTheSetting) {
    auto [editor, preview] = shown("VB()");
    ASSERT_TRUE(preview);
    const struct {
        const char* button;
        const char* extension;
        double quality;
        QSize size;
    } cases[] = {
        {"BMP", ".bmp", 3, QSize(630, 891)},  // 30 pixels a centimetre of A4
        {"JPG", ".jpg", 3, QSize(630, 891)},
        {"PNG", ".png", 3, QSize(630, 891)},
        {"GIF", ".gif", 3, QSize(630, 891)},
        {"PNG", ".png", 1, QSize(210, 297)},
        {"PNG", ".png", 5, QSize(1050, 1485)},
        {"PNG", ".png", 0, QSize(525, 743)},  // 0 takes the renderer's 25 pixels a centimetre
        // No value of the setting: its default, 3.
        {"PNG", ".png", 6, QSize(630, 891)},
        {"PNG", ".png", -1, QSize(630, 891)},
        {"PNG", ".png", 2.5, QSize(630, 891)},
        {"PNG", ".png", 1e300, QSize(630, 891)},
        {"PNG", ".png", std::numeric_limits<double>::infinity(), QSize(630, 891)},
        {"PNG", ".png", std::numeric_limits<double>::quiet_NaN(), QSize(630, 891)},
    };
    QStringList names;
    for (const auto& c : cases) {
        world.setVariable("N_ExportQuality", Value(c.quality, 0));
        const QList<BoxAnswers::Box> boxes = exportAs(preview, QString::fromLatin1(c.button));
        ASSERT_EQ(boxes.size(), 2) << c.button;
        EXPECT_EQ(boxes[0].text, QStringLiteral("Изберете файлов формат за изображението: "));
        EXPECT_EQ(boxes[1].title, QStringLiteral("Съобщение:"));
        const QString text = boxes[1].text;
        ASSERT_TRUE(text.startsWith(QStringLiteral("Документът е запазен в:#"))) << text.toStdString();
        const QString file = text.mid(QStringLiteral("Документът е запазен в:#").size());
        EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(QDir::currentPath() + u'/') +
                                       QStringLiteral("\\d{8}") + QRegularExpression::escape(c.extension) +
                                       u'$')
                        .match(file)
                        .hasMatch())
            << file.toStdString();
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        EXPECT_EQ(image.size(), c.size) << c.button << " at " << c.quality;
        // The white sheet with the form on it: the top left corner is white,
        // and there is ink.
        EXPECT_EQ(QColor(image.pixel(image.width() - 3, 3)).lightness(), 255) << c.button;
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; y += 2)
            for (int x = 0; x < image.width() && !ink; x += 2)
                ink = QColor(image.pixel(x, y)).lightness() < 64;
        EXPECT_TRUE(ink) << c.button;
        names << file;
        QTest::qWait(15);  // the next export gets another name
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), int(std::size(cases)));

    // "Отказ" makes nothing and says nothing.
    const QStringList before = QDir::current().entryList(QDir::Files);
    EXPECT_EQ(exportAs(preview, QStringLiteral("Отказ")).size(), 1);
    EXPECT_EQ(QDir::current().entryList(QDir::Files), before);
    closeBox(preview);
}

TEST_F(PreviewOutput, AFailedExportKeepsTheOlderFileOfThatName) {
    auto [editor, preview] = shown("VB()");
    ASSERT_TRUE(preview);
    // A picture of the same name is there when the export writes its file;
    // the new one cannot replace it.
    QString target;
    fs::ScopedFault fault([&target](fs::Op op, const QString& path) {
        if (!path.endsWith(QStringLiteral(".png"))) return false;
        if (op == fs::Op::Write) {
            target = path;
            QFile older(path);
            if (older.open(QIODevice::WriteOnly)) older.write("older picture");
            return false;
        }
        return op == fs::Op::Rename;
    });
    const QList<BoxAnswers::Box> boxes = exportAs(preview, QStringLiteral("PNG"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Грешка:"));
    ASSERT_FALSE(target.isEmpty());
    // The failure text runs into the file name.
    EXPECT_EQ(boxes[1].text, QStringLiteral("Грешка при запазване на документа!") + QDir::currentPath() +
                                 u'/' + QFileInfo(target).fileName());
    QFile older(target);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older picture"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir::current().entryList({QStringLiteral("*.png*")}, QDir::Files),
              QStringList{QFileInfo(target).fileName()});
    closeBox(preview);
}

TEST_F(PreviewOutput, APrintJobCarriesTheEditorsTitleAndHasOneOrTwoPages) {
    QTemporaryDir out;
    const QString one = out.filePath(QStringLiteral("one.pdf"));
    gfx::Printer printer = gfx::Printer::pdf(one, 300);
    setPrinter(&printer);

    auto [editor, preview] = shown("PNKP()");
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->DoublePrint());
    key(preview, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(pdfPages(one), 1);
    EXPECT_EQ(pdfTitle(one), QStringLiteral("НУВ Документи - ") + editor->title());
    // The job takes the editor's title when it prints (a document saved under
    // a name has the name in the title).
    const QString again = out.filePath(QStringLiteral("again.pdf"));
    gfx::Printer other = gfx::Printer::pdf(again, 300);
    setPrinter(&other);
    editor->setTitle(QStringLiteral("Преводно нареждане за кредитен превод \"Наем\" (123)"));
    key(preview, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(pdfTitle(again), QStringLiteral("НУВ Документи - ") + editor->title());
    closeBox(preview);

    // Two copies that do not fit on one sheet: the page twice, in one job.
    const QString two = out.filePath(QStringLiteral("two.pdf"));
    gfx::Printer second = gfx::Printer::pdf(two, 300);
    setPrinter(&second);
    world.setVariable("N_DoublePrinting", Value(true));
    DocumentEditor* multi = open("PNVBM()");
    ASSERT_TRUE(multi);
    PrintPreview* twice = print(multi, false);
    EXPECT_FALSE(twice);
    EXPECT_EQ(pdfPages(two), 2);
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_TRUE(multi->isEnabled());
}

// Margins from a settings file beyond any range, each of the four and the
// gutter in turn: the preview's renderer takes them as the placement does (0,
// and 999 mm as it is), paints the page on the screen and prints it into a
// PDF file of one page. Run with -fsanitize=float-cast-overflow, nothing on
// the way leaves the range of the device's whole numbers.
TEST_F(PreviewOutput, MarginsBeyondAnyRangeReachTheScreenAndThePaperAsZero) {
    const char* names[] = {"N_DefaultLeftMargin", "N_DefaultRightMargin", "N_DefaultTopMargin",
                           "N_DefaultBottomMargin", "N_DefaultGutter"};
    const struct {
        double stored;
        double read;
    } values[] = {{1e300, 0}, {-1e300, 0}, {2147483648.0, 0}, {1000, 0}, {999, 999}};
    QTemporaryDir out;
    DocumentEditor* editor = open("VB()");
    ASSERT_TRUE(editor);
    int job = 0;
    for (const char* name : names) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(v.stored));
            for (const char* other : names) world.setVariable(other, Value(0));
            world.setVariable(name, Value(v.stored, 0));
            const QString pdf = out.filePath(QStringLiteral("%1.pdf").arg(++job));
            gfx::Printer printer = gfx::Printer::pdf(pdf, 300);
            setPrinter(&printer);
            PrintPreview* preview = print(editor);
            ASSERT_TRUE(preview);
            const ReportEngineRender& r = *preview->Render;
            const double read[] = {r.MarginLeft, r.MarginRight, r.MarginTop, r.MarginBottom, r.Gutter};
            for (int i = 0; i < 5; ++i) EXPECT_EQ(read[i], names[i] == name ? v.read / 10 : 0) << names[i];
            EXPECT_FALSE(preview->widget()->grab().isNull());
            key(preview, Qt::Key_P, Qt::ControlModifier);
            EXPECT_EQ(pdfPages(pdf), 1);
            closeBox(preview);
            setPrinter(nullptr);
        }
    }
}

TEST_F(PreviewOutput, APrintJobThatCannotStartIsReported) {
    // The PDF file would go below a regular file: no job can be started.
    QTemporaryDir out;
    QFile plain(out.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    gfx::Printer printer = gfx::Printer::pdf(out.filePath(QStringLiteral("plain/job.pdf")), 300);
    setPrinter(&printer);
    DocumentEditor* editor = open("VB()");
    ASSERT_TRUE(editor);
    BoxAnswers answers;
    PrintPreview* preview = print(editor, false);
    EXPECT_FALSE(preview);
    ASSERT_EQ(answers.titles(), QStringList{QStringLiteral("Грешка:")});
    EXPECT_EQ(answers.boxes[0].text,
              QStringLiteral("Документът не е отпечатан: принтерът \"%1\" не прие заданието.#"
                             "заданието за печат не може да бъде започнато")
                  .arg(printer.name()));
    EXPECT_TRUE(editor->isEnabled());
}
