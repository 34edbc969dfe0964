#pragma once
// The public entries of the library that the menu table and other tables name
// as text ("PNKP()", "NomEdit(\"BANK\")", "ValidIBAN", "GENERATERED"), put into
// the expression registry in one place.
//
// Commands whose subsystem is not part of this build yet are registered first
// as stand-ins that say so in a message and do nothing else; the registration
// of each subsystem that is built comes after them and replaces the stand-ins
// of its names. A subsystem that joins the build adds its registration call
// to registerSystemEntries() and its names leave pendingCommandNames().

#include <QStringList>

namespace expr {
class Registry;
}

// Registers everything (stand-ins, then every subsystem's entries). Runs once
// per registry; later calls change nothing.
void registerSystemEntries(expr::Registry& registry);
void registerSystemEntries();

// The commands that are stand-ins in this build.
QStringList pendingCommandNames();
// The message a stand-in shows for a command.
QString pendingCommandMessage(const QString& command);

// A public function that does nothing (Ctrl+P in the main window calls it).
void PROBA();
