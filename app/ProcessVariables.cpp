/*
 * Holds one ordered table of the N_ settings, D_DefaultPrinterObject and the F_ firm values with
 * their defaults. The table serves both to declare those variables in the global store and to list
 * their names in the same order. resetFirmVariables() blanks the two F_ values to the widths the
 * table gives them. releaseProcessVariables() drops every D_, N_ and F_ variable by prefix. The
 * toolkit name list is fixed and separate from the table.
 */
#include "app/ProcessVariables.h"

#include "platform/vars/Store.h"

using vars::Value;

namespace {

// The name is kept as Latin-1 text and converted to QString on each use.
struct Default {
    const char* name;
    Value value;
};

const QList<Default>& defaults() {
    // A function-local static built on first call. Its order is the declaration order and the
    // order settingsVariableNames() returns.
    static const QList<Default> list = {
        {"N_DefaultPrinter", Value(QString())},
        {"D_DefaultPrinterObject", Value()},
        {"N_DefaultLeftMargin", Value(0)},
        {"N_DefaultRightMargin", Value(0)},
        {"N_DefaultTopMargin", Value(0)},
        {"N_DefaultBottomMargin", Value(0)},
        {"N_DefaultGutter", Value(0)},
        {"N_DefaultPaper", Value(1)},
        {"N_DefaultOrientation", Value(1)},
        {"N_ImportNom", Value(false)},
        {"N_FastWork", Value(false)},
        {"N_ChangeLanguage", Value(false)},
        {"N_Validation", Value(true)},
        {"N_Correction", Value(true)},
        {"N_PositionDocument", Value(1)},
        {"N_ScaleDocument", Value(1)},
        {"N_DoublePrinting", Value(false)},
        {"N_Enumeration", Value(false)},
        {"N_PrintPreview", Value(true)},
        {"N_ExportQuality", Value(3)},
        {"N_FontName", Value(QStringLiteral("Arial"))},
        {"F_BULSTAT", Value(QString(13, u' '))},
        {"F_FirmName", Value(QString(26, u' '))},
    };
    return list;
}

}  // namespace

void declareSettingsVariables() {
    vars::Store& store = vars::Store::global();
    // Each entry is declared with a copy of its default Value.
    for (const Default& d : defaults()) store.declare(QString::fromLatin1(d.name), d.value);
}

QStringList settingsVariableNames() {
    QStringList names;
    for (const Default& d : defaults()) names.append(QString::fromLatin1(d.name));
    return names;
}

void resetFirmVariables() {
    vars::Store& store = vars::Store::global();
    // These widths must match the table: 26 spaces for the name and 13 for F_BULSTAT.
    store.set(QStringLiteral("F_FirmName"), Value(QString(26, u' ')));
    store.set(QStringLiteral("F_BULSTAT"), Value(QString(13, u' ')));
}

void releaseProcessVariables() {
    vars::Store& store = vars::Store::global();
    // Prefixes are released in the order D_, N_, F_.
    store.releasePrefix(QStringLiteral("D_"));
    store.releasePrefix(QStringLiteral("N_"));
    store.releasePrefix(QStringLiteral("F_"));
}

QStringList toolkitSharedVariableNames() {
    return {QStringLiteral("aDialogPP"),  QStringLiteral("aHelpPP"),     QStringLiteral("aSLEPP"),
            QStringLiteral("aStaticPP"),  QStringLiteral("oFontSystem"), QStringLiteral("cFontSystem"),
            QStringLiteral("aBUTTONSIZE")};
}
