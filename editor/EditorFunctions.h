#pragma once
// Registration of the document editor's public entries in the expression engine,
// so that tables can name them as text ("ValidIBAN", "ValidEGN", "TestID").
//
// Calling convention of the registered functions:
// - Validators take the text as argument 1; further arguments (the grid passes the
//   entry control and the grid) are accepted and ignored. An argument that is not a
//   text is checked as the empty text.
// - ValidIBAN, VALIDDATE, ValidEGN, TestID, TESTBULSTAT and TESTDANNOM return an
//   array {logical, message}; the message is empty when the logical is true.
//   TESTEGN, VALIDBULSTAT and VALIDDAN return a logical.
// - ValidEGN and TestID write the trimmed text back into args[0] when it is a text,
//   so a direct caller of Registry::call sees it as a by-reference argument does.
// - SUMADUMI (amount, capital, unit for one, unit for many, sub-unit for one,
//   sub-unit for many, gender) -> text; a NIL argument takes its default, as a
//   missing one does. SECURESUM (text, width) -> text. An argument of the wrong
//   type is a failure Result of the engine.

namespace expr {
class Registry;
}

void registerEditorFunctions(expr::Registry& registry);

// The validators alone (ValidIBAN, VALIDDATE, ValidEGN, TestID, TESTBULSTAT,
// TESTDANNOM, TESTEGN, VALIDBULSTAT, VALIDDAN): a validator name read from a
// table resolves here, never among the commands.
const expr::Registry& validatorRegistry();
