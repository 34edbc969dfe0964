#pragma once
// The templates of the open documents, read once: every editor works on a
// template of its own (it writes the field values into the field elements),
// so each gets a copy of the template as read from its file. The file is read
// again at every opening and parsed again only when its bytes have changed
// (the templates are regenerated at every start and may change in between).

#include <QString>
#include <memory>
#include <optional>

class ReportEngineDocument;

struct TemplateCopy {
    // The editor's own template; an empty document when the file is missing,
    // or what could be read of a file that is not a whole template.
    std::unique_ptr<ReportEngineDocument> document;
    // Names the file's content as read: two copies with the same key were
    // read from the same bytes. Empty when the template is not kept.
    QString key;
};

TemplateCopy templateCopy(const QString& path);

// A document property of a template file ("Type", "Width"), read through the
// same store of parsed templates without copying the template; nothing when
// the file is missing or has no such property.
std::optional<QString> templateProperty(const QString& path, const QString& name);
