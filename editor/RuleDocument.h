#pragma once
// The document as one run of its rules works on it: the printed texts of its
// fields (read and rewritten), the typed texts of its entry fields, the
// entry fields the rules set, and the error text the broken rules add to.
//
// A template need not have every field a rule names: a missing field reads as
// the empty text and takes no writes, and each rule asks has() first and is
// skipped when a field it names is missing. But a field that the form lacks
// while the document holds a value for it (a damaged template) is not passed
// as checked: every rule that asks for it notes it, and the error text names it.

#include <QString>
#include <QStringList>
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
    // The messages of the broken rules, then one for each field that a rule
    // asked for and the form lacks while the document holds a value for it.
    QString errors() const;

  private:
    // Whether the template has the field; notes it when it lacks a field
    // whose value the document holds.
    bool present(const QString& fieldName) const;

    DocumentFields& fields_;
    QString errors_;
    mutable QStringList unshown_;  // noted by the queries, in the order they were asked
};
