/*
 * Splits a text into lines at CR LF pairs, and gives indentation blanks only while the template
 * writer's readable flag is set.
 */
#include "report/TemplateLines.h"

thread_local bool lSaveFileReadable = false;

QStringList TXTLINE_5(const QString& text) {
    QStringList lines;
    // Room for 100 lines first, then 500 more at a time: long texts are common.
    qsizetype room = 100;
    lines.reserve(room);
    qsizetype p = 0;
    for (;;) {
        const qsizetype pair = text.indexOf(QStringLiteral("\r\n"), p);
        if (pair < 0) break;
        if (lines.size() == room) {
            room += 500;
            lines.reserve(room);
        }
        lines.append(text.mid(p, pair - p));
        // Steps past both characters of the pair, so "a\r\n\r\nb" gives "a", "", "b".
        p = pair + 2;
    }
    // A text ending in CR LF leaves p at its size, so no empty last line is added.
    if (p < text.size()) lines.append(text.mid(p));
    lines.squeeze();
    return lines;
}

QString RSPACE(int n) {
    return lSaveFileReadable && n > 0 ? QString(n, u' ') : QString();
}
