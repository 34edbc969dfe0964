// The seven forms drawn at 100 pixels per cm with every data field filled to its
// full length: every character of a field printed one per cell lands in its own
// cell of the comb the form draws for it, and nothing is drawn outside the form.
//
// The pictures are written to the folder named by VUDI_FORM_SHOTS when it is set,
// so that a person can look at them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cmath>
#include <iostream>
#include <memory>

#include "common/QtPrinters.h"
#include "platform/vars/Store.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineElement.h"
#include "report/ReportEngineRender.h"
#include "templates/TemplateGenerators.h"

namespace {

constexpr double kPxPerCm = 100;
// Blank page around the form on every side, so that ink beyond any edge of the
// form lands on the bitmap where it can be seen.
constexpr double kBorder = 1.0;
// A pixel at least this dark counts as ink (about half covered by black).
constexpr int kInk = 128;

using Builder = std::unique_ptr<ReportEngineDocument> (*)();

struct FormCase {
    const char* code;
    Builder build;
    // Fields printed one character per cell over a plain rule or an open box, with
    // no comb of their own: each of their cells must still hold its character, but
    // no cell lines are looked for under them.
    QStringList withoutComb;
    // Elements (by element or field name) that run past an edge of the form,
    // fields among them filled with the widest capitals (none at present). They are left out of the check for ink outside the
    // form, and the test says when one of them no longer runs out, so that it
    // can be taken off the list.
    QStringList runsOutside;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.code;
}

// Capitals in an order that starts with the widest letters, so that even a
// short field holds the hardest case.
const QString kLetters = QStringLiteral("ЖЩШЮМФДЦАБВГЕЗИЙКЛНОПРСТУХЧЬЯЪ");
const QString kDigits = QStringLiteral("0123456789");

QString cycle(const QString& alphabet, int length, int start) {
    QString s;
    for (int i = 0; i < length; ++i) s += alphabet[(start + i) % alphabet.size()];
    return s;
}

// Test text of exactly the field's length: a date in the form the field prints
// (10 places with dots, 8 or 6 digits), digits for numbers and digit pictures,
// capitals otherwise.
QString fillText(const FieldProperties& f, int seed) {
    const int n = f.Length.value_or(0);
    const QString type = f.Type.value_or(QString());
    if (type == u"D") {
        if (n == 10) return QStringLiteral("01.02.2024");
        if (n == 8) return QStringLiteral("01022024");
        if (n == 6) return QStringLiteral("010224");
        return cycle(kDigits, n, 1);
    }
    if (type == u"N" || f.Picture.value_or(QString()).contains(u"\"9\"")) return cycle(kDigits, n, seed);
    return cycle(kLetters, n, seed);
}

struct Field {
    QString name;  // the field name, trailing blanks removed
    ReportEngineDocument::ElementPtr element;
    QString text;
};

// Every data field of the document with the text it is filled with.
QList<Field> fieldsOf(const ReportEngineDocument& doc) {
    QList<Field> fields;
    int seed = 0;
    for (const auto& [name, element] : doc.GetElements()) {
        if (!name.startsWith(u"%FIELD:")) continue;
        const QString fieldName = name.mid(7, 10);
        const FieldProperties props = doc.GetFieldProperties(fieldName);
        fields.append({fieldName.trimmed(), element, fillText(props, seed)});
        seed += 7;
    }
    return fields;
}

double numberProperty(const ReportEngineDocument& doc, const char* name) {
    return doc.GetProperty(QString::fromLatin1(name)).value_or(QString()).toDouble();
}

// The rendered page: the form moved kBorder cm up and right on a page of whole
// pixels, with no preview margins.
struct Page {
    QImage image;
    double formWidth = 0, formHeight = 0;

