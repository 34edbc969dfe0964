/*
 * Builds the 24-digit document identifier from two random four-digit groups, the date as
 * text::dtos gives it, and the time of day in hundredths; the parameterless overload takes the
 * date and time from a single clock reading.
 */
#include "editor/DocumentId.h"

#include <QDateTime>
#include <QTime>
#include <random>

#include "platform/text/XbaseDate.h"

namespace {

// Each thread gets its own generator, seeded from the system's random source the
// first time it draws.
QChar randomDigit() {
    thread_local std::mt19937_64 generator{[] {
        std::random_device source;
        std::seed_seq seed{source(), source(), source(), source()};
        return std::mt19937_64(seed);
    }()};
    std::uniform_int_distribution<int> digit(0, 9);
    return QChar(u'0' + digit(generator));
}

QString randomDigits(int count) {
    QString out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out += randomDigit();
    return out;
}

}  // namespace

QString newDocumentId(const QDate& date, int hundredthsSinceMidnight) {
    QString id;
    id.reserve(24);
    id += randomDigits(4);
    id += text::dtos(date);
    id += randomDigits(4);
    // Zero-padded to eight digits: noon (4,320,000 hundredths) becomes "04320000".
    id += QStringLiteral("%1").arg(hundredthsSinceMidnight, 8, 10, QChar(u'0'));
    return id;
}

QString newDocumentId() {
    const QDateTime now = QDateTime::currentDateTime();
    // Milliseconds divided by ten: 12:00:00.000 is 43,200,000 ms, giving 4,320,000 hundredths.
    return newDocumentId(now.date(), now.time().msecsSinceStartOfDay() / 10);
}
