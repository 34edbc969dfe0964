/*
 * Maps "MS Sans Serif", matched after trimming and ignoring case, to Liberation Sans; other names
 * pass unchanged.
 */
#include "platform/gfx/Font.h"

namespace gfx {

QString standInFamily(const QString& family) {
    if (family.trimmed().compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return family;
}

}  // namespace gfx
