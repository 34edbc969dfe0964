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

// A template file as its bytes are now: the stored parse while the bytes stay
// the same, or (a template that is not kept) a parse of its own. Neither when
// the file cannot be read.
struct Reading {
    std::shared_ptr<const ReportEngineDocument> kept;
    std::unique_ptr<ReportEngineDocument> fresh;
    QString key;
};

Reading readTemplate(const QString& path) {
    static QHash<QString, Parsed> cache;
    static quint64 reads = 0;
    const std::optional<QByteArray> bytes = fs::readAll(path);
    if (!bytes) return {};
    auto it = cache.find(path);
    if (it != cache.end() && it->bytes == *bytes) return {it->document, nullptr, it->key};
    auto doc = std::make_unique<ReportEngineDocument>();
    if (doc->LoadFile(path) != 0 || !copiesWhole(*doc)) {
        cache.remove(path);
        return {nullptr, std::move(doc), QString()};
    }
    const QString key = path + u'#' + QString::number(++reads);
    std::shared_ptr<const ReportEngineDocument> kept = std::move(doc);
    cache.insert(path, {*bytes, kept, key});
    return {std::move(kept), nullptr, key};
}

}  // namespace

TemplateCopy templateCopy(const QString& path) {
    Reading r = readTemplate(path);
    if (r.fresh) return {std::move(r.fresh), QString()};
    if (!r.kept) return {std::make_unique<ReportEngineDocument>(), QString()};
    return {copyOf(*r.kept), r.key};
}

std::optional<QString> templateProperty(const QString& path, const QString& name) {
    const Reading r = readTemplate(path);
    const ReportEngineDocument* doc = r.kept ? r.kept.get() : r.fresh.get();
    if (!doc) return std::nullopt;
    return doc->GetProperty(name);
}
