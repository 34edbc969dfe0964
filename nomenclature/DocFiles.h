#pragma once
// The journal's list of document types: one entry per template in the folder
// "red" below the current folder (the program folder) of the seven document
// types ("VB.red" … "PNDD.red"), each with its display name, the template's
// property `Type`. Other files there (the print preview's backups
// "red\temp….red") are no document types and are left out, and so is a
// template without a display name.

#include <QList>
#include <QString>
#include <QStringView>

struct DocFile {
    QString code;  // the file name without ".red", as the file is spelled ("PNKP")
    QString name;  // the display name ("Преводно нареждане за кредитен превод")
};

// The list sorted by display name (two of one name keep the folder's order).
QList<DocFile> readDocFiles();

// The entry (0-based) of a stored type code (`DOC_TYPE`: blanks around it and
// letter case do not count), or -1 when the list has none.
int docFileOf(const QList<DocFile>& files, QStringView docType);
