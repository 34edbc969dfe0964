// A small program that fills in a deposit slip over a firm in a scratch folder
// and opens its print preview with two copies on the sheet and the copy
// number, the whole page in sight. With a file name it saves a picture of the
// screen there once the window has settled and ends; otherwise it runs until
// the preview and the editor are closed.
//
//   preview_demo [picture.png]

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "editor/EditorWorld.h"
#include "preview/PreviewEntries.h"
#include "preview/PrintPreview.h"

using editortest::EditorWorld;
using vars::Value;

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString picture = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "%s\n", world.error.toLocal8Bit().constData());
        return 1;
    }
    installPrintPreview();
    EditorWorld::setVariable("N_DoublePrinting", Value(true));
    EditorWorld::setVariable("N_Enumeration", Value(true));
    EditorWorld::setVariable("N_PositionDocument", Value(2));
    EditorWorld::setVariable("N_DefaultTopMargin", Value(10));
    EditorWorld::setVariable("N_DefaultBottomMargin", Value(10));
    EditorWorld::setVariable("N_DefaultLeftMargin", Value(10));
    EditorWorld::setVariable("N_DefaultRightMargin", Value(10));

    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    if (!editor) return 1;
    for (const auto& [field, value] : QList<std::pair<QString, Value>>{
             {QStringLiteral("ДО БАНКА"), Value(QStringLiteral("Банка ДСК"))},
             {QStringLiteral("КЛОН"), Value(QStringLiteral("Централен"))},
             {QStringLiteral("МЯСТО"), Value(QStringLiteral("София"))},
             {QStringLiteral("ИМЕ"), Value(QStringLiteral("Алфа ЕООД"))},
             {QStringLiteral("IBAN"), Value(QStringLiteral("BG80BNBG96611020345678"))},
             {QStringLiteral("ПРИ БАНКА"), Value(QStringLiteral("БНБ"))},
             {QStringLiteral("ВИД ВАЛУТА"), Value(QStringLiteral("BGN"))},
             {QStringLiteral("ЛЕВА"), Value(1250.0, 0)},
             {QStringLiteral("ВНОСИТЕЛ"), Value(QStringLiteral("Иван Петров"))}})
        editor->SetEntryValue(field, value);
    editor->PreviewCB()->setData(true);
    editor->PrintDocument();
    editortest::settle();
    auto* preview = qobject_cast<PrintPreview*>(world.app->windowQueue().last());
    if (!preview) return 1;
    preview->ZoomFree(-2);

    if (!picture.isEmpty()) {
        QTimer::singleShot(1500, [&] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
            // Not quit(): that asks every window to close, and the editor
            // refuses while its preview is open.
            QCoreApplication::exit(0);
        });
    } else {
        QObject::connect(editor, &QObject::destroyed, &qapp, &QApplication::quit);
    }
    return qapp.exec();
}
