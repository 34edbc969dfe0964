#pragma once
// The open document as the rules of its type see it: the filled template, whose
// field elements hold the printed texts, the type code, and the entry fields
// the user types into. The document editor implements it; the rules and their
// tests use nothing else of the editor, so they run without windows.

#include <QString>

#include "platform/vars/Value.h"

class ReportEngineDocument;

class DocumentFields {
  public:
    virtual ~DocumentFields() = default;

    // The filled template: `GetField(name)->Text` is a field's printed text,
    // `GetElement("С ДУМИ")` the element of the amount in words.
    virtual ReportEngineDocument& Document() = 0;
    // The document type code in lower case ("vb", "nr", "sdd", "pnkp", "pndd",
    // "pnvb", "pnvbm").
    virtual QString DocType() const = 0;
    // What the entry field of `fieldName` shows: its edit buffer, a date in the
    // mask "dd.mm.yyyy" with blanks where nothing is typed. Empty when the
    // document has no such field. Names compare exactly, without the padding.
    virtual QString TypedText(const QString& fieldName) const = 0;
    // Puts `value` into the entry field of `fieldName`, which shows it at once
    // and hands it to a later save. Nothing happens when there is no such field.
    virtual void SetEntryValue(const QString& fieldName, const vars::Value& value) = 0;
    // Whether the document holds a stored value, not blank, for a field that
    // its form lacks (a value no entry field shows and no print carries).
    // Names compare exactly, without the padding.
    virtual bool HoldsUnshownValue([[maybe_unused]] const QString& fieldName) const { return false; }
};
