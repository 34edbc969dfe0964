// The payment receipt order ("Нареждане разписка"), 15.0 x 10.35 cm: the layout
// of the deposit slip with an authorised person, an identity document and the
// bank's signatures in the lower rows.

#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"

using namespace tpl;

namespace {

struct ColumnRow {
    int column;
    int row;
};
struct Caption {
    int column;
    int line;
    const char16_t* text;
};

// Vertical lines {cell column, body row}.
constexpr ColumnRow kVerticals[] = {{4, 2},  {8, 2}, {12, 2}, {16, 2}, {20, 2}, {7, 4}, {11, 4},
                                    {24, 4}, {9, 7}, {19, 7}, {9, 8},  {14, 8}, {19, 8}};

// Captions {cell column, caption line from the top of the form, text}.
constexpr Caption kCaptions[] = {
    {0, 1, u"До"},
    {0, 2, u"Клон"},
    {0, 3, u"Адрес"},
    {0, 4, u"Наредител - име"},
    {0, 5, u"IBAN на наредителя"},
    {0, 6, u"При банка - банка, клон"},
    {11, 7, u"Вид валута"},
    {14, 7, u"Сума"},
    {0, 8, u"С думи"},
    {0, 9, u"Упълномощавам - трите имена на лицето, упълномощено да получи сумата"},
    {0, 10, u"Документ за самоличност №"},
    {9, 10, u"ЕГН"},
    {19, 10, u"Получател"},
    {9, 11, u"Контролен подпис"},
    {14, 11, u"Счетоводител"},
    {19, 11, u"Касиер"},
};

}  // namespace

