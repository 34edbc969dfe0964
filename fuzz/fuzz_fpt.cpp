// Feeds arbitrary bytes to the memo reader: the first 16 bytes are the memo
// block numbers of four records of a fixed table, the rest is its .fpt file.
// Every memo is read, then one is written and read back.

#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "platform/table/Engine.h"

namespace {

const QString& folder() {
    static const QString dir = [] {
        char pattern[] = "/tmp/fuzz_fpt_XXXXXX";
        const char* made = mkdtemp(pattern);
        return QString::fromLocal8Bit(made ? made : "/tmp");
    }();
    return dir;
}

// A table with ID C2 and NOTE M10 holding four records, as bytes.
const QByteArray& tableImage() {
    static const QByteArray image = [] {
        const QString path = folder() + "/image.dbf";
        dbf::Engine engine;
        engine.createTable(path, {{"ID", 'C', 2}, {"NOTE", 'M', 10}});
        dbf::WorkArea* a = engine.use(path);
        for (int i = 0; i < 4; ++i) a->appendBlank();
        engine.closeAll();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16) return 0;
    QByteArray table = tableImage();
    const int header = 32 + 2 * 32 + 1, recordLength = 1 + 2 + 10;
    for (int r = 0; r < 4; ++r) {
        quint32 block;
        std::memcpy(&block, data + 4 * r, 4);
        block %= 100000;
        const QByteArray digits = QByteArray::number(block).rightJustified(10, ' ');
        table.replace(header + r * recordLength + 3, 10, digits);
    }
    {
        QFile t(folder() + "/t.dbf");
        if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        t.write(table);
        QFile m(folder() + "/t.fpt");
        if (!m.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        m.write(reinterpret_cast<const char*>(data) + 16, qint64(size - 16));
    }
    dbf::Engine engine;
    dbf::WorkArea* a = engine.use(folder() + "/t.dbf");
    if (!a) {
        if (engine.lastError().isEmpty()) abort();
        return 0;
    }
    qint64 steps = 0;
    for (a->goTop(); !a->eof(); a->skip(1)) {
        if (++steps > 4) abort();  // a walk visits each of the four records once
        (void)a->value(2);
    }
    if (a->goTo(2) && a->rlock()) {
        a->putValue(2, QStringLiteral("нов текст за бележката"));
        a->unlock();
        if (a->goTo(2) && a->value(2).toText() != QStringLiteral("нов текст за бележката") &&
            a->lastError().isEmpty())
            abort();  // a memo we wrote reads back, or the reason is given
    }
    engine.closeAll();
    return 0;
}
