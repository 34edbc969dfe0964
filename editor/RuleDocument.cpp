#include "editor/RuleDocument.h"

#include "editor/DocumentFields.h"
#include "report/ReportEngineDocument.h"

QString RuleDocument::type() const {
    return fields_.DocType();
}

bool RuleDocument::has(std::initializer_list<QString> fieldNames) const {
    for (const QString& name : fieldNames)
        if (!fields_.Document().GetField(name)) return false;
    return true;
}

bool RuleDocument::hasElement(const QString& elementName) const {
    return fields_.Document().GetElement(elementName) != nullptr;
}

QString RuleDocument::printed(const QString& fieldName) const {
    const auto field = fields_.Document().GetField(fieldName);
    return field ? field->Text : QString();
}

void RuleDocument::setPrinted(const QString& fieldName, const QString& text) {
    if (const auto field = fields_.Document().GetField(fieldName)) field->Text = text;
}

void RuleDocument::setElementText(const QString& elementName, const QString& text) {
    if (const auto element = fields_.Document().GetElement(elementName)) element->Text = text;
}

QString RuleDocument::typed(const QString& fieldName) const {
    return has({fieldName}) ? fields_.TypedText(fieldName) : QString();
}

void RuleDocument::setEntry(const QString& fieldName, const vars::Value& value) {
    if (has({fieldName})) fields_.SetEntryValue(fieldName, value);
}
