#include "editor/TemplateCache.h"

#include <QHash>

#include "platform/fs/FileSystem.h"
#include "report/ReportEngineDocument.h"

namespace {

struct Parsed {
    QByteArray bytes;
    std::shared_ptr<const ReportEngineDocument> document;
    QString key;
};

// A copy of the elements and properties; elements with table rows are not
// copied this way (their rows would be lost), so such a template is not kept.
std::unique_ptr<ReportEngineDocument> copyOf(const ReportEngineDocument& source) {
    auto copy = std::make_unique<ReportEngineDocument>();
    for (const auto& [name, value] : source.GetProperties()) copy->SetProperty(name, value);
    for (const auto& [name, element] : source.GetElements())
        copy->SetElement(name, element ? element->GetClone() : nullptr);
    return copy;
}

bool copiesWhole(const ReportEngineDocument& doc) {
    for (const auto& [name, element] : doc.GetElements())
        if (!element || !element->Headers.isEmpty() || !element->Rows.isEmpty()) return false;
    return true;
}

}  // namespace

TemplateCopy templateCopy(const QString& path) {
    static QHash<QString, Parsed> cache;
    static quint64 reads = 0;
    const std::optional<QByteArray> bytes = fs::readAll(path);
    if (!bytes) return {std::make_unique<ReportEngineDocument>(), QString()};
    auto it = cache.find(path);
    if (it != cache.end() && it->bytes == *bytes) return {copyOf(*it->document), it->key};
    auto doc = std::make_unique<ReportEngineDocument>();
    if (doc->LoadFile(path) != 0 || !copiesWhole(*doc)) {
        cache.remove(path);
        return {std::move(doc), QString()};
    }
    auto copy = copyOf(*doc);
    const QString key = path + u'#' + QString::number(++reads);
    cache.insert(path, {*bytes, std::move(doc), key});
    return {std::move(copy), key};
}
