// Build step: turns the text sources of the shipped configuration tables into
// their DBF files.
//   make_delivered_tables <source.tsv> <table.dbf> [<source.tsv> <table.dbf>...]

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "data/DeliveredTable.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() % 2 != 0) {
        std::fprintf(stderr, "usage: make_delivered_tables <source.tsv> <table.dbf> ...\n");
        return 2;
    }
    for (qsizetype i = 0; i < args.size(); i += 2) {
        QString error;
        if (!writeDeliveredTable(args[i], args[i + 1], &error)) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
