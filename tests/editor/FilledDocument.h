#pragma once
// A document as the editor hands it to its rules when it prints: the template
// of a type read from "red", every field element holding what printing puts
// there for an untouched entry field, and the entry fields' texts. typeIn()
// plays the user typing into an entry field and printing the value; the entry
// fields the rules set are recorded.

#include <QMap>
#include <memory>

#include "editor/DocumentFields.h"
#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"
#include "report/ReportEngineDocument.h"
#include "templates/GenerateRed.h"

namespace rulestest {

class FilledDocument : public DocumentFields {
  public:
    // The template file of `type`; `templateType` reads another type's
    // template (an unknown type has none of its own).
    explicit FilledDocument(const QString& docType, const QString& templateType = QString())
        : type_(docType) {
        const QString file = TemplatePath(templateType.isEmpty() ? docType : templateType);
        loaded_ = template_.LoadFile(file) == 0;
        for (const auto& [name, element] : template_.GetElements())
            if (name.contains(QStringLiteral("%FIELD:"))) typeIn(text::rTrim(name.mid(7, 10)), QString());
    }

    bool loaded() const { return loaded_; }

    // The user types `text` into the entry field of `field` (a date in the mask
    // "dd.mm.yyyy"); printing then puts the field's value into its element: a
    // date in the form "dd.mm.yyyy" (blanks for no date), a number in its
    // digits, a text as the entry field holds it, filled to the field length.
    void typeIn(const QString& field, const QString& text) {
        const FieldProperties p = template_.GetFieldProperties(field);
        const QString letter = p.Type.value_or(QStringLiteral("C"));
        const auto element = template_.GetField(field);
        if (!element) return;
        if (letter == u"D") {
            typed_[field] = text.isEmpty() ? text::emptyDateText() : text::padR(text, 10);
            element->Text = text::dtoc(text::ctod(typed_[field]));
        } else if (letter == u"N") {
            typed_[field] = text::padL(text, p.Length.value_or(0));
            element->Text = text::numberText(text::val(text));
        } else {
            typed_[field] = text::padR(text, p.Length.value_or(0));
            element->Text = typed_[field];
        }
    }

    // Takes a field out of the template, as a template of another make may lack it.
    bool removeField(const QString& field) {
        const auto element = template_.GetField(field);
        for (const auto& [name, listed] : template_.GetElements())
            if (element && listed == element) {
                const QString key = name;
                return template_.SetElement(key);
            }
        return false;
    }

    // The document holds a stored value for a field its form does not show
    // (a template that lacks the field).
    void holdUnshown(const QString& field, const QString& value) { unshown_[field] = value; }

    // The printed text of a field, or the text of an element that is no field.
    QString printed(const QString& name) const {
        if (const auto field = template_.GetField(name)) return field->Text;
        const auto element = template_.GetElement(name);
        return element ? element->Text : QStringLiteral("(no such field)");
    }

    ReportEngineDocument& Document() override { return template_; }
    QString DocType() const override { return type_; }
    QString TypedText(const QString& field) const override { return typed_.value(field); }
    void SetEntryValue(const QString& field, const vars::Value& value) override { entries[field] = value; }
    bool HoldsUnshownValue(const QString& field) const override {
        return !template_.GetField(field) && !text::isBlank(unshown_.value(field));
    }

    QMap<QString, vars::Value> entries;

  private:
    QString type_;
    ReportEngineDocument template_;
    QMap<QString, QString> typed_;
    QMap<QString, QString> unshown_;
    bool loaded_ = false;
};

}  // namespace rulestest
