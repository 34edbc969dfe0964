/*
 * Runs the document's rules, then uses two global settings to choose between passing silently,
 * showing the errors and accepting, and showing the errors and refusing.
 */
#include "editor/SpecialHandling.h"

#include "editor/DocumentRules.h"
#include "platform/vars/Store.h"
#include "ui/ButtonsBox.h"

namespace {

bool setting(const QString& name) {
    const vars::Value value = vars::Store::global().get(name);
    return value.isLogical() ? value.toLogical() : true;
}

}  // namespace

bool SpecialHandling(DocumentFields& document, xb::Part* owner, const ErrorBox& showBox) {
    QString errors = runDocumentRules(document);
    // N_Validation is read only when the rules found errors; when it is false, printing goes on
    // and nothing is shown.
    if (errors.isEmpty() || !setting(QStringLiteral("N_Validation"))) return true;
    const bool refuse = setting(QStringLiteral("N_Correction"));
    if (!refuse)
        errors += QStringLiteral("#Въпреки това Вашите данни са приети, в съгласие с избраните настройки.");
    const QString title = QStringLiteral("Грешка!");
    const QString text = QStringLiteral("Данните съдържат следните грешки:#") + errors;
    if (showBox)
        showBox(title, text);
    else
        (new ButtonsBox(owner, title, text))->Create()->Run();
    // Once the errors have been shown, N_Correction alone decides whether printing goes on.
    return !refuse;
}
