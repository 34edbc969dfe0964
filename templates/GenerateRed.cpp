/*
 * Rebuilds the seven form templates in the folder "red" and exposes them to an expression
 * registry. GENERATERED calls each build function in a fixed order and hands every document to
 * saveTemplate, which writes it and destroys it. It collects the file names whose write failed.
 * The registry gets GENERATERED, which returns that list as an array value, and one entry per GEN*
 * function. Those entries run the generator, which drops the save result, and always return
 * success.
 */
#include "templates/GenerateRed.h"

#include "platform/expr/Registry.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "report/ReportEngineDocument.h"
#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"

QStringList GENERATERED() {
    // The outcome is not looked at: an existing folder is fine, and when "red"
    // cannot be made every save below fails without touching anything.
    fs::makeDir(QStringLiteral("red"));
    using Build = std::unique_ptr<ReportEngineDocument> (*)();
    // The order of this table is both the order in which files are written and the order of the
    // returned failure list.
    const std::pair<const char*, Build> forms[] = {
        {"VB", &buildVbTemplate},     {"SDD", &buildSddTemplate}, {"PNVBM", &buildPnvbmTemplate},
        {"PNVB", &buildPnvbTemplate}, {"NR", &buildNrTemplate},   {"PNDD", &buildPnddTemplate},
        {"PNKP", &buildPnkpTemplate},
    };
    QStringList failed;
    for (const auto& [code, build] : forms) {
        const QString name = QString::fromLatin1(code);
        // saveTemplate takes ownership of the built document and destroys it whatever the outcome;
        // a failure is recorded as templateFileName(name), e.g. "red\VB.red".
        if (!tpl::saveTemplate(build(), name)) failed.append(tpl::templateFileName(name));
    }
    return failed;
}

QString TemplatePath(const QString& code) {
    // Only the code is lowered, e.g. "VB" gives "red\vb.red" before fs::resolve turns it into a
    // path.
    return fs::resolve(QStringLiteral("red\\") + code.toLower() + QStringLiteral(".red"));
}

void registerTemplateFunctions(expr::Registry& registry) {
    // Each registered lambda keeps only the function pointer, by value; the registry reference is
    // used only while this call runs.
    const auto entry = [&registry](const char* name, void (*function)()) {
        registry.add(
            QString::fromLatin1(name),
            [function](QList<expr::Value>&) {
                function();
                return expr::Result::success();
            },
            0, 0);
    };
    registry.add(
        QStringLiteral("GENERATERED"),
        [](QList<expr::Value>&) {
            QList<expr::Value> failed;
            for (const QString& file : GENERATERED()) failed.append(expr::Value(file));
            return expr::Result::success(expr::Value(failed));
        },
        0, 0);
    entry("GENVB", &GENVB);
    entry("GENSDD", &GENSDD);
    entry("GENPNVBM", &GENPNVBM);
    entry("GENPNVB", &GENPNVB);
    entry("GENNR", &GENNR);
    entry("GENPNDD", &GENPNDD);
    entry("GENPNKP", &GENPNKP);
}
