#include "setup/InstallPage.h"

#include <QFile>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/gui/MultiLineEdit.h"
#include "platform/gui/Static.h"
#include "platform/table/Engine.h"
#include "setup/FolderRules.h"
#include "setup/InstallActions.h"
#include "setup/InstallLayout.h"
#include "setup/InstallManifest.h"
#include "setup/Payload.h"
#include "setup/SetupApplication.h"
#include "ui/controls/ProgressBar.h"

namespace {

QString value(const SetupApplication& setup, const char* name) {
    return setup.GetGlobalVar(QLatin1String(name)).toText();
}

bool flag(const SetupApplication& setup, const char* name) {
    return setup.GetGlobalVar(QLatin1String(name)).toLogical();
}

QString yesNo(bool on) {
    return on ? QStringLiteral("да") : QStringLiteral("не");
}

}  // namespace

QString installSummary(const SetupApplication& setup) {
    const QString crlf = QStringLiteral("\r\n");
    const QString data =
        flag(setup, "DoDataDir") ? value(setup, "DataDir") : dataDirOf(value(setup, "ProgramDir"));
    const QStringList entries{
        QStringLiteral("Тип на инсталацията: ") + crlf +
            (flag(setup, "StandAlone") ? QStringLiteral("самостоятелна програма")
                                       : QStringLiteral("допълнение към НУВ")),
        QStringLiteral("Програмна директория: ") + crlf + value(setup, "ProgramDir"),
        QStringLiteral("Директория за данни: ") + crlf + data,
        QStringLiteral("Desktop икона на НУВ Документи: ") + crlf + yesNo(flag(setup, "Desktop")),
        QStringLiteral("Start menu програмна група на НУВ Документи: ") + crlf +
            yesNo(flag(setup, "StartMenu")),
    };
    return entries.join(crlf + crlf);
}

int installStepCount(int files, bool links) {
    return 2 + files + (links ? 1 : 0) + 1;
}

InstallPage::InstallPage(SetupApplication* setup) : SetupPage(setup) {
    setTitle(QStringLiteral("Моля, потвърдете избраните настройки за инсталация:"));
}

InstallPage* InstallPage::Create() {
    SetupPage::Create();
    return this;
}

void InstallPage::InitControls() {
    SetupPage::InitControls();
    xb::DrawingArea* area = drawingArea();

    auto* caption = new xb::Static(area, nullptr, QPointF(144, 444), QSizeF(448, 20));
    caption->setOptions(xb::Static::VCentred);
    caption->setCaption(QStringLiteral("Избрали сте следните настройки за инсталация:"));
    caption->create();

    Options = new xb::MultiLineEdit(area, nullptr, QPointF(144, 216), QSizeF(448, 228));
    Options->setEditable(false);
    Options->setHorizontalScroll(false);
    Options->setVerticalScroll(false);
    Options->create();

    auto* hint = new xb::Static(area, nullptr, QPointF(144, 176), QSizeF(448, 36));
    hint->setOptions(xb::Static::WordBreak);
    hint->setCaption(
        QStringLiteral("Ако намирате нещо неправилно в тях или просто желаете да ги промените, моля "
                       "натиснете \"<< Назад\" и изберете желаните от Вас стойности."));
    hint->create();

    Progress = new ProgressBar(area, nullptr, QPointF(144, 84), QSizeF(448, 24));
    Progress->setMinimum(0);
    Progress->setMaximum(installStepCount(int(payloadFiles().size()), true));
    Progress->setCurrent(0);
    Progress->create();

    Status = new xb::Static(area, nullptr, QPointF(144, 64), QSizeF(448, 20));
    Status->setOptions(xb::Static::VCentred);
    Status->create();

    NextButton->setCaption(QStringLiteral("Инсталация"));
    NextButton->onActivate = [this](xb::Part*) {
        DoInstall();
        Setup->NextState();
    };
}

void InstallPage::PrepareToShow() {
    Options->setData(installSummary(*Setup));
}

