#pragma once
// The terms the document rules read their fields by: empty texts, the number a
// text begins with, amounts in hundredths, and the dates typed into the mask
// "dd.mm.yyyy" with their compact printed forms.

#include <QDate>
#include <QString>

// Nothing but blanks, or nothing at all.
bool isEmptyText(const QString& text);

// The number the text begins with (leading blanks skipped); 0 when it begins
// with none.
double numberOf(const QString& text);

// Leva and stotinki texts as one amount in hundredths: the number of `leva`
// plus one hundredth of the number of `stotinki`, taken to the nearest hundredth.
qint64 amountInHundredths(const QString& leva, const QString& stotinki);

// The six places of a typed date printed in a short date cell: day, month and
// the last two digits of the year ("15.03.2024" gives "150324"); six blanks
// when nothing is typed.
QString shortDateText(const QString& typed);
// The eight places of a long date cell: day, month and the year in four digits
// ("15.03.2024" gives "15032024"); eight blanks when nothing is typed.
QString longDateText(const QString& typed);

// The date a text "dd.mm.yyyy" stands for. A text that is no real date, or
// whose year is not typed in all four places ("15.03.24  " would print as
// "150324  " in a long date cell), gives the empty date.
QDate dateOfText(const QString& text);

// Whether `a` lies after `b`; the empty date lies before every date.
bool isLaterDate(const QDate& a, const QDate& b);
