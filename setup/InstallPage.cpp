/*
 * Confirmation page of the setup wizard. It shows the chosen settings read from the application's
 * global variables. When the next button is pressed, it runs the installation and leaves the
 * outcome in global variables for the following page. Status text and the progress bar are driven
 * by the run's callbacks.
 */
#include "setup/InstallPage.h"

#include "platform/gui/MultiLineEdit.h"
#include "platform/gui/Static.h"
#include "setup/FolderRules.h"
#include "setup/InstallRun.h"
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
    // The chosen DataDir counts only when DoDataDir is set. Otherwise the data folder is derived
    // from the program folder.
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
    // Heading and value sit on separate lines, and entries are parted by an empty line, all with
    // CRLF breaks.
    return entries.join(crlf + crlf);
}

InstallPage::InstallPage(SetupApplication* setup) : SetupPage(setup) {
    setTitle(QStringLiteral("Моля, потвърдете избраните настройки за инсталация:"));
}

InstallPage* InstallPage::Create() {
    SetupPage::Create();
    // Returns this page so that the caller can use the created page directly.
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
    // The first maximum assumes that links are made; DoInstall sets it again once the real choice
    // is known.
    Progress->setMaximum(installStepCount(int(payloadFiles().size()), true));
    Progress->setCurrent(0);
    Progress->create();

    Status = new xb::Static(area, nullptr, QPointF(144, 64), QSizeF(448, 20));
    Status->setOptions(xb::Static::VCentred);
    Status->create();

    NextButton->setCaption(QStringLiteral("Инсталация"));
    // NextState runs whether or not the installation succeeded; the next page reads "Installed"
    // and the failure variables to tell which.
    NextButton->onActivate = [this](xb::Part*) {
        DoInstall();
        Setup->NextState();
    };
}

void InstallPage::PrepareToShow() {
    // The summary is rebuilt each time the page is shown, so settings changed after going back
    // appear.
    Options->setData(installSummary(*Setup));
}

void InstallPage::DoInstall() {
    SetupApplication& setup = *Setup;
    const bool desktop = flag(setup, "Desktop");
    const bool startMenu = flag(setup, "StartMenu");

    // The outcome variables are reset first, so a failure from an earlier attempt cannot show
    // after this one.
    setup.SetGlobalVar(QStringLiteral("Installed"), false);
    setup.SetGlobalVar(QStringLiteral("FailedStep"), QString());
    setup.SetGlobalVar(QStringLiteral("FailureText"), QString());
    setup.SetGlobalVar(QStringLiteral("LeftBehind"), QString());
    // Only the standalone program is installed here. Otherwise a failure is recorded and
    // "Installed" stays false.
    if (!flag(setup, "StandAlone")) {
        const QString step = QStringLiteral("Тип на инсталацията");
        Status->setCaption(step);
        setup.SetGlobalVar(QStringLiteral("FailedStep"), step);
        setup.SetGlobalVar(QStringLiteral("FailureText"),
                           QStringLiteral("допълнението към НУВ не се инсталира от тази програма"));
        return;
    }
    InstallRun run(
        {value(setup, "ProgramDir"), value(setup, "DataDir"), flag(setup, "DoDataDir"), desktop, startMenu});
    // Step count depends on the payload size and on whether any link is made, matching the steps
    // the run reports through onStep.
    Progress->setMaximum(installStepCount(int(payloadFiles().size()), desktop || startMenu));
    Progress->setCurrent(0);
    run.onStatus = [this](const QString& text) { Status->setCaption(text); };
    run.onStep = [this] { Progress->increment(); };
    if (!run.run()) {
        setup.SetGlobalVar(QStringLiteral("FailedStep"), run.failedStep());
        setup.SetGlobalVar(QStringLiteral("FailureText"), run.failure());
        // The leftover paths are joined one per line with CRLF.
        setup.SetGlobalVar(QStringLiteral("LeftBehind"), run.leftBehind().join(QStringLiteral("\r\n")));
        return;
    }
    // The folders as they are spelled on disk, for the end page.
    setup.SetGlobalVar(QStringLiteral("ProgramDir"), run.program());
    setup.SetGlobalVar(QStringLiteral("DataDir"), run.data());
    setup.SetGlobalVar(QStringLiteral("Installed"), true);
}

bool InstallPage::CreateFiles(const QString& program, InstallManifest* manifest, QString* error) {
    // Delegates to InstallRun::createFirmList, which records what it writes in the manifest it is
    // given.
    return InstallRun::createFirmList(program, manifest, error);
}
