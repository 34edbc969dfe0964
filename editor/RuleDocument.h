#pragma once
// The document as one run of its rules works on it: the printed texts of its
// fields (read and rewritten), the typed texts of its entry fields, the
// entry fields the rules set, and the error text the broken rules add to.
//
// A template need not have every field a rule names: a missing field reads as
// the empty text and takes no writes, and each rule asks has() first and is
// skipped when a field it names is missing.

#include <QString>
#include <initializer_list>

#include "platform/vars/Value.h"

class DocumentFields;

class RuleDocument {
  public:
    explicit RuleDocument(DocumentFields& fields) : fields_(fields) {}

    QString type() const;

    // Whether the template has every one of these fields.
    bool has(std::initializer_list<QString> fieldNames) const;
    bool hasElement(const QString& elementName) const;

    // The printed text of a field ("" when there is no such field).
    QString printed(const QString& fieldName) const;
    void setPrinted(const QString& fieldName, const QString& text);
    void setElementText(const QString& elementName, const QString& text);

    // What the entry field of a field shows ("" when there is no such field).
    QString typed(const QString& fieldName) const;
    void setEntry(const QString& fieldName, const vars::Value& value);

    // Appends the message of a broken rule (each message ends with "#").
    void fail(const QString& message) { errors_ += message; }
    const QString& errors() const { return errors_; }

  private:
    DocumentFields& fields_;
    QString errors_;
};
