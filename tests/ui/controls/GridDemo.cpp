// A small program that shows the data grid over a bank table in a scratch
// folder, with one cell being edited in place. With a file name as argument
// it saves a picture of the screen there and ends; otherwise it runs until
// the window is closed.
//
//   grid_demo [picture.png]

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#include "data/DatabaseEngine.h"
#include "platform/gui/Toolkit.h"
#include "platform/table/Engine.h"
#include "platform/text/Cp1251.h"
#include "platform/vars/Store.h"
#include "ui/SharedColors.h"
#include "ui/controls/InvisibleGet.h"
#include "ui/controls/SuperBrowse.h"

namespace {

using vars::Value;

// One demo row, with one text per table field in the field order used below.
struct Bank {
    const char16_t* kind;
    const char16_t* name;
    const char16_t* iban;
    const char16_t* bic;
    const char16_t* town;
};

// The kinds cover the empty value and both list values, so the list column shows each case. Only
// the first two rows carry an IBAN.
const Bank kBanks[] = {
    {u"РАЗПЛ", u"Първа инвестиционна банка", u"BG80BNBG96611020345678", u"FINVBGSF", u"София"},
    {u"", u"Банка ДСК", u"BG18RZBB91550123456789", u"STSABGSF", u"София"},
    {u"ДДС", u"Обединена българска банка", u"", u"UBBSBGSF", u"Пловдив"},
    {u"РАЗПЛ", u"Търговска банка Д", u"", u"DEMIBGSF", u"Варна"},
    {u"", u"Общинска банка", u"", u"SOMBBGSF", u"Бургас"},
    {u"ДДС", u"Инвестбанк", u"", u"IORTBGSF", u"Русе"},
    {u"", u"Централна кооперативна банка", u"", u"CECBBGSF", u"Стара Загора"},
    {u"РАЗПЛ", u"Токуда банк", u"", u"CREXBGSF", u"Плевен"},
    {u"", u"Тексим банк", u"", u"TEXIBGSF", u"Шумен"},
    {u"ДДС", u"Интернешънъл асет банк", u"", u"IABGBGSF", u"Добрич"},
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Fusion gives the same look whatever the platform style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A picture path makes the program save a screenshot and quit. Without one it runs until the
    // window is closed.
    const QString picture = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    vars::Store::global().declare(QStringLiteral("D_StandAlone"), Value(true));
    // The colours are loaded before GetColor reads the "Static" colour for the dialog below.
    LOADCOLORS();
    InvisibleGet::setInsertMode(true);

    // QTemporaryDir removes the folder and the table when main returns.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bank.dbf"));
    dbf::Engine::global().createTable(file, {{"BANK_TYPE", 'C', 5},
                                             {"BANK_NAME", 'C', 40},
                                             {"BANK_IBAN", 'C', 22},
                                             {"BANK_BIC", 'C', 8},
                                             {"BANK_TOWN", 'C', 20}});
    // The store is published as D_DbEngine before the table is opened and the grid is made.
    DatabaseEngine store;
    vars::Store::global().declare(QStringLiteral("D_DbEngine"), dbEngineValue(&store));
    store.Use(file);
    // Each AppBlank appends an empty record, and the Replace calls fill that record field by
    // field.
    for (const Bank& b : kBanks) {
        store.AppBlank();
        store.Replace(QStringLiteral("BANK_TYPE"), Value(QString::fromUtf16(b.kind)));
        store.Replace(QStringLiteral("BANK_NAME"), Value(QString::fromUtf16(b.name)));
        store.Replace(QStringLiteral("BANK_IBAN"), Value(QString::fromUtf16(b.iban)));
        store.Replace(QStringLiteral("BANK_BIC"), Value(QString::fromUtf16(b.bic)));
        store.Replace(QStringLiteral("BANK_TOWN"), Value(QString::fromUtf16(b.town)));
    }
    // Deleting record 6 leaves a deleted row on show. goTop puts the grid's start back on the
    // first record.
    store.tables().current()->goTo(6);
    store.Delete();
    store.tables().current()->goTop();

    // The empty stored value is shown as an empty text.
    const QList<ListPair> kinds{{Value(u""), QString()},
                                {Value(u"РАЗПЛ"), QStringLiteral("РАЗПЛ")},
                                {Value(u"ДДС"), QStringLiteral("ДДС")}};
    const QList<ColumnDescriptor> columns{
        ColumnDescriptor(QStringLiteral("BANK_TYPE"), true, true, QStringLiteral("Вид"), 2, kinds),
        ColumnDescriptor(QStringLiteral("BANK_NAME"), true, true, QStringLiteral("Банка")),
        ColumnDescriptor(QStringLiteral("BANK_IBAN"), true, false, QStringLiteral("IBAN"), std::nullopt,
                         std::nullopt, QStringLiteral("ValidIBAN")),
        ColumnDescriptor(QStringLiteral("BANK_BIC"), true, false, QStringLiteral("BIC")),
        ColumnDescriptor(QStringLiteral("BANK_TOWN"), true, false, QStringLiteral("Град"))};

    // The border size is added so the drawing area is 760 x 360. With the grid at 8,8 sized 744 x
    // 344, that leaves 8 pixels on every side (8 + 744 + 8 = 760).
    const QSize frame = xb::borderSize();
    auto* window =
        new xb::Dialog(nullptr, nullptr, QPointF(40, 120), QSizeF(760 + frame.width(), 360 + frame.height()));
    window->setTitle(QStringLiteral("Номенклатура: банки"));
    window->create();
    window->drawingArea()->setColorBG(GetColor(QStringLiteral("Static"), true));
    // Closing the dialog ends app.exec() below.
    window->onClose = [&app](xb::Part*) { app.quit(); };

    SuperBrowse* grid = SuperBrowser(window->drawingArea(), QPointF(8, 8), QSizeF(744, 344), columns, {},
                                     {.appendable = true, .markable = true, .appendDown = true});
    grid->AutoFit();
    grid->setFocus();

    // The third bank's name is being edited.
    QTimer::singleShot(200, [grid] {
        // After 200 ms, two Downs reach row 3 and Right reaches the name column. Enter opens the
        // editor.
        grid->down();
        grid->down();
        grid->right();
        grid->SuperBrowserKey(xb::key::Enter);
        // EditControl is null if Enter opened no editor, and then nothing is typed.
        if (xb::Part* editor = grid->EditControl) {
            // End puts the caret after the stored name. Each character of " АД" is then sent as
            // its cp1251 code.
            xb::sendAppEvent(xb::event::Keyboard, Value(xb::key::End), Value(), editor);
            for (QChar c : QStringLiteral(" АД"))
                xb::sendAppEvent(xb::event::Keyboard, Value(int(text::toCp1251(c))), Value(), editor);
        }
    });
    if (!picture.isEmpty()) {
        QTimer::singleShot(800, [&app, picture] {
            // Window 0 grabs the whole primary screen. By 800 ms the edit started at 200 ms has
            // run.
            QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
            app.quit();
        });
    }
    const int result = app.exec();
    // The store is destroyed only after the event loop has ended.
    store.Destroy();
    return result;
}
