// The journal preview without windows: a form filled from a document's saved
// values, and the preview area's size and place in its frame by zoom.

#include <gtest/gtest.h>

#include "editor/FieldValueText.h"
#include "nomenclature/JournalPreview.h"
#include "platform/text/XbaseString.h"
#include "report/ReportEngineDocument.h"
#include "templates/FieldMaker.h"

namespace {

QString shown(const ReportEngineDocument& doc, const QString& field) {
    const auto e = doc.GetField(field);
    return e ? e->Text : QStringLiteral("<none>");
}

// A form with fields of every alignment and the date in three lengths.
std::unique_ptr<ReportEngineDocument> form() {
    auto doc = GENERATEEMPTYDOCUMENT(13.9, 12.6153);
    ReportEngineDocument& d = *doc;
    const auto field = [&d](const char* name, int length, const char* type = nullptr) {
        EDITFIELD(d, QString::fromUtf8(name), QStringLiteral("Replicate(\"X\",%1)").arg(length), length,
                  QPointF(1, 1), QSizeF(3, 0.5), 64, 0.3, type ? QString::fromLatin1(type) : QString());
    };
    field("СУМА", 10, "N");
    field("ИМЕ", 5);
    field("ДАТА", 10, "D");
    field("ДАТА8", 8, "D");
    field("ДАТА6", 6, "D");
    field("ПРАЗНА", 10, "D");
    field("ОСТАВА", 4);
    d.GetField(QStringLiteral("ОСТАВА"))->Text = QStringLiteral("тук");
    // A centred field, and a second element of a field's name.
    auto centred = std::make_shared<ReportEngineElement>(*d.GetField(QStringLiteral("ИМЕ")));
    d.SetElement(
        fieldKey(QStringLiteral("КОД"), QString(), 6).replace(QStringLiteral(":L:"), QStringLiteral(":C:")),
        centred);
    auto twin = std::make_shared<ReportEngineElement>(*d.GetField(QStringLiteral("СУМА")));
    d.SetElement(fieldKey(QStringLiteral("СУМА"), QStringLiteral("@N"), 10, QStringLiteral("N")) + u'2',
                 twin);
    return doc;
}

}  // namespace

TEST(JournalPreviewFill, EachFieldGetsItsValueMadeExactlyItsLength) {
    auto doc = form();
    const QString data =
        fieldValueLine(QStringLiteral("СУМА"), vars::Value(123.45, 2)) +
        fieldValueLine(QStringLiteral("ИМЕ"), vars::Value(QStringLiteral("  Иванов Петров "))) +
        fieldValueLine(QStringLiteral("ДАТА"), vars::Value(QDate(2024, 3, 15))) +
        fieldValueLine(QStringLiteral("ДАТА8"), vars::Value(QDate(2024, 3, 15))) +
        fieldValueLine(QStringLiteral("ДАТА6"), vars::Value(QDate(2024, 3, 15))) +
        fieldValueLine(QStringLiteral("ПРАЗНА"), vars::Value(QDate())) +
        fieldValueLine(QStringLiteral("КОД"), vars::Value(QStringLiteral(" ab"))) +
        fieldValueLine(QStringLiteral("НЯМА"), vars::Value(QStringLiteral("никъде")));
    fillJournalPreview(*doc, data);
    EXPECT_EQ(shown(*doc, QStringLiteral("СУМА")), QStringLiteral("    123.45"));  // "R": blanks on the left
    EXPECT_EQ(shown(*doc, QStringLiteral("ИМЕ")), QStringLiteral("Ивано"));        // trimmed, then cut
    EXPECT_EQ(shown(*doc, QStringLiteral("ДАТА")), QStringLiteral("15.03.2024"));
    EXPECT_EQ(shown(*doc, QStringLiteral("ДАТА8")), QStringLiteral("15.03.20"));
    EXPECT_EQ(shown(*doc, QStringLiteral("ДАТА6")), QStringLiteral("15.03."));
    EXPECT_EQ(shown(*doc, QStringLiteral("ПРАЗНА")), QStringLiteral("  .  .    "));
    EXPECT_EQ(shown(*doc, QStringLiteral("КОД")), QStringLiteral("  ab  "));
    EXPECT_EQ(shown(*doc, QStringLiteral("ОСТАВА")), QStringLiteral("тук"));  // no line: the template's text
    int sums = 0;
    for (const auto& [name, element] : doc->GetElements())
        if (name.mid(7, 10) == text::padR(QStringLiteral("СУМА"), 10)) {
            EXPECT_EQ(element->Text, QStringLiteral("    123.45"));
            ++sums;
        }
    EXPECT_EQ(sums, 2);
}

TEST(JournalPreviewFill, NoValuesOrDamagedLinesLeaveTheFormAsItIs) {
    for (const QString& data :
         {QString(), QStringLiteral("[FIELD:СУМА"), QStringLiteral("\r\n\r\nбез смисъл\r\n")}) {
        auto doc = form();
        fillJournalPreview(*doc, data);
        EXPECT_EQ(shown(*doc, QStringLiteral("СУМА")), QString());
        EXPECT_EQ(shown(*doc, QStringLiteral("ОСТАВА")), QStringLiteral("тук"));
    }
}

TEST(JournalPreviewPlace, SizeAndPlaceInTheFrameByZoom) {
    const QSize frame(360, 292);
    // A 13.9 x 12.6153 cm order at zoom 1: 278 x 252.3 pixels, centred.
    PreviewPlace p = previewPlace(13.9, 12.6153, kZoomFirst, frame);
    EXPECT_EQ(p.size, QSize(278, 252));
    EXPECT_EQ(p.pos, QPoint(41, 20));
    // Ten clicks: exactly zoom 2, larger than the frame and still centred.
    int zoom = kZoomFirst;
    for (int i = 0; i < 10; ++i) zoom = zoomedIn(zoom);
    EXPECT_EQ(zoom, 20);
    p = previewPlace(13.9, 12.6153, zoom, frame);
    EXPECT_EQ(p.size, QSize(556, 505));
    EXPECT_EQ(p.pos, QPoint(-98, -107));
    // The multi-line budget form is cut by the frame until zoom 0.8.
    EXPECT_GT(previewPlace(13.9, 17.7147, 9, frame).size.height(), 292);
    EXPECT_LE(previewPlace(13.9, 17.7147, 8, frame).size.height(), 292);
    // The placeholder of no size.
    EXPECT_EQ(previewPlace(0, 0, kZoomFirst, frame).size, QSize(0, 0));
}

TEST(JournalPreviewPlace, ZoomStaysWithinATenthAndTen) {
    int zoom = kZoomFirst;
    for (int i = 0; i < 9; ++i) zoom = zoomedOut(zoom);
    EXPECT_EQ(zoom, 1);
    EXPECT_EQ(zoomedOut(zoom), 1);
    EXPECT_EQ(zoomedIn(99), 100);
    EXPECT_EQ(zoomedIn(100), 100);
}
