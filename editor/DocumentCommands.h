#pragma once
// The menu commands of the seven documents and the opening of a stored one:
//
//   VB     vb     "Вносна бележка"
//   NR     nr     "Нареждане разписка"
//   PNKP   pnkp   "Преводно нареждане за кредитен превод"
//   PNDD   pndd   "Преводно нареждане за директен дебит"
//   SDD    sdd    "Съгласие за директен дебит"
//   PNVB   pnvb   "Пр. нареждане/вн.бележка за плащане към бюджета"
//   PNVBM  pnvbm  "Пр.нар./вн.бел. за пл. към бюджета(многоредово)"
//
// Each makes a document editor of a new document of its type, creates it and
// runs it (the window's title is the template's display name followed by "*").

#include <QString>

class DocumentEditor;
namespace expr {
class Registry;
}

void VB();
void NR();
void PNKP();
void PNDD();
void SDD();
void PNVB();
void PNVBM();

// A new document of a type code in an editor window; nullptr (after a message)
// when it cannot be shown.
DocumentEditor* OpenNewDocument(const QString& typeCode);
// The stored document of an identifier in an editor window (the journal opens
// documents so); nullptr (after a message) when it cannot be shown.
DocumentEditor* OpenStoredDocument(const QString& docId);

// Registers the seven commands by name (no arguments, NIL result).
void registerDocumentCommands(expr::Registry& registry);
