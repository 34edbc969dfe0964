#pragma once
// The one entry of the library: RODIVIZ runs the whole system and returns
// when its main window has closed (or at once when no firm was chosen).
//
// A host program of the same family runs the system as a module: it declares
// its own variables (`oMain`, its main window; `S_DIR`, `S_FNAME_50`, `S_YEAR`;
// the presentation arrays `aStaticPP`, `aSLEPP`, `aHelpPP`, `aDialogPP`, the
// font `oFontSystem` / `cFontSystem` and `aBUTTONSIZE`) in the process-wide
// store and calls RODIVIZ; the existence of `oMain` selects hosted mode.
//
// Without a Qt application object (the launcher) the entry makes one for the
// time it runs.

#include <functional>

class RodIvizApplication;

extern "C" __attribute__((visibility("default"))) void RODIVIZ();
// The help window on a help file by itself, until it is closed: the
// launcher's "--help-file FILE" (the installer's help link and end page).
extern "C" __attribute__((visibility("default"))) void VUDIHELP(const char* fileUtf8);

// Keeps an application object until the entry returns (a firm change makes a
// new one while the old one's loop is still on the stack).
void keepApplicationObject(RodIvizApplication* app);

// Called once the entry has destroyed its DatabaseEngine (tests count it).
void setEngineDestroyedHook(std::function<void()> hook);
