// Feeds arbitrary bytes to the template reader. Besides not crashing, what it
// read must survive a write and a read unchanged: writing the document read from
// the input, reading that back and writing it again gives the same bytes.

#include <cstdint>
#include <cstdlib>

#include "report/ReportEngineDocument.h"
#include "report/ReportEngineFileOperator.h"
#include "report/TemplateLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    ReportEngineDocument doc;
    const int code = ReportEngineFileOperator(&doc).readBytes(input);
    if (code != 0 && code != -1 && code != -2) std::abort();
    for (const auto& pair : doc.GetElements()) {
        const QString& key = pair.first;
        if (key.size() >= 17) doc.GetFieldProperties(key.mid(7, 10));
        pair.second->GetClone();
    }

    const QByteArray first = ReportEngineFileOperator(&doc).writeBytes(size > 0 && (data[0] & 1));
    ReportEngineDocument again;
    if (ReportEngineFileOperator(&again).readBytes(first) != 0) std::abort();
    const QByteArray second = ReportEngineFileOperator(&again).writeBytes(size > 0 && (data[0] & 1));
    if (first != second) std::abort();

    TXTLINE_5(QString::fromLatin1(input));
    return 0;
}
