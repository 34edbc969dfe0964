// A small program over a firm in a scratch folder with a few banks and
// contractors: "picker" opens a credit transfer and the contractor picker
// under its field "ИМЕ"; "bank" opens the stand-alone bank nomenclature. With
// a file name it saves a picture of the screen there once the windows have
// settled and ends; otherwise it runs until the windows are closed.
//
//   nomenclature_demo <picker|bank> [picture.png]

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "editor/EditorWorld.h"
#include "nomenclature/NomenclatureEntries.h"
#include "platform/gui/KeyCodes.h"
#include "platform/table/WorkArea.h"
#include "ui/controls/XbpGet.h"

using editortest::EditorWorld;

namespace {

// Opens the table by its configured name and appends one blank record filled with these values. If
// the name does not resolve to an alias, nothing is written. If the append fails, no values are
// written, but the table is still closed.
void add(DatabaseEngine& store, const QString& table, const QList<std::pair<const char*, QString>>& values) {
    const QString alias = store.UseConf(table);
    if (alias.isEmpty()) return;
    if (store.AppBlank()) {
        dbf::WorkArea* a = store.tables().current();
        for (const auto& [column, value] : values) a->putValue(QLatin1String(column), vars::Value(value));
        store.UnLock();
    }
    store.Close(alias);
}

// The contractors reuse the IBANs, bank names and BICs of the banks, so the picker's rows match
// bank records. Each record opens and closes its table again through add.
void fill(DatabaseEngine& store) {
    const struct {
        const char16_t *name, *branch, *town, *iban, *bic, *type;
    } banks[] = {
        {u"Банка ДСК", u"Централен", u"София", u"BG80STSA93000012345678", u"STSABGSF", u"РАЗПЛ"},
        {u"Обединена българска банка", u"Пловдив", u"Пловдив", u"BG61UBBS80021012345678", u"UBBSBGSF", u""},
        {u"Райфайзенбанк България", u"Варна", u"Варна", u"BG18RZBB91550123456789", u"RZBBBGSF", u"ДДС"},
        {u"УниКредит Булбанк", u"Русе", u"Русе", u"BG12UNCR70001512345678", u"UNCRBGSF", u""},
        {u"Първа инвестиционна банка", u"Бургас", u"Бургас", u"BG33FINV91501012345678", u"FINVBGSF", u""},
        {u"Пощенска банка", u"Стара Загора", u"Стара Загора", u"BG45BPBI79401012345678", u"BPBIBGSF", u""},
    };
    // Every bank is stored in BGN. Only two carry a kind ("РАЗПЛ" or "ДДС"); the others leave
    // BANK_TYPE blank.
    for (const auto& b : banks)
        add(store, QStringLiteral("BANK"),
            {{"BANK_NAME", QString::fromUtf16(b.name)},
             {"BANK_BRNCH", QString::fromUtf16(b.branch)},
             {"BANK_TOWN", QString::fromUtf16(b.town)},
             {"BANK_IBAN", QString::fromUtf16(b.iban)},
             {"BANK_BIC", QString::fromUtf16(b.bic)},
             {"BANK_CURR", QStringLiteral("BGN")},
             {"BANK_TYPE", QString::fromUtf16(b.type)}});
    const struct {
        const char16_t *name, *iban, *bank, *bic;
    } contractors[] = {
        {u"Алфа ЕООД", u"BG18RZBB91550123456789", u"Райфайзенбанк България", u"RZBBBGSF"},
        {u"Бета АД", u"BG80STSA93000012345678", u"Банка ДСК", u"STSABGSF"},
        {u"Гама Трейд ООД", u"BG61UBBS80021012345678", u"Обединена българска банка", u"UBBSBGSF"},
        {u"Делта Строй ЕООД", u"BG12UNCR70001512345678", u"УниКредит Булбанк", u"UNCRBGSF"},
        {u"Електра ООД", u"BG33FINV91501012345678", u"Първа инвестиционна банка", u"FINVBGSF"},
    };
    for (const auto& c : contractors)
        add(store, QStringLiteral("CONTRACTOR"),
            {{"CONTR_NAME", QString::fromUtf16(c.name)},
             {"CONTR_IBAN", QString::fromUtf16(c.iban)},
             {"CONTR_BANK", QString::fromUtf16(c.bank)},
             {"CONTR_BIC", QString::fromUtf16(c.bic)}});
}

}  // namespace

// The first argument picks the mode: "bank", or anything else, including no argument, for the
// picker. The second is the picture path. Returns 1 when the firm cannot be prepared or the order
// does not open; otherwise it returns what the event loop returns.
int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("picker");
    const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "%s\n", world.error.toLocal8Bit().constData());
        return 1;
    }
    // The nomenclature entries go into the global registry before the tables are filled and before
    // any command text that calls NomEdit or the picker is evaluated.
    installNomenclature(expr::Registry::global());
    fill(world.engine);
    if (what == u"bank") {
        expr::evaluate(QStringLiteral("NomEdit(\"BANK\")"), expr::commandContext());
    } else {
        // The order opens as the menu row would open it. The focus is moved onto its "ИМЕ" field
        // and allowed to settle, so the F1 key that follows reaches that field and opens the
        // contractor picker under it.
        DocumentEditor* editor = world.fromMenu(QStringLiteral("PNKP()"));
        if (!editor) return 1;
        XbpGet* name = editor->editField(QStringLiteral("ИМЕ"))->get;
        name->setFocus();
        editortest::settle();
        xb::sendAppEvent(xb::event::Keyboard, vars::Value(xb::key::F1), {}, name);
    }
    // Lets the windows opened by either branch finish showing before the picture timer starts.
    editortest::settle();

    if (!picture.isEmpty()) {
        // After 1.5 seconds it grabs the whole primary screen, saves it to the given path and
        // quits. Without a path, the loop runs until the windows are closed.
        QTimer::singleShot(1500, [&] {
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
            shot.save(picture);
            qapp.quit();
        });
    }
    return qapp.exec();
}
