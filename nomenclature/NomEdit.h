#pragma once
// NomEdit: the menu command that opens a nomenclature table of the current
// firm for free editing in a stand-alone NomEditor, with the columns the
// table's definition below gives: their order, headings, which must not be
// left empty, which offer a list of choices and which a validator checks.
//
//   BANK        Вид* (BANK_TYPE, list of bank kinds; only when the table has the
//               field), Валута* (BANK_CURR, list of currency codes; only when
//               the table has the field), Банка*, IBAN (ValidIBAN), BIC,
//               Адрес, Град, Клон
//   CONTRACTOR  Наименование*, Ид.номер (TestID), IBAN (ValidIBAN), BIC,
//               Банка, Адрес, Държава
//   CURRENCY    Код*, Наименование, and when the table has WORD1 the four
//               words of the amount in words and Род* (list of genders)
//   REASON      Основание*
//   PEOPLE      Име*, № на личната карта, ЕГН (ValidEGN), ЛНЧ
//   BUDGET      Наименование*, IBAN (ValidIBAN), BIC, Банка
//   PAYMENT     Код*, Описание, Към IBAN (PAY_IBAN, list of budget IBANs)
//   (* required)
//
// Any other name (TDOC among them) gives no columns. The lists of currency
// codes and budget IBANs are read from CURRENCY and BUDGET when the command
// runs, in the order the data store opens them, duplicates and records
// marked deleted included, each after an empty choice. Every table opened
// here is closed again before the window opens; the window opens its own.

#include <QList>
#include <QString>

#include "ui/controls/XbpCol.h"

class DatabaseEngine;

// The column descriptors of a nomenclature's stand-alone window.
QList<ColumnDescriptor> nomenclatureColumns(const QString& table, DatabaseEngine& store);

// Opens the stand-alone window of a table and returns at once.
void NomEdit(const QString& table);
