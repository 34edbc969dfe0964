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
