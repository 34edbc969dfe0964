#include "nomenclature/DateControl.h"

#include <QDate>

#include "platform/gui/KeyCodes.h"
#include "platform/text/XbaseString.h"

namespace {

bool isEditKey(int key) {
    return (key >= 32 && key <= 255) || key == xb::key::Backspace || key == xb::key::Del;
}

bool digitsOnly(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The number a field holds (an empty text counts as 0).
int numberOf(const QString& s) {
    return s.isEmpty() ? 0 : int(text::val(s));
}

bool refused(int key, const DateTexts& now) {
    if (key >= 32 && key <= 255 && (key < '0' || key > '9')) return true;
    if (!digitsOnly(now.day) || !digitsOnly(now.month) || !digitsOnly(now.year)) return true;
    if (numberOf(now.day) > 31 || numberOf(now.month) > 12) return true;
    return !now.day.isEmpty() && !now.month.isEmpty() && now.year.size() == 4 &&
           !QDate(numberOf(now.year), numberOf(now.month), numberOf(now.day)).isValid();
}

}  // namespace

DateKeyOutcome dateKeyOutcome(DatePart part, int key, const QString& before, const DateTexts& now) {
    const QString& after = part == DatePart::Day ? now.day : part == DatePart::Month ? now.month : now.year;
    if (!isEditKey(key) && after == before) return {};
    if (refused(key, now)) return {DateKeyOutcome::Rejected, 0};
    // A digit typed into the day or the month (also over one of a full
    // field) or a change that comes with another key and leaves it holding
    // two characters moves on; Backspace and Delete never do.
    const bool digit = key >= '0' && key <= '9';
    const bool entered = digit || (key != xb::key::Backspace && key != xb::key::Del && after != before);
    int move = 0;
    if (part != DatePart::Year && after.size() == 2 && entered)
        move = 1;
    else if (key == xb::key::Backspace && part != DatePart::Day && after.isEmpty())
        move = -1;
    return {DateKeyOutcome::Accepted, move};
}
