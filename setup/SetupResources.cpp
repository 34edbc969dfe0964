/*
 * Reads the compiled-in pictures and texts, registering both resource sets once before the first
 * read.
 */
#include "setup/SetupResources.h"

#include <QFile>

#include "platform/gfx/Color.h"

// Q_INIT_RESOURCE must stand outside a namespace.
static void initSetupResources() {
    // A function-local static is initialised only once, on the first call.
    static const bool done = [] {
        Q_INIT_RESOURCE(setup_texts);
        Q_INIT_RESOURCE(setup_pictures);
        return true;
    }();
    (void)done;
}

gfx::Bitmap setupPicture(SetupPicture picture) {
    initSetupResources();
    std::optional<int> transparent;
    // The product picture gets no transparent colour.
    if (picture != SetupPicture::Product) transparent = gfx::rgb(255, 0, 255);
    return gfx::Bitmap::load(QStringLiteral(":/setup/pictures/") + setupPictureFile(picture), transparent);
}

QString setupText(const QString& name) {
    initSetupResources();
    QFile f(QStringLiteral(":/setup/texts/") + name);
    // A text that cannot be opened yields a null QString.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}