    // Pixel column and row (top row first) of a point in form cm.
    int column(double x) const { return int(std::floor((x + kBorder) * kPxPerCm)); }
    int row(double y) const { return image.height() - 1 - int(std::floor((y + kBorder) * kPxPerCm)); }
    bool ink(int c, int r) const {
        return c >= 0 && r >= 0 && c < image.width() && r < image.height() && qGray(image.pixel(c, r)) < kInk;
    }
    // Ink pixels in the columns [c0, c1], over the whole height of the page.
    int inkInColumns(int c0, int c1) const {
        int count = 0;
        for (int r = 0; r < image.height(); ++r)
            for (int c = c0; c <= c1; ++c) count += ink(c, r);
        return count;
    }
    // Ink pixels in the columns [c0, c1] and the rows of y between y0 and y1 cm.
    int inkIn(int c0, int c1, double y0, double y1) const {
        int count = 0;
        for (int r = row(y1); r <= row(y0); ++r)
            for (int c = c0; c <= c1; ++c) count += ink(c, r);
        return count;
    }
};

// Pixels of `page` wholly outside the form's rectangle that differ from the page
// alone; `first` gets the first of them.
int strayPixels(const Page& page, const Page& background, QPoint* first = nullptr) {
    const int left = page.column(0);
    const int right = page.column(page.formWidth) + (std::fmod(page.formWidth * kPxPerCm, 1.0) > 1e-9);
    const int top = page.row(page.formHeight), bottom = page.row(0);
    int stray = 0;
    for (int r = 0; r < page.image.height(); ++r)
        for (int c = 0; c < page.image.width(); ++c) {
            if (c >= left && c <= right && r >= top && r <= bottom) continue;
            if (page.image.pixel(c, r) != background.image.pixel(c, r) && !stray++ && first)
                *first = QPoint(c, r);
        }
    return stray;
}

Page render(ReportEngineDocument& doc, double formWidth, double formHeight) {
    for (const auto& [name, element] : doc.GetElements()) {
        element->OffsetX += kBorder;
        element->OffsetY += kBorder;
    }
    const double pageW = std::ceil((formWidth + 2 * kBorder) * kPxPerCm) / kPxPerCm;
    const double pageH = std::ceil((formHeight + 2 * kBorder) * kPxPerCm) / kPxPerCm;
    ReportEngineRender r(&doc, pageW, pageH);
    r.PreviewQuality = kPxPerCm;
    r.PrintQuality = kPxPerCm;
    r.MarginTop = r.MarginLeft = r.MarginBottom = r.MarginRight = 0;
    r.Create();
    const std::optional<gfx::Bitmap> bmp = r.Render();
    for (const auto& [name, element] : doc.GetElements()) {
        element->OffsetX -= kBorder;
        element->OffsetY -= kBorder;
    }
    Page page;
    page.formWidth = formWidth;
    page.formHeight = formHeight;
    if (bmp) page.image = bmp->image().convertToFormat(QImage::Format_RGB32);
    return page;
}

class FormRender : public ::testing::TestWithParam<FormCase> {
  protected:
    void SetUp() override { vars::Store::global().release(QStringLiteral("N_FontName")); }
};

TEST_P(FormRender, FilledFormKeepsOneCharacterPerCellAndStaysInsideTheForm) {
    const FormCase& form = GetParam();
    std::unique_ptr<ReportEngineDocument> doc = form.build();
    ASSERT_TRUE(doc);
    const double W = numberProperty(*doc, "Width"), H = numberProperty(*doc, "Height");
    ASSERT_GT(W, 0);
    ASSERT_GT(H, 0);
    const QList<Field> fields = fieldsOf(*doc);
    ASSERT_FALSE(fields.isEmpty());

    // The page alone, the blank form, and the form with every field filled.
    ReportEngineDocument empty;
    const Page background = render(empty, W, H);
    const Page blank = render(*doc, W, H);
    for (const Field& f : fields) {
        ASSERT_EQ(f.text.size(), doc->GetFieldProperties(f.name).Length.value_or(-1)) << f.name.toStdString();
        f.element->Text = f.text;
    }
    const Page filled = render(*doc, W, H);
    ASSERT_FALSE(filled.image.isNull());
    ASSERT_EQ(filled.image.size(), background.image.size());

    if (const QByteArray shots = qgetenv("VUDI_FORM_SHOTS"); !shots.isEmpty()) {
        const QString dir = QString::fromLocal8Bit(shots);
        QDir().mkpath(dir);
        EXPECT_TRUE(filled.image.save(dir + u'/' + QString::fromLatin1(form.code) + QStringLiteral(".png")));
    }

    // Nothing outside the form: every pixel wholly outside its rectangle is as the
    // page alone has it. The elements known to run out are checked one by one.
    {
        QList<std::pair<ReportEngineDocument::ElementPtr, QString>> known;
        for (const auto& [name, element] : doc->GetElements())
            for (const QString& k : form.runsOutside)
                if (name == k || (name.startsWith(u"%FIELD:") && name.mid(7, 10).trimmed() == k))
                    known.append({element, element->Text});
        ASSERT_EQ(known.size(), form.runsOutside.size()) << form.code;
        for (auto& [element, text] : known) element->Text.clear();
        QPoint first;
        const int stray = strayPixels(render(*doc, W, H), background, &first);
        EXPECT_EQ(stray, 0) << form.code << ": first pixel outside the form at " << first.x() << ","
                            << first.y();
        for (auto& [element, text] : known) {
            element->Text = text;
            ReportEngineDocument alone;
            alone.SetElement(QStringLiteral("element"), element->GetClone());
            if (strayPixels(render(alone, W, H), background) == 0)
                std::cout << form.code << ": \"" << text.left(30).toStdString()
                          << "\" now stays inside the form; take it off the list of elements that run out\n";
        }
    }

    // Each field printed one character per cell, drawn on its own.
    for (const Field& f : fields) {
        const ReportEngineElement& e = *f.element;
        if (e.HorizontalAlign.value_or(0) != ALIGN_SPREAD) continue;
        const int n = int(f.text.size());
        const double ml = e.GetMargin(SIDE_LEFT).value_or(0), mr = e.GetMargin(SIDE_RIGHT).value_or(0);
        const double x0 = e.OffsetX + ml, cell = (e.Width - ml - mr) / n;
        // The field is drawn alone, so every ink pixel of that picture is its own.
        ReportEngineDocument alone;
        alone.SetElement(QStringLiteral("field"), e.GetClone());
        const Page ink = render(alone, W, H);

        const bool comb = !form.withoutComb.contains(f.name);
        QStringList faults;
        for (int k = 0; k <= n; ++k) {
            const double x = x0 + k * cell;
            const int c = ink.column(x);
            if (comb) {
                // No character reaches over a cell line ...
                if (ink.inkInColumns(c, c) > 0) faults << QStringLiteral("ink on cell line %1").arg(k);
                // ... and the form draws that line, low in the writing row.
                if (blank.inkIn(c - 1, c + 1, e.OffsetY + 0.05, e.OffsetY + 0.15) == 0)
                    faults << QStringLiteral("no comb line %1 at %2 cm").arg(k).arg(x);
            }
            if (k == n) break;
            // Every cell holds ink of its own character.
            if (ink.inkInColumns(c + 1, ink.column(x + cell) - 1) == 0)
                faults << QStringLiteral("cell %1 ('%2') empty").arg(k + 1).arg(f.text[k]);
        }
        EXPECT_TRUE(faults.isEmpty())
            << form.code << " " << f.name.toStdString() << " \"" << f.text.toStdString() << "\" in " << n
            << " cells of " << cell << " cm: " << faults.join(QStringLiteral("; ")).toStdString();
    }
}

// Spread fields without a comb: the direct debit consent prints its term, its
// conditions and its payer over plain rules; the two transfer orders print the
// countries, the addresses and the economic description in their section for
// transfers abroad in open boxes, the addresses with more characters than the
// box has cells.
QStringList abroadSection() {
    return {QStringLiteral("ДЪРЖ_НАР"), QStringLiteral("АДР_НАР"), QStringLiteral("ДЪРЖ_ПОЛ"),
            QStringLiteral("АДР_ПОЛ"),  QStringLiteral("ИК_С"),    QStringLiteral("ИК_С2")};
}

// Running out of the form, with a font whose em is the FontSize: the place field
// of the two slips (30 capitals in a 4 cm box that ends 2.5 cm before the form's
// right edge), and the bold two-line heading of the section for transfers abroad,
// whose first line is wider than the form itself.

INSTANTIATE_TEST_SUITE_P(
    Forms, FormRender,
    ::testing::Values(FormCase{"vb", buildVbTemplate, {}, {}},
                      FormCase{"nr", buildNrTemplate, {}, {}},
                      FormCase{"sdd",
                               buildSddTemplate,
                               {QStringLiteral("СРОК"), QStringLiteral("УСЛОВИЯ 1"),
                                QStringLiteral("УСЛОВИЯ 2"), QStringLiteral("ПЛАТЕЦ")},
                               {}},
                      FormCase{"pnvb", buildPnvbTemplate, {}, {}},
                      FormCase{"pnvbm", buildPnvbmTemplate, {}, {}},
                      FormCase{"pnkp", buildPnkpTemplate, abroadSection(), {}},
                      FormCase{"pndd", buildPnddTemplate, abroadSection(), {}}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.code); });

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
