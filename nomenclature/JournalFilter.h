#pragma once
// Which stored documents the journal lists: those of a day, a month and a year
// of their date (each only when it is given) and of one document type (or of
// every type). The condition is a plain test of numbers and a type: the texts
// of the journal's date fields are read as numbers here and never evaluated.

#include <QString>
#include <optional>

class JournalFilter {
  public:
    // The filter of the journal's fields: a day or a month when its field is
    // not empty, a year when its field holds exactly four characters (each the
    // number the field holds; a leading zero changes nothing), and `type`, the
    // entry of the journal's type list (-1: every type).
    static JournalFilter fromFields(const QString& day, const QString& month, const QString& year, int type);

    // Whether a document of that date and type entry is listed (a document
    // without a date: year, month and day 0). Types compare as entries, so
    // "PNVB" never takes in "PNVBM".
    bool passes(int year, int month, int day, int type) const;

    std::optional<int> day;
    std::optional<int> month;
    std::optional<int> year;
    int type = -1;
};
