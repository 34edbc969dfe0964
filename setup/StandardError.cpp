/*
 * Prints a failure and its system detail, locally encoded, to standard error.
 */
#include "setup/StandardError.h"

#include <cstdio>

void toStandardError(const QString& what, const QString& detail) {
    std::fprintf(stderr, "%s: %s\n", what.toLocal8Bit().constData(), detail.toLocal8Bit().constData());
}