std::unique_ptr<ReportEngineDocument> buildNrTemplate() {
    FormBuilder b(QStringLiteral("Нареждане разписка"), QStringLiteral("15.0"), QStringLiteral("10.35"));
    const QString rowName = QStringLiteral("Ред на документа ");

    // Body rows from the bottom up; row 5 (the amount in words) has only its base line,
    // which keeps the cell width of the others.
    for (int i = 1; i <= 7; ++i) {
        const double x = 1.5 + (i == 4 ? 5.5 : 0.0);
        const double y = 0.5 + 0.85 * i;
        const double w = 13.0 - (i == 4 ? 5.5 : 0.0) - (i == 6 ? 2.0 : 0.0) - (i == 1 ? 3.5 : 0.0);
        if (i == 3) {
            b.line(rowName + num(8 - i), x, y, w, 0)->Radius = 0.5;
        } else {
            b.grid(rowName + num(8 - i), x, y, w, 0.425, 0.5);
        }
    }
    b.line(QStringLiteral("Ред на документа 21"), 12.5, 5.6, 2.0, 0);
    b.line(QStringLiteral("Ред на документа 41"), 1.5, 3.9, 5.5, 0);

    int k = 0;
    for (const auto& v : kVerticals) {
        ++k;
        const bool group = v.column % 4 == 0;
        b.line(QStringLiteral("Вертикална линия ") + num(k), 1.5 + 0.5 * v.column, 0.5 + (8 - v.row) * 0.85,
               0, group ? 0.51 : 0.85, group ? thick() : thin());
    }

    b.frame(QStringLiteral("Плътна рамка 1"), 1.5, 0.5, 13.0, 6.8);
    b.frame(QStringLiteral("Плътна рамка 2"), 1.5, 5.6, 11.0, 0.85);
    b.frame(QStringLiteral("Плътна рамка 3"), 8.5, 3.9, 6.0, 0.85);

    for (int i = 1; i <= 3; ++i) {
        const double y = 9.85 - 0.85 * i + 0.3;
        b.line(QStringLiteral("Хоризонтална линия горе ляво ") + num(i), 2.5, y, 5.0, 0);
        if (i != 2) b.line(QStringLiteral("Хоризонтална линия горе дясно ") + num(i), 8.5, y, 6.0, 0);
    }
    b.line(QStringLiteral("Хоризонтална линия под получател"), 11.0, 1.35, 3.5, 0);

    b.text(QStringLiteral("Текст - банка"), QStringLiteral("банка"), 2.5, 8.45, 5.0, 0.85, 0.2, ALIGN_CENTER,
           ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - място и дата на подаване"), QStringLiteral("място и дата на подаване"),
           8.5, 8.45, 6.0, 0.85, 0.2, ALIGN_CENTER, ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - подписи на лицата, които могат да се разпореждат"),
           QStringLiteral("подписи на лицата, които могат да се разпореждат"), 8.5, 6.75, 6.0, 0.85, 0.2,
           ALIGN_CENTER, ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - Получих сумата"), QStringLiteral("Получих сумата"), 1.5, 0.5, 4.5, 0.85,
           0.35, ALIGN_LEFT, ALIGN_BOTTOM, 0.1, true);

    k = 0;
    for (const auto& c : kCaptions) {
        ++k;
        const QString text = QString::fromUtf16(c.text);
        const double x = 1.5 + 0.5 * c.column;
        const double y = 9.85 - 0.85 * c.line;
        if (k <= 3) {
            b.text(QStringLiteral("Текст - ") + text, text, x, y + 0.3, 1.0, 0.85, 0.25, ALIGN_RIGHT,
                   ALIGN_BOTTOM, 0.1);
        } else {
            b.text(QStringLiteral("Текст - ") + text, text, x, y, 3.0, 0.85, 0.25, ALIGN_LEFT, ALIGN_TOP,
                   0.1);
        }
    }

    const QString t = QStringLiteral("T");
    b.field(QStringLiteral("ДО БАНКА"), QStringLiteral("Replicate(\"X\",30)"), 30, 2.5, 9.3, 5.0, 0.85,
            ALIGN_LEFT, t, QStringLiteral("BANK"));
    b.field(QStringLiteral("КЛОН"), QStringLiteral("Replicate(\"X\",30)"), 30, 2.5, 8.45, 5.0, 0.85,
            ALIGN_LEFT);
    b.field(QStringLiteral("АДРЕС"), QStringLiteral("Replicate(\"X\",30)"), 30, 2.5, 7.6, 5.0, 0.85,
            ALIGN_LEFT);
    b.field(QStringLiteral("МЯСТО"), QStringLiteral("Replicate(\"X\",30)"), 30, 8.5, 9.3, 4.0, 0.85,
            ALIGN_LEFT);
    b.field(QStringLiteral("ДАТА"), QStringLiteral("\"@D\""), 10, 12.5, 9.3, 2.0, 0.85, ALIGN_CENTER,
            QStringLiteral("D"));
    b.field(QStringLiteral("ИМЕ"), QStringLiteral("Replicate(\"X\",26)"), 26, 1.5, 6.45, 13.0, 0.85,
            ALIGN_SPREAD);
    b.field(QStringLiteral("IBAN"), QStringLiteral("Replicate(\"X\",22)"), 22, 1.5, 5.6, 11.0, 0.85,
            ALIGN_SPREAD);
    b.field(QStringLiteral("ПРИ БАНКА"), QStringLiteral("Replicate(\"X\",26)"), 26, 1.5, 4.75, 13.0, 0.85,
            ALIGN_SPREAD);
    b.field(QStringLiteral("ВИД ВАЛУТА"), QStringLiteral("Replicate(\"A\",3)"), 3, 7.0, 3.9, 1.5, 0.85,
            ALIGN_SPREAD, t, QStringLiteral("CURRENCY"));
    b.field(QStringLiteral("ЛЕВА"), QStringLiteral("\"9999999999\""), 10, 8.5, 3.9, 5.0, 0.85, ALIGN_SPREAD,
            QStringLiteral("N"));
    b.field(QStringLiteral("СТОТИНКИ"), QStringLiteral("\"99\""), 2, 13.5, 3.9, 1.0, 0.85, ALIGN_SPREAD,
            QStringLiteral("N"));

    // The amount in words, written by the editor's rules before printing.
    b.text(QStringLiteral("С ДУМИ"), QString(), 1.5, 3.05, 13.0, 0.85, 0.3, ALIGN_LEFT, ALIGN_BOTTOM, 0.1);

    b.field(QStringLiteral("ЛИЦЕ"), QStringLiteral("Replicate(\"X\",26)"), 26, 1.5, 2.2, 13.0, 0.85,
            ALIGN_SPREAD, t, QStringLiteral("PEOPLE"));
    b.field(QStringLiteral("ЛК"), QStringLiteral("Replicate(\"9\",9)"), 9, 1.5, 1.35, 4.5, 0.85,
            ALIGN_SPREAD);
    b.field(QStringLiteral("ЕГН"), QStringLiteral("Replicate(\"9\",10)"), 10, 6.0, 1.35, 5.0, 0.85,
            ALIGN_SPREAD);

    b.text(QStringLiteral("Текст - НАРЕЖДАНЕ РАЗПИСКА"), QStringLiteral("НАРЕЖДАНЕ\r\nРАЗПИСКА"), 1.5, 3.9,
           3.5, 0.85, 0.4, ALIGN_CENTER, ALIGN_MIDDLE, 0, true);
    b.text(QStringLiteral("Текст - Платете в брой"), QStringLiteral("Платете\r\nв брой"), 5.0, 3.9, 2.0, 0.85,
           0.4, ALIGN_LEFT, ALIGN_MIDDLE, 0.2, true);

    // The footer of the deposit slip, right before the cut frame.
    b.footer(1.5, 0.2, 13.0, 0.3, 0.23);
    b.cutFrame(15.0, 10.35);
    return b.take();
}

void GENNR() {
    saveTemplate(buildNrTemplate(), QStringLiteral("NR"));
}
