#include "report/ReportEngineDocument.h"

#include <limits>

#include "platform/text/XbaseString.h"
#include "report/ReportEngineFileOperator.h"

namespace {

template <class List>
qsizetype indexOfName(const List& list, const QString& name) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].first == name) return i;
    return -1;
}

// Add, replace or remove by name: the one rule of SetElement and SetProperty.
template <class List, class Value>
bool setPair(List& list, const QString& name, Value&& value, bool given) {
    const qsizetype i = indexOfName(list, name);
    if (i < 0) {
        if (!given) return false;
        list.append({name, std::forward<Value>(value)});
        return true;
    }
    if (!given)
        list.removeAt(i);
    else
        list[i].second = std::forward<Value>(value);
    return true;
}

const QString kFieldMark = QStringLiteral("%FIELD:");

// The first pair whose name is a field key with that field name at characters 8
// to 17 (the name padded or cut to 10 characters); nullptr when there is none.
const std::pair<QString, ReportEngineDocument::ElementPtr>* findField(
    const ReportEngineDocument::ElementList& elements, const QString& fieldName) {
    const QString wanted = text::padR(fieldName, 10);
    // Compared in place: the printing of a form asks for each of its fields.
    for (const auto& pair : elements)
        if (pair.first.size() >= 17 && QStringView(pair.first).mid(7, 10) == wanted &&
            pair.first.contains(kFieldMark))
            return &pair;
    return nullptr;
}

// Position (1-based) of the first ":" after position p, or 0 when there is none.
qsizetype nextColon(const QString& key, qsizetype p) {
    const qsizetype i = key.indexOf(u':', p);
    return i < 0 ? 0 : i + 1;
}

// Characters `from` to `to` (1-based, inclusive); "" when the range is empty.
QString chars(const QString& key, qsizetype from, qsizetype to) {
    if (from < 1) from = 1;
    if (to < from) return QString();
    return key.mid(from - 1, to - from + 1);
}

// The leading number of a text as a whole number (fraction dropped, capped at the
// int range): "10%" gives 10, a text without digits 0.
int leadingWholeNumber(const QString& s) {
    const double n = text::val(s);
    if (n >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (n <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

}  // namespace

ReportEngineDocument::ReportEngineDocument() = default;

ReportEngineDocument::ReportEngineDocument(const QString& fileName) {
    if (!text::isBlank(fileName)) LoadFile(fileName);
}

ReportEngineDocument::~ReportEngineDocument() {
    Destroy();
}

void ReportEngineDocument::Destroy() {
    for (auto& pair : Elements)
        if (pair.second) pair.second->Destroy();
    Elements.clear();
    Properties.clear();
}

ReportEngineDocument::SaveResult ReportEngineDocument::SaveFile(const QString& fileName, bool readable) {
    const bool named = !text::isBlank(fileName);
    if (!named && text::isBlank(LastFile)) return SaveResult::NoName;
    if (named) LastFile = fileName;
    ReportEngineFileOperator fileOperator(this);
    const bool written = fileOperator.Write(LastFile, readable);
    fileOperator.Destroy();
    return written ? SaveResult::Written : SaveResult::Failed;
}

int ReportEngineDocument::LoadFile(const QString& fileName) {
    const bool named = !text::isBlank(fileName);
    if (!named && text::isBlank(LastFile)) return ReportEngineFileOperator::READ_OTHER_VERSION;
    if (named) LastFile = fileName;
    ReportEngineFileOperator fileOperator(this);
    const int code = fileOperator.Read(LastFile);
    fileOperator.Destroy();
    return code;
}

bool ReportEngineDocument::SetElement(const QString& cName, ElementPtr element) {
    const bool given = element != nullptr;
    return setPair(Elements, cName, std::move(element), given);
}

ReportEngineDocument::ElementPtr ReportEngineDocument::GetElement(const QString& cName) const {
    const qsizetype i = indexOfName(Elements, cName);
    return i < 0 ? nullptr : Elements[i].second;
}

ReportEngineDocument::ElementPtr ReportEngineDocument::GetField(const QString& fieldName) const {
    const auto* pair = findField(Elements, fieldName);
    return pair ? pair->second : nullptr;
}

FieldProperties ReportEngineDocument::GetFieldProperties(const QString& fieldName) const {
    const auto* pair = findField(Elements, fieldName);
    return pair ? FieldPropertiesOfKey(pair->first) : FieldProperties();
}

FieldProperties ReportEngineDocument::FieldPropertiesOfKey(const QString& k) {
    FieldProperties result;

    // Positions are 1-based; a missing separator counts as position 0, so the
    // next search starts from the beginning again (no key the system writes
    // lacks one).
    qsizetype a = nextColon(k, 0);
    qsizetype b = nextColon(k, a);
    result.Name = chars(k, a + 1, b - 1);

    a = nextColon(k, a);
    b = nextColon(k, a);
    QString type = chars(k, a + 1, b - 1);
    if (type.startsWith(u'F')) type = QStringLiteral("C");
    result.Type = type;

    a = nextColon(k, a);
    b = nextColon(k, a);
    result.Options = chars(k, a + 1, b - 1);

    a = nextColon(k, a);
    b = nextColon(k, a);
    result.Picture = chars(k, a + 1, b - 1);

    a = nextColon(k, a);
    result.Align = chars(k, a + 1, a + 1);

    a = nextColon(k, a);
    result.Length = leadingWholeNumber(k.mid(a));
    return result;
}

void ReportEngineDocument::BringToFront(const QString& cName) {
    const qsizetype i = indexOfName(Elements, cName);
    if (i >= 0) Elements.move(i, Elements.size() - 1);
}

bool ReportEngineDocument::SetProperty(const QString& cName, std::optional<QString> value) {
    const bool given = value.has_value();
    return setPair(Properties, cName, value.value_or(QString()), given);
}

std::optional<QString> ReportEngineDocument::GetProperty(const QString& cName) const {
    const qsizetype i = indexOfName(Properties, cName);
    if (i < 0) return std::nullopt;
    return Properties[i].second;
}
