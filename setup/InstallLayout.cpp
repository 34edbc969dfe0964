#include "setup/InstallLayout.h"

#include "platform/os/HelpFile.h"

QString launcherFileName() {
    return QStringLiteral("vudi");
}

QString uninstallerFileName() {
    return QStringLiteral("uninstall");
}

QString helpFileName() {
    return QLatin1String(os::kHelpFileName);
}

QString firmListFileName() {
    return QStringLiteral("FIRMS.DBF");
}

const QList<dbf::FieldDef>& firmListFields() {
    static const QList<dbf::FieldDef> fields = {
        {QStringLiteral("F_NAME"), 'C', 50, 0, 0},
        {QStringLiteral("F_DIR"), 'C', 100, 0, 0},
        {QStringLiteral("F_YEAR"), 'C', 4, 0, 0},
        {QStringLiteral("F_NO"), 'N', 2, 0, 0},
    };
    return fields;
}

QStringList runtimeFilePatterns() {
    QStringList patterns{QStringLiteral("config.xpf"), QStringLiteral("dbf/Menus.cdx"),
                         QStringLiteral("red/temp??????????.red")};
    for (const char* type : {"vb", "nr", "sdd", "pnvb", "pnvbm", "pnkp", "pndd"})
        patterns << QStringLiteral("red/%1.red").arg(QLatin1String(type));
    return patterns;
}

QStringList runtimeFolders() {
    return {QStringLiteral("red")};
}
