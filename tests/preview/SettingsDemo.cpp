// A small program that opens the settings dialog over a firm in a scratch
// folder, with a CUPS scheduler of its own that has two queues (a PDF queue on
// A4, chosen in the settings, and a generic PostScript printer), margins and a
// gutter set. The page given (1 to 4) is shown. With a file name it saves a
// picture of the screen there once the window has settled and ends; otherwise
// it runs until the dialog is closed.
//
//   settings_demo [page] [picture.png]

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "common/PrivateCups.h"
#include "editor/EditorWorld.h"
#include "platform/gfx/Printer.h"
#include "preview/ConfigurationEditor.h"
#include "ui/SharedColors.h"

using editortest::EditorWorld;
using vars::Value;

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const int pageNumber = argc > 1 ? std::atoi(argv[1]) : 1;
    const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    PrivateCups cups;
    if (cups.addPdfQueue().isEmpty() || cups.addPostScriptQueue().isEmpty()) {
        std::fprintf(stderr, "%s\n", cups.error().toLocal8Bit().constData());
        return 1;
    }
    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "%s\n", world.error.toLocal8Bit().constData());
        return 1;
    }
    LOADCOLORS();
    int a4 = 1;
    for (const gfx::PaperForm& form : gfx::Printer::open(QStringLiteral("VUDI_PDF")).forms())
        if (form.name == QStringLiteral("A4")) a4 = form.id;
    EditorWorld::setVariable("N_DefaultPrinter", Value(QStringLiteral("VUDI_PDF")));
    EditorWorld::setVariable("N_DefaultPaper", Value(a4));
    EditorWorld::setVariable("N_DefaultLeftMargin", Value(12));
    EditorWorld::setVariable("N_DefaultRightMargin", Value(8));
    EditorWorld::setVariable("N_DefaultTopMargin", Value(15));
    EditorWorld::setVariable("N_DefaultBottomMargin", Value(15));
    EditorWorld::setVariable("N_DefaultGutter", Value(10));
    EditorWorld::setVariable("N_Validation", Value(false));
    EditorWorld::setVariable("N_DoublePrinting", Value(true));
    EditorWorld::setVariable("N_ScaleDocument", Value(2));
    EditorWorld::setVariable("N_PositionDocument", Value(3));

    Setup();
    auto* dialog = qobject_cast<ConfigurationEditor*>(world.app->windowQueue().last());
    if (!dialog) return 1;
    xb::TabPage* pages[] = {dialog->printTab(), dialog->userTab(), dialog->vudiTab(), dialog->miscTab()};
    dialog->SelectPage(pages[qBound(1, pageNumber, 4) - 1]);

    if (!picture.isEmpty()) {
        QTimer::singleShot(1500, [&] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
            QCoreApplication::exit(0);
        });
    } else {
        QObject::connect(dialog, &QObject::destroyed, &qapp, &QApplication::quit);
    }
    return qapp.exec();
}
