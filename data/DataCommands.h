#pragma once
// The data store's public entries: the menu commands `Indx` and `Pack`, the
// creation of a firm's tables (`GENERATEDBF`) and the upgrade of older ones
// (`RestructureDBF`). They work through the engine held in `D_DbEngine`.

#include <QString>

namespace expr {
class Registry;
}

// Rebuilds every index file of the firm: refused (with a warning) while a
// table is open through the engine; asks for confirmation unless
// `noConfirmation` (the menu passes no argument, the table creation true).
void Indx(bool noConfirmation = false);
// Packs every table of the firm and then rebuilds every index file, after the
// same check and confirmation.
void Pack(bool noConfirmation = false);

// Creates the nine tables in `folder` (default: the firm folder "%FIRM_DIR%"),
// fills their default rows and has every index file built (`Indx` with an
// argument). False, after a message, when a table could not be made.
bool GENERATEDBF(const QString& folder = QString());

// Brings older layouts of the bank, currency and contractor tables in `folder`
// (a path ending in "\"; default "%FIRM_DIR%") up to date, keeping their
// records; a converted table gets its index files rebuilt. False, after a
// message, when a table needed converting and could not be (it stays as it was).
bool RestructureDBF(const QString& folder = QString());

// Registers `Indx` and `Pack` (each with one optional argument) as menu commands.
void registerDataFunctions(expr::Registry& registry);
