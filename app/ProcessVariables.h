#pragma once
// The process-wide variables of one run of the library: `D_` objects of the
// run (never saved), `N_` program settings ("config.xpf") and `F_` firm values
// ("firm.xpf"), kept in the process-wide store of named variables.

#include <QString>
#include <QStringList>

// Declares every N_ setting, D_DefaultPrinterObject and the F_ values with
// their defaults, in the order the entry declares them (after D_StandAlone,
// D_TheApp and D_DbEngine).
void declareSettingsVariables();
// Names of the variables declareSettingsVariables() makes, in order.
QStringList settingsVariableNames();

// Sets F_BULSTAT and F_FirmName back to their blank defaults.
void resetFirmVariables();

// Releases every variable whose name begins with D_, then N_, then F_.
void releaseProcessVariables();
// The shared colours, font and button size that the toolkit makes in
// stand-alone mode (a host program keeps its own).
QStringList toolkitSharedVariableNames();
