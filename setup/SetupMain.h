#pragma once
// The start of the installer: APPSYS and DBESYS fix the process-wide settings,
// MAIN builds the wizard with its four pages (agreement, settings,
// installation, end) and runs it until it ends.

class SetupApplication;

void APPSYS();
void DBESYS();
// Steps 1 to 7 of MAIN: the wizard made, created, with its pages wired; not run.
SetupApplication* buildWizard();
void MAIN();
