/*
 * Scans the "red" folder for templates, keeps those whose name without ".red" is one of the seven
 * document codes, reads each display name from the template property `Type`, and sorts the list by
 * that name. docFileOf does the case-insensitive code lookup, both for this dedupe and for stored
 * codes.
 */
#include "nomenclature/DocFiles.h"

#include <QFileInfo>
#include <algorithm>

#include "editor/TemplateCache.h"
#include "platform/fs/FileSystem.h"

namespace {

// The document types whose templates the program writes at every start.
constexpr const char16_t* kTypes[] = {u"vb", u"nr", u"sdd", u"pnvb", u"pnvbm", u"pnkp", u"pndd"};

bool isDocumentType(const QString& code) {
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char16_t* type) {
        return code.compare(QStringView(type), Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

QList<DocFile> readDocFiles() {
    QList<DocFile> files;
    for (const QString& path : fs::list(QStringLiteral("red\\*.red"))) {
        const QString file = QFileInfo(path).fileName();
        // Drops the last four characters, for example "PNKP.red" gives "PNKP".
        const QString code = file.left(file.size() - 4);
        // Where the folder holds two spellings of one file, the first counts.
        if (!isDocumentType(code) || docFileOf(files, code) >= 0) continue;
        const std::optional<QString> name = templateProperty(path, QStringLiteral("Type"));
        if (!name || name->isEmpty()) continue;
        files.append({code, *name});
    }
    // A stable sort keeps the folder order for equal display names.
    std::stable_sort(files.begin(), files.end(),
                     [](const DocFile& a, const DocFile& b) { return a.name < b.name; });
    return files;
}

int docFileOf(const QList<DocFile>& files, QStringView docType) {
    // Blanks are trimmed and the whole code must match, for example " pnvb " matches "PNVB" but
    // not "PNVBM".
    const QStringView code = docType.trimmed();
    for (qsizetype i = 0; i < files.size(); ++i)
        if (code.compare(files.at(i).code, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}
