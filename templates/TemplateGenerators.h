#pragma once
// The seven form templates. Each GEN* function builds its form and writes it over
// "red\" + the type code in upper case + ".red" (relative to the current folder,
// the program folder), then destroys it; it reports nothing, and a file that
// cannot be written keeps its old content. The build* functions return the
// document that the generator writes, for callers that want it in memory.

#include <memory>

class ReportEngineDocument;

// Deposit slip, "red\VB.red".
void GENVB();
std::unique_ptr<ReportEngineDocument> buildVbTemplate();
// Payment receipt order, "red\NR.red".
void GENNR();
std::unique_ptr<ReportEngineDocument> buildNrTemplate();
// Direct debit consent, "red\SDD.red".
void GENSDD();
std::unique_ptr<ReportEngineDocument> buildSddTemplate();
// Budget payment order, single line, "red\PNVB.red".
void GENPNVB();
std::unique_ptr<ReportEngineDocument> buildPnvbTemplate();
// Budget payment order, four payment lines, "red\PNVBM.red".
void GENPNVBM();
std::unique_ptr<ReportEngineDocument> buildPnvbmTemplate();
// Credit transfer order, "red\PNKP.red".
void GENPNKP();
std::unique_ptr<ReportEngineDocument> buildPnkpTemplate();
// Direct debit order, "red\PNDD.red".
void GENPNDD();
std::unique_ptr<ReportEngineDocument> buildPnddTemplate();
