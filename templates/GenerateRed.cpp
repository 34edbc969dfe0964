#include "templates/GenerateRed.h"

#include "platform/expr/Registry.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "templates/TemplateGenerators.h"

void GENERATERED() {
    // The outcome is not looked at: an existing folder is fine, and when "red"
    // cannot be made every save below fails without touching anything.
    fs::makeDir(QStringLiteral("red"));
    GENVB();
    GENSDD();
    GENPNVBM();
    GENPNVB();
    GENNR();
    GENPNDD();
    GENPNKP();
}

QString TemplatePath(const QString& code) {
    return fs::resolve(QStringLiteral("red\\") + code.toLower() + QStringLiteral(".red"));
}

void registerTemplateFunctions(expr::Registry& registry) {
    const auto entry = [&registry](const char* name, void (*function)()) {
        registry.add(
            QString::fromLatin1(name),
            [function](QList<expr::Value>&) {
                function();
                return expr::Result::success();
            },
            0, 0);
    };
    entry("GENERATERED", &GENERATERED);
    entry("GENVB", &GENVB);
    entry("GENSDD", &GENSDD);
    entry("GENPNVBM", &GENPNVBM);
    entry("GENPNVB", &GENPNVB);
    entry("GENNR", &GENNR);
    entry("GENPNDD", &GENPNDD);
    entry("GENPNKP", &GENPNKP);
}
