// A small program that opens the journal over a firm in a scratch folder with
// documents of every type, one of them marked deleted, and marks a filled
// credit transfer order so that the preview shows it. With a file name it
// saves a picture of the screen there once the window has settled and ends;
// otherwise it runs until the journal is closed.
//
//   journal_demo [picture.png]

#include <QListView>
#include <QStyleFactory>
#include <cstdio>

#include "StoredDocuments.h"
#include "common/DemoRun.h"
#include "editor/EditorWorld.h"
#include "editor/FieldValueText.h"
#include "nomenclature/OpenDocument.h"

using editortest::EditorWorld;
using journaltest::Doc;
using vars::Value;

namespace {

QString order() {
    const std::pair<const char*, Value> values[] = {
        {"ДО БАНКА", Value(QStringLiteral("Обединена българска банка"))},
        {"КЛОН", Value(QStringLiteral("Пловдив"))},
        {"ДАТА", Value(QDate(2024, 5, 14))},
        {"ИМЕ", Value(QStringLiteral("Алфа ЕООД"))},
        {"IBAN", Value(QStringLiteral("BG18RZBB91550123456789"))},
        {"BIC ПОЛ", Value(QStringLiteral("RZBBBGSF"))},
        {"ПРИ БАНКА", Value(QStringLiteral("Райфайзенбанк"))},
        {"ВИД ВАЛУТА", Value(QStringLiteral("BGN"))},
        {"ЛЕВА", Value(1250, 0)},
        {"СТОТИНКИ", Value(50, 0)},
        {"ОСНОВАНИЕ", Value(QStringLiteral("Фактура 1024 от 10.05.2024"))},
        {"НАРЕДИТЕЛ", Value(QStringLiteral("Тест ООД"))},
        {"IBAN_OUR", Value(QStringLiteral("BG80BNBG96611020345678"))},
        {"BIC_OUR", Value(QStringLiteral("BNBGBGSD"))},
        {"ПЛАТЕЖНА", Value(QStringLiteral("БИСЕРА"))},
        {"ДАТА_ИЗП", Value(QDate(2024, 5, 15))},
    };
    QString data;
    for (const auto& [field, value] : values) data += fieldValueLine(QString::fromUtf8(field), value);
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString picture = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "%s\n", world.error.toLocal8Bit().constData());
        return 1;
    }
    const QList<Doc> docs = {
        {"000000000000000000000001", QDate(2024, 3, 4), "vb", "Наем март"},
        {"000000000000000000000002", QDate(2024, 3, 28), "nr", ""},
        {"000000000000000000000003", QDate(2024, 4, 2), "pnvb", "ДДС март"},
        {"000000000000000000000004", QDate(2024, 4, 2), "pnvbm", "Осигуровки"},
        {"000000000000000000000005", QDate(2024, 4, 19), "sdd", "Ток", true},
        {"000000000000000000000006", QDate(2024, 5, 14), "pnkp", "Алфа фактура 1024", false, order()},
        {"000000000000000000000007", QDate(2024, 5, 20), "pndd", ""},
        {"000000000000000000000008", QDate(2024, 6, 3), "vb", "Наем юни"},
        {"000000000000000000000009", QDate(2024, 6, 3), "pnkp", ""},
    };
    if (!journaltest::appendDocuments(world.firm, docs)) {
        std::fprintf(stderr, "cannot store the documents\n");
        return 1;
    }
    expr::evaluate(QStringLiteral("OpenDoc()"), expr::commandContext());
    editortest::settle();
    auto* journal = qobject_cast<OpenDocument*>(world.app->windowQueue().value(0));
    if (!journal) return 1;
    // Mark the credit transfer order as a click would.
    for (int p = 1; p <= journal->Listed().size(); ++p)
        if (journal->Listed().at(p - 1).id.endsWith(u'6')) {
            journal->oList->setData({p});
            journal->SetPreview();
            journal->oList->setFocus();
        }

    return runDemo(qapp, picture, journal);
}
