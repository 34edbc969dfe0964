#include "editor/RuleTerms.h"

#include <cmath>

#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"

namespace {

// A typed date as the entry field shows it: ten places, blanks where nothing
// is typed.
QString datePlaces(const QString& typed) {
    return text::padR(typed, 10);
}

}  // namespace

bool isEmptyText(const QString& text) {
    return text::isBlank(text);
}

double numberOf(const QString& text) {
    return text::val(text);
}

qint64 amountInHundredths(const QString& leva, const QString& stotinki) {
    return std::llround(numberOf(leva) * 100.0 + numberOf(stotinki));
}

QString shortDateText(const QString& typed) {
    const QString t = datePlaces(typed);
    return t.mid(0, 2) + t.mid(3, 2) + t.mid(8, 2);
}

QString longDateText(const QString& typed) {
    const QString t = datePlaces(typed);
    return t.mid(0, 2) + t.mid(3, 2) + t.mid(6, 4);
}

QDate dateOfText(const QString& text) {
    const QString places = datePlaces(text);
    for (QChar c : places.mid(6, 4))
        if (c < u'0' || c > u'9') return {};
    return text::ctod(places);
}

bool isLaterDate(const QDate& a, const QDate& b) {
    // As the dates compare written as year, month and day digits, with the
    // empty date written as eight blanks.
    return text::dtos(a) > text::dtos(b);
}
