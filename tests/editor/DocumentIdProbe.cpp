// Prints the random digits of the first five identifiers this process makes.

#include <cstdio>

#include "editor/DocumentId.h"

int main() {
    QString digits;
    for (int i = 0; i < 5; ++i) {
        const QString id = newDocumentId(QDate(2024, 1, 1), 0);
        digits += id.left(4) + id.mid(12, 4);
    }
    std::printf("%s\n", qPrintable(digits));
    return 0;
}
