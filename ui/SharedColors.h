#pragma once
// The shared colours, presentation arrays, system font and button size of the
// windows, kept in process-wide variables:
//   aDialogPP {{2, C(15)}}, aHelpPP {{4, C(24)}, {2, C(23)}},
//   aSLEPP {{4, C(5)}, {2, C(8)}}, aStaticPP {{4, C(15)}, {2, C(8)}},
//   oFontSystem (a font object: "MS Sans Serif", 8 points), cFontSystem
//   "8.MS Sans Serif", aBUTTONSIZE {80, 24};
// C(i) is the system colour i as a colour number. LOADCOLORS makes them when
// the library runs by itself (`D_StandAlone`), and makes the system font the
// font of the windows; a host program defines its own. "MS Sans Serif" is
// drawn in its stand-in (gfx::standInFamily), in which the captions of the
// system fit the button size.

#include <QFont>
#include <QSize>
#include <QString>

#include "platform/gfx/Font.h"
#include "platform/gui/PresParams.h"

// The colour of a class's presentation array "a" + class + "PP": its
// background (key 4) or foreground (key 2). "Dialog" reads the background of
// `aStaticPP` whatever `background` says. 0 when the array or the key is missing.
int GetColor(const QString& className, bool background = true);
// The screen colour of a Windows system colour index, as Windows gives it
// (red + 256 × green + 65536 × blue, without 16777216).
int GETSYSCOLOR(int index);
void LOADCOLORS();
// The user's menu font and menu height from the registry values "MenuFont"
// and "MenuHeight" under HKEY_CURRENT_USER "Control Panel\Desktop\WindowMetrics".
gfx::Font MENUFONT();
int MENUHEIGHT();

// Readers of the shared values for the windows of the system.
xb::PresParams PresArray(const QString& name);  // "aStaticPP", "aSLEPP", ...
QSize ButtonSize();                             // aBUTTONSIZE; {80, 24} when missing
gfx::Font* SystemFont();                        // oFontSystem, or nullptr
QFont SystemQFont();                            // oFontSystem as a Qt font
