/*
 * Resolves Windows-style paths against a case-sensitive file system and answers textual questions
 * about them. rawComponents() splits a path after its drive into components. resolve() walks those
 * components from "/", asking findEntry() for the real spelling of each one inside the folder that
 * joinComponents() has built so far. normalize(), the name helpers, the checks and wildcardMatch()
 * work on the text alone and never touch the disk.
 */
#include "platform/fs/Path.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <optional>

namespace fs {

namespace {

bool isSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

// Length of a drive prefix ("C:") at the start of a path, 0 when there is none.
qsizetype driveLength(const QString& p) {
    if (p.size() >= 2 && p[1] == u':' && p[0].unicode() < 128 && p[0].isLetter()) return 2;
    return 0;
}

// The components of a path after any drive prefix and leading separators,
// split on both separators; empty components are kept.
QStringList rawComponents(const QString& p, bool* rooted) {
    // The drive is dropped before the root test, so "C:\a" is rooted and "C:a" is not. For
    // example, "\\a\b\" gives rooted and the parts "a", "b", "": a trailing separator leaves an
    // empty last component.
    QString rest = p.mid(driveLength(p));
    *rooted = !rest.isEmpty() && isSeparator(rest[0]);
    qsizetype start = 0;
    while (start < rest.size() && isSeparator(rest[start])) ++start;
    rest = rest.mid(start);
    QStringList parts;
    if (rest.isEmpty()) return parts;
    QString current;
    for (QChar c : rest) {
        if (isSeparator(c)) {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(current);
    return parts;
}

bool entryExists(const QString& path) {
    if (path.contains(QChar(0))) return false;  // the system would cut the path at the NUL
    struct stat st;
    // lstat does not follow a symbolic link, so a link counts as present even when its target is
    // missing.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The real spelling of `name` inside the real folder `folder`: the exact name when
// it exists, else the first entry in sorted order that differs only in case, else
// nothing.
std::optional<QString> findEntry(const QString& folder, const QString& name) {
    // The exact spelling costs one stat and is tried first; the folder is listed only when it
    // fails. The root is special-cased so that the result is not "//name".
    const QString exact = folder == u"/" ? u'/' + name : folder + u'/' + name;
    if (entryExists(exact)) return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QString best;
    bool found = false;
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
        // NoSort leaves the order to the system, so the smallest match is kept to make the answer
        // repeatable. With "MENUS.CDX" and "Menus.cdx" both present, "menus.cdx" gives
        // "MENUS.CDX".
        if (!found || entry < best) best = entry;
        found = true;
    }
    if (!found) return std::nullopt;
    return best;
}

QString joinComponents(const QString& root, const QStringList& parts) {
    QString out = root;
    for (const QString& part : parts) {
        if (!out.endsWith(u'/')) out += u'/';
        out += part;
    }
    return out;
}

}  // namespace

QString normalize(const QString& windowsPath) {
    QString out;
    out.reserve(windowsPath.size());
    const QString p = windowsPath.mid(driveLength(windowsPath));
    for (QChar c : p) {
        if (isSeparator(c)) {
            // A separator is written only when the output does not already end in one, which
            // collapses runs: "C:\a\\b" gives "/a/b".
            if (!out.endsWith(u'/')) out += u'/';
        } else {
            out += c;
        }
    }
    return out;
}

QString displayPath(const QString& windowsPath) {
    return QDir::toNativeSeparators(normalize(windowsPath));
}

QString resolve(const QString& windowsPath, const QString& base) {
    bool rooted = false;
    const QStringList given = rawComponents(windowsPath, &rooted);

    QStringList parts;  // real components below "/"
    if (!rooted) {
        bool baseRooted = false;
        // A relative path continues from the resolved base, or from the current folder, with empty
        // components removed.
        parts = rawComponents(base.isEmpty() ? QDir::currentPath() : resolve(base), &baseRooted);
        parts.removeAll(QString());
    }

    bool missing = false;  // a component so far did not exist: the rest cannot either
    for (const QString& part : given) {
        if (part.isEmpty() || part == u".") continue;
        if (part == u"..") {
            if (!parts.isEmpty()) parts.removeLast();
            // After a step up, the prefix may exist again, so lookups resume: "new\..\Dbf" finds
            // "dbf" even when "new" is missing.
            missing = false;
            continue;
        }
        std::optional<QString> real;
        if (!missing) real = findEntry(joinComponents(QStringLiteral("/"), parts), part);
        missing = !real;
        parts.append(real.value_or(part));
    }
    return joinComponents(QStringLiteral("/"), parts);
}

QString join(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    if (name.isEmpty()) return folder;
    qsizetype end = folder.size();
    while (end > 0 && isSeparator(folder[end - 1])) --end;
    qsizetype start = 0;
    while (start < name.size() && isSeparator(name[start])) ++start;
    // Separators at the seam are trimmed on both sides and one "/" is put between them: join("a\",
    // "\b") is "a/b".
    return folder.left(end) + u'/' + name.mid(start);
}

bool isPlainRelative(const QString& windowsPath) {
    if (windowsPath.isEmpty() || windowsPath.contains(QChar(0)) || driveLength(windowsPath) > 0) return false;
    if (isSeparator(windowsPath[0])) return false;
    bool rooted = false;
    QStringList parts = rawComponents(windowsPath, &rooted);
    // Only one trailing empty component is dropped, so "Dbf\\" still fails on the one left.
    if (parts.size() > 1 && parts.last().isEmpty()) parts.removeLast();  // "Dbf\"
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u"..") return false;
    return true;
}

bool isSafeName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u".." || driveLength(name) > 0) return false;
    for (QChar c : name)
        if (isSeparator(c) || c.unicode() == 0) return false;
    return true;
}

bool isCleanAbsolute(const QString& windowsPath) {
    if (windowsPath.contains(QChar(0))) return false;
    const QString rest = windowsPath.mid(driveLength(windowsPath));
    // After any drive the path must start with a separator, so "C:data" fails and "C:\data"
    // passes; doubled separators are allowed.
    if (rest.isEmpty() || !isSeparator(rest[0])) return false;
    bool rooted = false;
    for (const QString& part : rawComponents(windowsPath, &rooted))
        if (part == u"." || part == u"..") return false;
    return true;
}

QString fileName(const QString& windowsPath) {
    const QString n = normalize(windowsPath);
    return n.mid(n.lastIndexOf(u'/') + 1);
}

QString folderOf(const QString& windowsPath) {
    const QString n = normalize(windowsPath);
    const qsizetype slash = n.lastIndexOf(u'/');
    if (slash < 0) return QString();
    // A name directly under the root has "/" as its folder, because an empty string would mean a
    // bare name.
    if (slash == 0) return QStringLiteral("/");
    return n.left(slash);
}

QString baseName(const QString& windowsPath) {
    const QString name = fileName(windowsPath);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The last dot splits the name: "a.tar.gz" gives "a.tar", and ".profile" gives an empty base
    // name.
    return dot < 0 ? name : name.left(dot);
}

QString extension(const QString& windowsPath) {
    const QString name = fileName(windowsPath);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool wildcardMatch(const QString& pattern, const QString& name) {
    // Greedy match with one backtrack point: the last "*" seen.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    auto same = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // On a mismatch after a "*", that star swallows one more name character and matching
            // restarts just after it. For "*.dbf" against "a.dbf", "." fails on "a", so the star
            // takes "a" and the rest matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace fs
