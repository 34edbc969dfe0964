#include "nomenclature/JournalPreview.h"

#include <QHash>
#include <QList>
#include <cmath>

#include "editor/FieldValueText.h"
#include "platform/text/XbaseString.h"
#include "report/ReportEngineDocument.h"

namespace {

const QString kFieldMark = QStringLiteral("%FIELD:");

// A field of the form: its properties (those of its first element, as
// GetFieldProperties finds them) and every element of its name.
struct FormField {
    FieldProperties properties;
    QList<ReportEngineElement*> elements;
};

QString fitted(const QString& value, const QString& align, int length) {
    if (align == u"L") return text::padR(value, length);
    if (align == u"C") return text::padC(value, length);
    return text::padL(value, length);
}

}  // namespace

void fillJournalPreview(ReportEngineDocument& form, const QString& docData) {
    QHash<QString, FormField> fields;
    for (auto& [name, element] : form.GetElements()) {
        if (!element || !name.contains(kFieldMark)) continue;
        FormField& field = fields[text::padR(name.mid(7, 10), 10)];
        if (field.elements.isEmpty()) field.properties = ReportEngineDocument::FieldPropertiesOfKey(name);
        field.elements.append(element.get());
    }
    for (const StoredField& line : readFieldValueText(docData)) {
        const auto it = fields.constFind(line.name);
        if (it == fields.cend()) continue;
        const FieldProperties& p = it->properties;
        const QString align = p.Align.value_or(QString());
        if (align != u"L" && align != u"C" && align != u"R") continue;
        // A date shows in the program's form; an empty one as that form's
        // blanks and dots, which stand in the cells of the digits.
        const QString value = p.Type == u"D"
                                  ? printedFieldText(fieldValueOf(line.valueText, QStringLiteral("D")))
                                  : text::allTrim(line.valueText);
        const QString shown = fitted(value, align, qMax(0, p.Length.value_or(0)));
        for (ReportEngineElement* element : it->elements) element->Text = shown;
    }
}

PreviewPlace previewPlace(double widthCm, double heightCm, int zoomTenths, QSize frame) {
    // 20 pixels a centimetre at zoom 1: 2 pixels a centimetre for every tenth.
    const auto pixels = [zoomTenths](double cm) {
        const double v = 2.0 * zoomTenths * cm;
        return std::isfinite(v) && v > 0 && v < 1e6 ? int(std::lround(v)) : 0;
    };
    const QSize size(pixels(widthCm), pixels(heightCm));
    const QPoint pos(int(std::floor((frame.width() - size.width()) / 2.0)),
                     int(std::floor((frame.height() - size.height()) / 2.0)));
    return {pos, size};
}
