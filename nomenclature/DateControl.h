#pragma once
// What the journal does with a key in one of its date fields (day, month,
// year), decided after the field has taken the key. Edit keys are the
// characters 32 to 255, Backspace and Delete; any other key that changed the
// text (a paste, a cut) is weighed as an edit too; every other key is left to
// the field alone.
//
// An edit is taken back (the field gets its text from before the key, the list
// stays as it is) when the key is a character other than a digit, when a field
// holds anything but digits, when the day is above 31 or the month above 12,
// or when day, month and a four-digit year give no date (31.02.2024). An edit
// that stands rebuilds the list; when a digit typed into the day or the month
// field (also over one of its two digits) leaves it holding two characters,
// the focus moves on to the next field, and a Backspace that empties the
// month or the year field moves it back to the field before.

#include <QString>

enum class DatePart { Day, Month, Year };

// The texts of the three fields after the key.
struct DateTexts {
    QString day;
    QString month;
    QString year;
};

struct DateKeyOutcome {
    enum Kind { Ignored, Rejected, Accepted };
    Kind kind = Ignored;
    int focusMove = 0;  // +1 to the next field, -1 to the field before
};

// `before` is the text of the field that got the key as it was before the key
// (as last accepted); a key of 0 stands for a change that came with no key.
DateKeyOutcome dateKeyOutcome(DatePart part, int key, const QString& before, const DateTexts& now);
