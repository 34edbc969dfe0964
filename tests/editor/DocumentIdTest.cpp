// The 24-digit document identifier.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QSet>

#include "common/QtPrinters.h"
#include "editor/DocumentId.h"

using namespace Qt::StringLiterals;

namespace {

bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

TEST(DocumentId, LayoutOfDateAndTime) {
    const struct {
        QDate date;
        int hundredths;
        QString datePart, timePart;
    } cases[] = {
        {QDate(2024, 3, 9), 0, u"20240309"_s, u"00000000"_s},
        {QDate(2024, 12, 31), 8639999, u"20241231"_s, u"08639999"_s},  // the last hundredth of a day
        {QDate(1999, 1, 1), 4523017, u"19990101"_s, u"04523017"_s},
    };
    for (const auto& c : cases) {
        const QString id = newDocumentId(c.date, c.hundredths);
        ASSERT_EQ(id.size(), 24) << id.toStdString();
        EXPECT_TRUE(allDigits(id)) << id.toStdString();
        EXPECT_EQ(id.mid(4, 8), c.datePart);
        EXPECT_EQ(id.mid(16, 8), c.timePart);
        EXPECT_EQ(id.at(16), u'0');
    }
}

TEST(DocumentId, NowCarriesTodaysDate) {
    const QDate before = QDate::currentDate();
    const QString id = newDocumentId();
    const QDate after = QDate::currentDate();
    ASSERT_EQ(id.size(), 24);
    EXPECT_TRUE(allDigits(id));
    const QString date = id.mid(4, 8);
    EXPECT_TRUE(date == before.toString(u"yyyyMMdd"_s) || date == after.toString(u"yyyyMMdd"_s))
        << id.toStdString();
    EXPECT_EQ(id.at(16), u'0');
}

TEST(DocumentId, RandomDigitsAreEvenAndVary) {
    // The eight random digits of many identifiers for one instant: every digit
    // occurs at each place, and identifiers do not repeat.
    int counts[8][10] = {};
    QSet<QString> seen;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const QString id = newDocumentId(QDate(2024, 1, 1), 100);
        seen.insert(id);
        const QString random = id.left(4) + id.mid(12, 4);
        for (int p = 0; p < 8; ++p) ++counts[p][random.at(p).unicode() - u'0'];
    }
    EXPECT_GT(seen.size(), n * 99 / 100);
    for (int p = 0; p < 8; ++p)
        for (int d = 0; d < 10; ++d) {
            EXPECT_GT(counts[p][d], n / 10 * 8 / 10) << "place " << p << " digit " << d;
            EXPECT_LT(counts[p][d], n / 10 * 12 / 10) << "place " << p << " digit " << d;
        }
}

// Two processes draw different digits: the generator is seeded per process from
// the system's random source, not left at a fixed start.
TEST(DocumentId, EachProcessDrawsItsOwnDigits) {
    QStringList ids;
    for (int run = 0; run < 2; ++run) {
        QProcess probe;
        probe.start(QStringLiteral(DOCUMENT_ID_PROBE), {});
        ASSERT_TRUE(probe.waitForFinished(30000));
        ASSERT_EQ(probe.exitCode(), 0);
        ids.append(QString::fromLatin1(probe.readAllStandardOutput()).trimmed());
        ASSERT_EQ(ids.last().size(), 5 * 8) << ids.last().toStdString();
    }
    EXPECT_NE(ids[0], ids[1]);
}

}  // namespace
