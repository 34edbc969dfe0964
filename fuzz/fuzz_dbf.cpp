// Feeds arbitrary bytes to the table reader as a .dbf file: opening it, walking
// it both ways, reading every field, and appending, writing, marking and
// recalling a record. A damaged file must end in an error, never in a crash,
// a hang, a walk longer than the table or a read past the end.

#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "platform/table/Engine.h"

namespace {

const QString& folder() {
    static const QString dir = [] {
        char pattern[] = "/tmp/fuzz_dbf_XXXXXX";
        const char* made = mkdtemp(pattern);
        return QString::fromLocal8Bit(made ? made : "/tmp");
    }();
    return dir;
}

void readAll(dbf::WorkArea* a) {
    for (int f = 1; f <= a->fieldCount(); ++f) (void)a->value(f);
    (void)a->deleted();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = folder() + "/t.dbf";
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    dbf::Engine engine;
    dbf::WorkArea* a = engine.use(path);
    if (!a) {
        if (engine.lastError().isEmpty()) abort();  // a refusal always says why
        return 0;
    }
    // A walk visits each record once.
    const qint64 records = a->recCount();
    qint64 steps = 0;
    for (a->goTop(); !a->eof(); a->skip(1)) {
        if (++steps > records) abort();
        readAll(a);
    }
    steps = 0;
    for (a->goBottom(); !a->bof(); a->skip(-1)) {
        if (++steps > records) abort();
        readAll(a);
    }
    (void)a->relativePosition();
    a->goToRelative(50);
    a->goTo(a->recCount());
    if (a->appendBlank()) {
        for (int f = 1; f <= a->fieldCount(); ++f) {
            switch (a->fieldType(f).toLatin1()) {
                case 'C':
                case 'M':
                    a->putValue(f, QStringLiteral("текст"));
                    break;
                case 'N':
                    a->putValue(f, 7);
                    break;
                case 'D':
                    a->putValue(f, QDate(2024, 2, 29));
                    break;
                case 'L':
                    a->putValue(f, true);
                    break;
            }
        }
        a->deleteRecord();
        a->recall();
        a->unlock();
        a->goBottom();
        readAll(a);
    }
    engine.closeAll();
    return 0;
}
