// Feeds arbitrary bytes to the index reader as a .cdx file attached to a fixed
// table (fields K C10, N N5, D D8): checking it at once (for some inputs),
// walking it both ways, seeking, counting, and keeping it current through an
// append, a key change and a delete mark.
// A damaged file must end in an error, never in a crash or a hang, and a walk
// must end within the number of records.

#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "platform/table/Engine.h"

namespace {

const QString& folder() {
    static const QString dir = [] {
        char pattern[] = "/tmp/fuzz_cdx_XXXXXX";
        const char* made = mkdtemp(pattern);
        return QString::fromLocal8Bit(made ? made : "/tmp");
    }();
    return dir;
}

const QByteArray& tableImage() {
    static const QByteArray image = [] {
        const QString path = folder() + "/image.dbf";
        dbf::Engine engine;
        engine.createTable(path, {{"K", 'C', 10}, {"N", 'N', 5}, {"D", 'D', 8}});
        dbf::WorkArea* a = engine.use(path);
        for (int i = 0; i < 60; ++i) {
            a->appendBlank();
            a->putValue("K", QStringLiteral("k%1").arg(i * 7 % 60));
            a->putValue("N", i % 13);
            a->putValue("D", QDate(2024, 1, 1).addDays(i % 9));
        }
        engine.closeAll();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A file whose change counter says "replaced" is opened again by name
    // for up to 2 s (another opener's rebuild): waiting teaches nothing.
    if (size >= 12 && data[8] == 0xFF && data[9] == 0xFF && data[10] == 0xFF && data[11] == 0xFF) return 0;
    {
        QFile t(folder() + "/t.dbf");
        if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        t.write(tableImage());
        QFile c(folder() + "/t.cdx");
        if (!c.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        c.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    dbf::Engine engine;
    dbf::WorkArea* a = engine.use(folder() + "/t.dbf", {.exclusive = (size & 1) != 0});
    if (!a) abort();
    if (!a->attachIndex(folder() + "/t.cdx")) {
        if (a->lastError().isEmpty()) abort();
        return 0;
    }
    // The check first, before anything else brought the file up to date:
    // it does so itself, and may replace the file (a marked one is rebuilt
    // under exclusive use).
    QString problem;
    if (size & 2) (void)a->verifyIndexes(&problem);
    // A walk visits each record at most once, whatever the index holds.
    const qint64 records = a->recCount();
    for (int o = 1; o <= a->orderCount(); ++o) {
        a->setOrder(o);
        qint64 steps = 0;
        for (a->goTop(); !a->eof(); a->skip(1))
            if (++steps > records) abort();
        steps = 0;
        for (a->goBottom(); !a->bof(); a->skip(-1))
            if (++steps > records) abort();
        (void)a->keyCount();
        a->goTo(5);
        (void)a->keyNo();
        (void)a->relativePosition();
        a->goToRelative(30);
        a->seek(QStringLiteral("k1"));
        a->seek(7);
        a->seek(QDate(2024, 1, 3), true);
    }
    if (a->appendBlank()) {
        a->putValue("K", QStringLiteral("k99"));
        a->putValue("N", 99);
        a->unlock();
    }
    if (a->goTo(3) && a->rlock()) {
        a->putValue("K", QStringLiteral("zz"));
        a->putValue("N", 1);
        a->putValue("D", QDate(2030, 1, 1));
        a->deleteRecord();
        a->unlock();
    }
    (void)a->verifyIndexes(&problem);
    engine.closeAll();
    return 0;
}
