#include "editor/DocumentRules.h"

#include "editor/BudgetRules.h"
#include "editor/RuleDocument.h"
#include "editor/SharedRules.h"

namespace {

const QString kIban = QStringLiteral("IBAN");
const QString kIbanMessage = QStringLiteral("Поле 'IBAN' - невалидно#");

// The credit transfer and the direct debit order.
void transferOrderRules(RuleDocument& doc) {
    checkAmountSigns(doc);
    const qint64 amount = documentAmount(doc);
    checkIban(doc, kIban, kIbanMessage);
    padFeesCode(doc);
    checkExecutionDate(doc);
    checkPaymentSystem(doc, QStringLiteral("ПЛАТЕЖНА"), amount);
    protectAmount(doc);
    padHundredths(doc);
}

// The deposit slip and the payment receipt order.
void slipRules(RuleDocument& doc) {
    const bool negative = checkAmountSigns(doc);
    const qint64 amount = documentAmount(doc);
    protectAmount(doc);
    writeSumInWords(doc, negative ? std::nullopt : std::optional<qint64>(amount));
    padHundredths(doc);
    checkIban(doc, kIban, kIbanMessage);
}

}  // namespace

QString runDocumentRules(DocumentFields& document) {
    RuleDocument doc(document);
    const QString type = doc.type();
    // Every type's list begins with the document's own date; then each checks
    // that no part of its amount is negative.
    static const QStringList kTypes = {QStringLiteral("pndd"), QStringLiteral("pnkp"), QStringLiteral("sdd"),
                                       QStringLiteral("vb"),   QStringLiteral("nr"),   QStringLiteral("pnvb"),
                                       QStringLiteral("pnvbm")};
    if (kTypes.contains(type)) checkDocumentDate(doc);
    if (type == u"pndd" || type == u"pnkp") {
        transferOrderRules(doc);
    } else if (type == u"sdd") {
        // The consent carries no amount in words, hundredths or dates to
        // derive; its amount, the debit's limit, is still no negative one.
        checkAmountSigns(doc);
        checkIban(doc, kIban, kIbanMessage);
    } else if (type == u"vb") {
        slipRules(doc);
    } else if (type == u"nr") {
        slipRules(doc);
        checkEgn(doc);
    } else if (type == u"pnvb") {
        singleBudgetOrderRules(doc);
    } else if (type == u"pnvbm") {
        multiLineBudgetOrderRules(doc);
    }
    return doc.errors();
}
