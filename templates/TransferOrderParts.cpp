#include "templates/TransferOrderParts.h"

namespace tpl {

namespace {

constexpr double kRow = 0.5666;
constexpr double kCell = 0.34;
// Lower edge of the first row of the section (row 15 of the form).
constexpr double kSectionTop = 3.333;

}  // namespace

void addSupplementarySection(FormBuilder& b) {
    b.text(QStringLiteral("Текст преводи към чужбина"),
           QStringLiteral(
               "Попълва се при преводи към чужбина и между местни и чуждестранни лица в страната, на "
               "стойност равна или\r\nнадвишаваща сумата по чл.2, ал.1, т.1 от Наредба № 27 на БНБ за "
               "статистиката на платежния баланс"),
           1.5, 3.8996, 11.9, kRow, 0.25, ALIGN_CENTER, ALIGN_MIDDLE, 0, true);
    b.frame(QStringLiteral("Плътна рамка допълнителна"), 1.5, 0.5, 11.9, 3.3996);

    // Tick boxes a third of a row high: the upper pair ("местно лице") 5/9 of a row
    // above the section's first line, the lower pair 1/9; each caption's middle is
    // level with the middle of its box.
    const double boxHeight = kRow / 3;
    const double upperBox = kSectionTop + kRow * 5 / 9;
    const double lowerBox = kSectionTop + kRow * 1 / 9;
    const double upperText = kSectionTop + kRow * 2 / 9;
    const double lowerText = kSectionTop - kRow * 2 / 9;
    const QString local = QStringLiteral("местно лице");
    const QString foreign = QStringLiteral("чуждестранно лице");
    b.frame(QStringLiteral("Квадратче Нар. местно"), 4.9, upperBox, kCell, boxHeight, thin());
    b.frame(QStringLiteral("Квадратче Пол. местно"), 10.34, upperBox, kCell, boxHeight, thin());
    b.text(QStringLiteral("Текст кв. местно"), local, 5.58, upperText, 11.9, kRow, 0.25, ALIGN_LEFT,
           ALIGN_MIDDLE);
    b.text(QStringLiteral("Текст кв. пол. местно"), local, 11.02, upperText, 11.9, kRow, 0.25, ALIGN_LEFT,
           ALIGN_MIDDLE);
    b.text(QStringLiteral("Текст кв. чуждо"), foreign, 5.58, lowerText, 11.9, kRow, 0.25, ALIGN_LEFT,
           ALIGN_MIDDLE);
    b.frame(QStringLiteral("Квадратче Нар. чуждо"), 4.9, lowerBox, kCell, boxHeight, thin());
    b.text(QStringLiteral("Текст кв. пол. чуждо"), foreign, 11.02, lowerText, 11.9, kRow, 0.25, ALIGN_LEFT,
           ALIGN_MIDDLE);
    b.frame(QStringLiteral("Квадратче Пол. чуждо"), 10.34, lowerBox, kCell, boxHeight, thin());

    // No line between the two rows of the economic description.
    for (int i : {1, 3, 4, 5}) b.line(QStringLiteral("Доп.хориз.") + num(i), 1.5, 0.5 + kRow * i, 11.9, 0);

    struct ColumnRow {
        int column;
        int row;  // row of the section, 1 to 6
    };
    constexpr ColumnRow verticals[] = {{18, 1}, {18, 2}, {18, 3}, {25, 6}};
    int n = 0;
    for (const ColumnRow& v : verticals)
        b.line(QStringLiteral("Доп.вертик.") + num(++n), 1.5 + kCell * v.column, 0.5 + (6 - v.row) * kRow, 0,
               kRow);

    // The name carries the Latin letters "na" as the form has always spelled it.
    b.text(QStringLiteral("Текст превод \u006e\u0061 средства"),
           QStringLiteral(
               "При превод на средства във връзка с вече предоставени от или на чуждестранно \r\nлице "
               "финансов кредит"),
           1.6, 0.5, 11.9, kRow, 0.23, ALIGN_LEFT, ALIGN_MIDDLE);
    b.grid(QStringLiteral("Грид на ред 17"), 10.0, 0.5, 3.4, 0.2833, kCell);
}

void addLiabilityDeclaration(FormBuilder& b) {
    b.text(QStringLiteral("Чл.313"),
           QStringLiteral("Известно ми е, че за посочването на неверни данни нося отговорност по чл.313 от "
                          "Наказателния кодекс"),
           1.5, 0.2, 11.9, 0.3, 0.2, ALIGN_CENTER, ALIGN_MIDDLE);
}

}  // namespace tpl
