#pragma once
// The steps of the user's journey that the journey test and the shared-folder
// workstation both take: the firm chosen at the start, a document filled from
// the nomenclatures and saved under a name, a saved document found in the
// journal and opened, a document written over, printed and exported.

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

#include "Session.h"
#include "User.h"

namespace journey {

inline const QString kChoice = QStringLiteral("Избор на фирма за работа");
inline const QString kFirmEditor = QStringLiteral("Редакция на фирми/отчетни години");
inline const QString kNewFirm = QStringLiteral("Откриване на нова фирма");
inline const QString kMain = QStringLiteral("НУВ Документи");
inline const QString kJournal = QStringLiteral("Отваряне на документ");

// A field group taken from a nomenclature with F1 in one of its fields.
struct Pick {
    QString field;                              // where F1 is pressed
    QString picker;                             // the title of the picker window
    QString row;                                // the text of the chosen row in the picker's first column
    QList<std::pair<QString, QString>> filled;  // fields the choice fills, with their values
};

// A picker opened with F1 in a field and closed again with Esc; then the
// text is typed into the field without a click.
struct Dismissed {
    QString field;
    QString picker;  // the title of the picker window
    QString text;
};

// One document of the journey: what is picked, typed and saved.
struct Form {
    QString menuItem;  // the item of the menu "Документи"
    QString display;   // the name of the type (the window title without "*")
    QString code;      // the type code of the journal record
    QList<Pick> picks;
    QList<Dismissed> dismissed;
    QList<std::pair<QString, QString>> typed;  // field, text (what the field then shows)
};

// What became of a document: its identifier and name once saved, the copy
// number of its printed copies and the pictures exported before and after
// the margins changed.
struct Kept {
    QString id;
    QString name;
    QString title;
    QString copyNumber;
    QString picture;
    QString movedPicture;
};

// The firm choice at the start: the year and the firm chosen in their lists
// (when another one is shown), then "Избор"; waits for the main window.
Task chooseFirm(Session& s, User& u, QString year, QString firm);
// Opens a new document from the menu "Документи", takes the picks, types
// into the fields whose pickers it dismisses and types the values; leaves the
// editor open.
Task fillNew(Session& s, User& u, Form form);
// "Запис" with the name prompt answered with `name`; the new title into *kept.
Task saveUnderName(Session& s, User& u, QString display, QString name, Kept* kept);
// The journal narrowed to the month and year of `day` and to the type; every
// listed item into *listed.
Task narrowJournal(Session& s, User& u, QString display, QDate day, QStringList* listed);
// In the narrowed journal: the document of that name marked and opened.
Task openFromJournal(Session& s, User& u, QString display, const Kept& kept, QDate day);
// The list item of a saved document in the journal.
QString journalItem(const QString& display, const QString& name, QDate day);

}  // namespace journey
