/*
 * Wraps DocumentFields for one run of the rules. Every query goes through present(), which records
 * each field the template lacks while the document still holds its value. errors() then puts one
 * message per recorded field after the messages that fail() collected. Writes to a missing field
 * or element are dropped without a word.
 */
#include "editor/RuleDocument.h"

#include "editor/DocumentFields.h"
#include "report/ReportEngineDocument.h"

QString RuleDocument::type() const {
    return fields_.DocType();
}

bool RuleDocument::present(const QString& fieldName) const {
    if (fields_.Document().GetField(fieldName)) return true;
    // A lacking field is noted only once, however many rules ask for it, and unshown_ keeps the
    // order in which the fields were first asked for.
    if (fields_.HoldsUnshownValue(fieldName) && !unshown_.contains(fieldName)) unshown_.append(fieldName);
    return false;
}

bool RuleDocument::has(std::initializer_list<QString> fieldNames) const {
    // Every name is looked at, so that each missing field with a value is noted.
    bool all = true;
    for (const QString& name : fieldNames)
        if (!present(name)) all = false;
    return all;
}

QString RuleDocument::errors() const {
    QString text = errors_;
    for (const QString& name : unshown_)
        text += QStringLiteral("Поле '") + name + QStringLiteral("' - липсва в шаблона на документа#");
    return text;
}

bool RuleDocument::hasElement(const QString& elementName) const {
    return fields_.Document().GetElement(elementName) != nullptr;
}

QString RuleDocument::printed(const QString& fieldName) const {
    // This goes through present(), so reading a lacking field also notes it.
    if (!present(fieldName)) return QString();
    return fields_.Document().GetField(fieldName)->Text;
}

void RuleDocument::setPrinted(const QString& fieldName, const QString& text) {
    if (const auto field = fields_.Document().GetField(fieldName)) field->Text = text;
}

void RuleDocument::setElementText(const QString& elementName, const QString& text) {
    if (const auto element = fields_.Document().GetElement(elementName)) element->Text = text;
}

QString RuleDocument::typed(const QString& fieldName) const {
    // This uses has() rather than the document directly, so a lacking field with a held value gets
    // noted; such a field reads as empty here, and setEntry drops its value.
    return has({fieldName}) ? fields_.TypedText(fieldName) : QString();
}

void RuleDocument::setEntry(const QString& fieldName, const vars::Value& value) {
    if (has({fieldName})) fields_.SetEntryValue(fieldName, value);
}
