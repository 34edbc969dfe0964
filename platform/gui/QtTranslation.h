#pragma once
// Qt's own texts in Bulgarian: the buttons, captions and labels of the dialogs
// that Qt draws itself (the printer's page setup, the font dialog, the
// standard buttons), from the translation file "qtbase_bg.qm" that Debian's
// package qt6-translations-l10n puts into Qt's translations folder.

#include <QString>

namespace xb {

// Installs a translator of Qt's texts into the running application object,
// which owns it from then on. `folder` holds the file; empty means Qt's own
// translations folder. Without the file (or without an application object) Qt
// stays in English and nothing is said; false then.
bool installQtTranslation(const QString& folder = QString());

}  // namespace xb
