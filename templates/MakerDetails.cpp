/*
 * Builds maker details in two layers. The compiled-in resource is applied first, then an optional
 * maker.ini file, so a key in the file overwrites the resource's value, and a key set in neither
 * keeps the class default. The three text methods then assemble the footer and about-box lines
 * from the resulting fields.
 */
#include "templates/MakerDetails.h"

#include <QFile>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"

namespace {

const QString kResource = QStringLiteral(":/vudi/maker.ini");
const QString kOverride = QStringLiteral("maker.ini");

}  // namespace

MakerDetails MakerDetails::load(const QString& folder) {
    MakerDetails details;
    QFile resource(kResource);
    // When the resource cannot be opened, the defaults and the override file still apply.
    if (resource.open(QIODevice::ReadOnly)) details.apply(resource.readAll());

    // An empty folder argument means the current folder.
    const QString path = fs::resolve(kOverride, folder.isEmpty() ? fs::currentDir() : folder);
    if (fs::isFile(path)) {
        // A file that exists but cannot be read is skipped, leaving the resource values.
        if (const auto bytes = fs::readAll(path)) details.apply(*bytes);
    }
    return details;
}

void MakerDetails::apply(const QByteArray& utf8Text) {
    const QString text = QString::fromUtf8(utf8Text);
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        // Trimming also strips the carriage return of CRLF lines before these checks.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'[')) continue;
        const qsizetype eq = line.indexOf(u'=');
        // A line without '=' (index -1) or with an empty key (e.g. "=x", index 0) is skipped.
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        // Unknown keys are ignored; a key given twice keeps its last value.
        if (key == u"product") {
            Product = value;
        } else if (key == u"name") {
            Name = value;
        } else if (key == u"contact") {
            Contact = value;
        } else if (key == u"web") {
            Web = value;
        } else if (key == u"copyright") {
            Copyright = value;
        } else if (key == u"bank") {
            Bank = value;
        } else if (key == u"bic") {
            BIC = value;
        } else if (key == u"iban") {
            IBAN = value;
        }
    }
}

QString MakerDetails::footerText() const {
    QString text = Product + QStringLiteral(" © ") + Name;
    // An empty Contact leaves the text as product and maker only.
    if (!Contact.isEmpty()) text += QStringLiteral(" - ") + Contact;
    return text;
}

QString MakerDetails::bankLine() const {
    // Null only when both are empty; with just Bank set, e.g. "X", the result is "X BIC: ".
    if (Bank.isEmpty() && BIC.isEmpty()) return QString();
    return Bank + QStringLiteral(" BIC: ") + BIC;
}

QString MakerDetails::accountLine() const {
    // Null when no IBAN is set, so callers can leave the line out.
    if (IBAN.isEmpty()) return QString();
    return QStringLiteral("IBAN: ") + IBAN;
}