void InstallPage::DoInstall() {
    SetupApplication& setup = *Setup;
    const bool standAlone = flag(setup, "StandAlone");
    const QString program = value(setup, "ProgramDir");
    const QString data = value(setup, "DataDir");
    const bool desktop = flag(setup, "Desktop");
    const bool startMenu = flag(setup, "StartMenu");
    const bool links = desktop || startMenu;

    setup.SetGlobalVar(QStringLiteral("Installed"), false);
    setup.SetGlobalVar(QStringLiteral("FailedStep"), QString());
    setup.SetGlobalVar(QStringLiteral("FailureText"), QString());
    QString step;
    auto status = [&](const QString& text) {
        step = text;
        Status->setCaption(text);
    };
    auto fail = [&](const QString& error) {
        setup.SetGlobalVar(QStringLiteral("FailedStep"), step);
        setup.SetGlobalVar(QStringLiteral("FailureText"), error);
    };
    if (!standAlone) {
        status(QStringLiteral("Тип на инсталацията"));
        fail(QStringLiteral("допълнението към НУВ не се инсталира от тази програма"));
        return;
    }
    const QList<PayloadFile> files = payloadFiles();
    Progress->setMaximum(installStepCount(int(files.size()), links));
    Progress->setCurrent(0);
    QString error;

    status(QStringLiteral("Създаване на директории..."));
    const FolderCheck check = checkInstallationFolders(program, data, flag(setup, "DoDataDir"));
    if (!check.ok()) return fail(check.message);
    if (files.isEmpty())
        return fail(QStringLiteral("инсталационната програма не носи файловете на програмата"));
    QStringList made;
    const bool folders = CREATEDIRS(program, data, &made, &error);
    // What this installation makes is added to what an earlier one into the
    // same folder recorded.
    const QString manifestFile = InstallManifest::pathIn(program);
    InstallManifest manifest = InstallManifest::load(manifestFile).value_or(InstallManifest());
    for (const QString& f : made) manifest.addFolder(f);
    auto record = [&]() { return manifest.save(manifestFile, &error); };
    if (!made.isEmpty() && fs::isDir(program) && !record()) return fail(error);
    if (!folders) return fail(error);
    Progress->increment();

    status(QStringLiteral("Създаване на Windows Registry записи..."));
    if (!CREATEREGS(program, data, &error)) return fail(error);
    Progress->increment();

    status(QStringLiteral("Копиране на файлове..."));
    for (const PayloadFile& file : files) {
        status(QStringLiteral("Копиране на файл ") + file.name);
        if (!writePayloadFile(program, file, &manifest, &error) || !record()) return fail(error);
        Progress->increment();
    }
    if (!CreateFiles(program, &manifest, &error) || !record()) return fail(error);

    if (links) {
        status(QStringLiteral("Създаване на икони и/или програмна група..."));
        const Shortcuts shortcuts = CREATESHORTCUTS(program, desktop, startMenu);
        for (const QString& f : shortcuts.madeFolders) manifest.addFolder(f);
        for (const QString& l : shortcuts.links) manifest.addLink(l, fs::readAll(l).value_or(QByteArray()));
        if (!record()) return fail(error);
        if (!shortcuts.ok) return fail(shortcuts.error);
        Progress->increment();
    }
    Progress->increment();
    setup.SetGlobalVar(QStringLiteral("Installed"), true);
}

bool InstallPage::writePayloadFile(const QString& program, const PayloadFile& file, InstallManifest* manifest,
                                   QString* error) {
    const std::optional<QByteArray> bytes = payloadBytes(file.name);
    if (!bytes) {
        if (error) *error = QStringLiteral("Файлът \"%1\" липсва в инсталационната програма.").arg(file.name);
        return false;
    }
    const QString target = fs::join(program, file.name);
    const QString folder = fs::folderOf(target);
    if (!fs::isDir(folder)) {
        if (!fs::makeDir(folder, error)) return false;
        manifest->addFolder(fs::resolve(folder));
    }
    if (!fs::writeAtomic(target, *bytes, error)) return false;
    const QString real = fs::resolve(target);
    const QFile::Permissions read =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions run = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(real, file.executable ? read | run : read);
    manifest->addFile(real, *bytes);
    return true;
}

bool InstallPage::CreateFiles(const QString& program, InstallManifest* manifest, QString* error) {
    const QString list = fs::join(program, firmListFileName());
    if (fs::exists(list)) return true;
    // Made under a temporary name, then renamed into place.
    const QString temporary = list + QStringLiteral(".new");
    if (fs::exists(temporary)) fs::erase(temporary);
    dbf::Engine& tables = dbf::Engine::global();
    if (!tables.createTable(temporary, firmListFields())) {
        if (error) *error = tables.lastError();
        return false;
    }
    if (!fs::renameFile(temporary, list, error)) {
        fs::erase(temporary);
        return false;
    }
    const std::optional<QByteArray> bytes = fs::readAll(list, error);
    if (!bytes) return false;
    manifest->addFile(fs::resolve(list), *bytes);
    return true;
}
