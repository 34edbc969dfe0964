/*
 * Checks an index file against the tag its user expects and words the first difference for an
 * error message. tagCountMismatch() checks that the file holds exactly one tag, and tagMismatch()
 * compares that tag's name, key expression and direction in that order, stopping at the first that
 * differs. Either returns an empty string when its check passes.
 */
#include "platform/table/ExpectedTag.h"

#include "platform/table/CdxFile.h"

namespace dbf {

namespace {

// Blanks around the text and letter case are ignored, so "Name " equals "NAME".
bool same(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A key expression quoted in a message: a planted one may be 250 bytes long.
QString quoted(const QString& expression) {
    // A 250-byte key shows as its first 60 characters followed by "...", and a shorter key shows
    // whole, always in double quotes.
    constexpr int kShown = 60;
    const QString e = expression.trimmed();
    return u'"' + (e.size() > kShown ? e.left(kShown) + QStringLiteral("...") : e) + u'"';
}

}  // namespace

QString ExpectedTag::tagCountMismatch(const CdxFile& file) const {
    if (file.tagCount() == 1) return QString();
    return QStringLiteral("it holds %1 tags, where one tag %2 belongs")
        .arg(file.tagCount())
        .arg(name.trimmed());
}

// Only tag 0 is compared here; whether the file holds other tags is judged separately by
// tagCountMismatch().
QString ExpectedTag::tagMismatch(const CdxFile& file) const {
    const CdxTag& tag = file.tag(0);
    if (!same(tag.name, name))
        return QStringLiteral("its tag is %1, where the tag %2 belongs").arg(tag.name, name.trimmed());
    if (!same(tag.expression, expression))
        return QStringLiteral("tag %1 has the key %2, where %3 belongs")
            .arg(tag.name, quoted(tag.expression), quoted(expression));
    if (tag.descending != descending)
        return QStringLiteral("tag %1 is %2, where %3 one belongs")
            .arg(tag.name, tag.descending ? QStringLiteral("descending") : QStringLiteral("ascending"),
                 descending ? QStringLiteral("a descending") : QStringLiteral("an ascending"));
    return QString();
}

}  // namespace dbf
