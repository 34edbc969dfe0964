/*
 * Loads the Qt base translation from a folder into a translator owned by the application object,
 * and installs it.
 */
#include "platform/gui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace xb {

bool installQtTranslation(const QString& folder) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Parented to the application, so on success the application deletes it; on failure it is
    // deleted right away.
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_bg.qm"), from) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace xb
