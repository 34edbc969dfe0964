#pragma once
// The installer's own resources, compiled in: its pictures (drawn at build
// time, SetupPictures.h) and its texts (the licence agreement).

#include <QString>

#include "platform/gfx/Bitmap.h"

enum class SetupPicture {
    Product = 1,  // the product picture on the left of every page, 128 x 400
    Program = 3,  // the end page's button that starts the program, 32 x 32
    Help = 4,     // the end page's help button (and the question icon), 32 x 32
    Warning = 5,  // the warning sign of the uninstaller's messages, 32 x 32
    Icon = 100,   // the icon of the installer and the uninstaller
};

// Pictures 3 to 5 and the icon carry magenta (255, 0, 255) as their
// transparent colour. A null bitmap when the picture is not compiled in.
gfx::Bitmap setupPicture(SetupPicture picture);
// The file name of a picture ("1.png", "icon.png").
inline QString setupPictureFile(SetupPicture picture) {
    return picture == SetupPicture::Icon ? QStringLiteral("icon.png")
                                         : QStringLiteral("%1.png").arg(static_cast<int>(picture));
}
// A text resource by file name, as UTF-8; "" when it is not compiled in.
QString setupText(const QString& name);
