// The contractor picker of a credit transfer over a nomenclature of 10,000
// contractors: from F1 in the field "ИМЕ" to the shown and painted picker with
// its first screen of rows, beside a plain Qt window of the same size holding
// a table widget with the same headings and the same first screen of rows,
// shown and painted the same way, in the same run.
//
// Usage: bench_nomenclature_picker [runs] (default 15). Prints min / median /
// max of both and the ratio of the medians (goal: within 2x).

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableWidget>

#include "BenchFigures.h"
#include "BenchWindows.h"
#include "editor/EditorWorld.h"
#include "nomenclature/NomEditor.h"
#include "nomenclature/NomenclatureEntries.h"
#include "platform/gui/KeyCodes.h"
#include "platform/table/WorkArea.h"
#include "ui/controls/XbpGet.h"

using editortest::EditorWorld;

namespace {

constexpr int kContractors = 10000;

// Fills the contractors, with their index files kept current.
bool fill(const QString& firm) {
    dbf::Engine& e = dbf::Engine::global();
    dbf::OpenOptions o;
    o.exclusive = true;
    dbf::WorkArea* a = e.use(firm + QStringLiteral("contractor.dbf"), o);
    if (!a) return false;
    for (int i = 1; i <= 3; ++i)
        if (!a->attachIndex(firm + QStringLiteral("contractor%1.cdx").arg(i))) return false;
    for (int i = 0; i < kContractors; ++i) {
        const QString n = QString::number(i).rightJustified(5, u'0');
        if (!a->appendBlank()) return false;
        a->putValue(QStringLiteral("CONTR_NAME"),
                    vars::Value(QStringLiteral("Контрагент ") + n + QStringLiteral(" ООД")));
        a->putValue(QStringLiteral("CONTR_IBAN"), vars::Value(QStringLiteral("BG80BNBG966110203") + n));
        a->putValue(QStringLiteral("CONTR_BANK"), vars::Value(QStringLiteral("Банка ") + n.right(2)));
        a->putValue(QStringLiteral("CONTR_BIC"), vars::Value(QStringLiteral("BNBGBGSF")));
    }
    return e.closeArea(a->number());
}

NomEditor* newestPicker(EditorWorld& world) {
    const QList<xb::Part*> queue = world.app->windowQueue();
    return queue.isEmpty() ? nullptr : qobject_cast<NomEditor*>(queue.last());
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication qapp(argc, argv);
    bench::useFusionStyle();
    const int runs = bench::countArgument(argc, argv, 1, 15);

    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "bench_nomenclature_picker: %s\n", qPrintable(world.error));
        return 1;
    }
    installNomenclature(expr::Registry::global());
    if (!fill(world.firm)) {
        std::fprintf(stderr, "bench_nomenclature_picker: the contractors could not be written\n");
        return 1;
    }
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNKP()"));
    if (!editor) return 1;
    XbpGet* name = editor->editField(QStringLiteral("ИМЕ"))->get;
    auto pressF1 = [&] {
        name->setFocus();
        xb::sendAppEvent(xb::event::Keyboard, vars::Value(xb::key::F1), {}, name);
    };
    auto closePicker = [&](NomEditor* picker) {
        picker->close();
        editortest::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // A first opening reads the fonts once; it also gives the picker's size,
    // its headings and its first screen of rows for the plain window.
    name->setFocus();
    editortest::settle();
    pressF1();
    bench::untilPainted();
    NomEditor* first = newestPicker(world);
    if (!first || !first->Browser) return 1;
    const QSize client = first->drawingArea()->widget()->size();
    dbf::WorkArea* shown = world.engine.tables().area(first->alias());
    const qint64 records = shown ? shown->recCount() : 0;
    QStringList headings;
    for (int c = 1; c <= first->Browser->colCount(); ++c)
        headings << first->Browser->getColumn(c)->headingText();
    QList<QStringList> rows;
    for (int r = 1; r <= first->Browser->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= first->Browser->colCount(); ++c) cells << first->Browser->cellText(r, c);
        rows << cells;
    }
    closePicker(first);
    std::printf("contractor picker: %d rows of %lld contractors on its first screen, %d columns, %d x %d\n",
                int(rows.size()), records, int(headings.size()), client.width(), client.height());

    QList<double> pickerMs;
    QList<double> plainMs;
    for (int run = 0; run < runs; ++run) {
        {
            QElapsedTimer t;
            t.start();
            auto* window = new QWidget;
            window->resize(client);
            auto* table = new QTableWidget(int(rows.size()), int(headings.size()), window);
            table->setGeometry(8, 8, client.width() - 16, client.height() - 40 - 24);
            table->setHorizontalHeaderLabels(headings);
            table->verticalHeader()->hide();
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < headings.size(); ++c)
                    table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
            window->show();
            bench::untilPainted();
            plainMs << t.nsecsElapsed() / 1e6;
            delete window;
        }
        {
            name->setFocus();
            editortest::settle();
            QElapsedTimer t;
            t.start();
            pressF1();
            bench::untilPainted();
            pickerMs << t.nsecsElapsed() / 1e6;
            NomEditor* picker = newestPicker(world);
            if (!picker) return 1;
            closePicker(picker);
        }
        editortest::settle();
    }
    bench::printBeside("picker: F1 to the first screen of 10,000 contractors", pickerMs,
                       "plain Qt window with a table of the same rows, shown", plainMs, 2.0);
    return 0;
}
