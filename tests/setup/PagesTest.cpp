// The four pages of the installer as the wizard shows them.

#include "platform/fs/FileSystem.h"
#include "platform/gui/MultiLineEdit.h"
#include "setup/FinishPage.h"
#include "setup/FolderRules.h"
#include "setup/InstallPage.h"
#include "setup/SetupApplication.h"
#include "setup/SetupMain.h"
#include "setup/SetupTestSupport.h"
#include "setup/TypePage.h"
#include "setup/WelcomePage.h"

using namespace setuptest;

namespace {

class Pages : public PrivateHome {
  protected:
    // SetUp runs PrivateHome::SetUp first so that home is set before buildWizard. The pages are
    // taken by position 0 to 3, and qobject_cast gives null if a page there has another type.
    // SetState(welcome) comes before PreRun, and settle lets queued events run, so each test
    // starts on the agreement with nothing stored.
    void SetUp() override {
        PrivateHome::SetUp();
        setup = buildWizard();
        const QList<SetupPage*>& states = setup->states();
        welcome = qobject_cast<WelcomePage*>(states.at(0));
        type = qobject_cast<TypePage*>(states.at(1));
        install = qobject_cast<InstallPage*>(states.at(2));
        finish = qobject_cast<FinishPage*>(states.at(3));
        setup->SetState(welcome);
        setup->PreRun();
        settle();
    }
    void TearDown() override {
        // The finish-page test ends by pressing Exit, which destroys the wizard itself, so Destroy
        // is called only when that has not happened yet.
        if (!setup->isDestroyed()) setup->Destroy();
        PrivateHome::TearDown();
    }
    // Reaches the type page the way a user does: accept, then Next. A failing ASSERT_EQ in this
    // void helper returns only from the helper, not from the calling test.
    void toSettings() {
        click(welcome->acceptButton());
        click(welcome->NextButton);
        ASSERT_EQ(setup->CurrentState, type);
    }
    // value and flag read one global variable that the pages store, as text or as a logical value.
    QString value(const char* name) const { return setup->GetGlobalVar(QLatin1String(name)).toText(); }
    bool flag(const char* name) const { return setup->GetGlobalVar(QLatin1String(name)).toLogical(); }
    // The program folder the type page proposes when nothing is typed, below home's .local/share.
    // The tests compare stored values against it and against it plus "/data".
    QString defaultProgram() const {
        return home + QStringLiteral("/.local/share/Tiveron Ltd/НУВ Документи");
    }

    SetupApplication* setup = nullptr;
    WelcomePage* welcome = nullptr;
    TypePage* type = nullptr;
    InstallPage* install = nullptr;
    FinishPage* finish = nullptr;
};

}  // namespace

// Decline is the starting choice and Next is disabled. Neither a click on Next nor Return in the
// agreement leaves the page.
TEST_F(Pages, TheAgreementMustBeAcceptedToGoOn) {
    EXPECT_FALSE(welcome->PrevButton->isVisible());
    EXPECT_TRUE(welcome->declineButton()->selection());
    EXPECT_FALSE(welcome->acceptButton()->selection());
    EXPECT_FALSE(welcome->NextButton->isEnabled());
    click(welcome->NextButton);
    // Return inside the agreement text must not act as the page's default button.
    key(welcome->agreement(), Qt::Key_Return);
    EXPECT_EQ(setup->CurrentState, welcome);

    click(welcome->acceptButton());
    EXPECT_TRUE(welcome->NextButton->isEnabled());
    click(welcome->declineButton());
    EXPECT_FALSE(welcome->NextButton->isEnabled());
    click(welcome->acceptButton());
    click(welcome->NextButton);
    EXPECT_EQ(setup->CurrentState, type);
    // Going back from the type page keeps the accept choice, so Next stays enabled without a
    // second acceptance.
    click(type->PrevButton);
    EXPECT_EQ(setup->CurrentState, welcome);
    EXPECT_TRUE(welcome->acceptButton()->selection());
    EXPECT_TRUE(welcome->NextButton->isEnabled());
}

// The agreement is read-only: typed letters and arrow keys leave the text unchanged and keep the
// focus there. Tab moves the focus to the decline button instead of inserting a tab.
TEST_F(Pages, TheAgreementIsReadOnlyAndTabLeavesIt) {
    xb::MultiLineEdit* text = welcome->agreement();
    EXPECT_EQ(text->text(), agreementText());
    EXPECT_TRUE(agreementText().startsWith(QStringLiteral("ЛИЦЕНЗИОННО СПОРАЗУМЕНИЕ")));
    // More than 60 line breaks shows that the whole agreement is loaded, not only its heading.
    EXPECT_GT(agreementText().count(u'\n'), 60);
    QTest::keyClicks(focusOn(text), QStringLiteral("xyz"));
    key(text, Qt::Key_Down);
    EXPECT_EQ(text->text(), agreementText());
    EXPECT_TRUE(text->hasInputFocus());
    key(text, Qt::Key_Tab);
    EXPECT_FALSE(text->hasInputFocus());
    EXPECT_TRUE(welcome->declineButton()->hasInputFocus());
    EXPECT_EQ(text->text(), agreementText());
}

// Pressing Next with no changes stores the six defaults: stand-alone install, default program
// folder, no data folder of its own, data folder equal to program plus "/data", and both links on.
TEST_F(Pages, NextAtOnceStoresTheDefaults) {
    toSettings();
    click(type->NextButton);
    EXPECT_EQ(setup->CurrentState, install);
    EXPECT_TRUE(flag("StandAlone"));
    EXPECT_EQ(value("ProgramDir"), defaultProgram());
    EXPECT_FALSE(flag("DoDataDir"));
    EXPECT_EQ(value("DataDir"), defaultProgram() + QStringLiteral("/data"));
    EXPECT_TRUE(flag("Desktop"));
    EXPECT_TRUE(flag("StartMenu"));
    // A count of 6 shows that no other names were stored beside these.
    EXPECT_EQ(setup->valueCount(), 6);
    // The install page lists each setting as a caption line and a value line separated by "\n",
    // with an empty line between settings.
    EXPECT_EQ(install->Options->text(),
              QStringLiteral("Тип на инсталацията: \nсамостоятелна програма\n\nПрограмна директория: \n") +
                  defaultProgram() + QStringLiteral("\n\nДиректория за данни: \n") + defaultProgram() +
                  QStringLiteral("/data\n\nDesktop икона на НУВ Документи: \nда\n\n"
                                 "Start menu програмна група на НУВ Документи: \nда"));
    // installSummary gives the same lines with "\r\n" endings, unlike the page text.
    EXPECT_TRUE(installSummary(*setup).contains(QStringLiteral("Тип на инсталацията: \r\nсамостоятелна")));
}

TEST_F(Pages, TheDataFolderFollowsTheProgramFolderUntilOneOfItsOwnIsChosen) {
    toSettings();
    // Starts from the first child so that addOn is never null, then takes the radio button with
    // the add-on caption if there is one.
    xb::Part* addOn = type->drawingArea()->childList().at(0);
    for (xb::Part* p : type->drawingArea()->childList())
        if (auto* r = qobject_cast<xb::RadioButton*>(p);
            r && r->caption() == QStringLiteral("Допълнение към НУВ"))
            addOn = r;
    // Only the stand-alone choice is open. The data field is disabled while the data folder
    // follows the program folder.
    EXPECT_FALSE(addOn->isEnabled());
    EXPECT_FALSE(type->DataDirBox->isEnabled());

    typeInto(type->programDirBox(), QStringLiteral("/opt/Pay/"));
    click(type->NextButton);
    EXPECT_EQ(value("ProgramDir"), QStringLiteral("/opt/Pay/"));
    // The derived data folder is the typed text plus "/data" with no trimming, so "/opt/Pay/"
    // gives "/opt/Pay//data".
    EXPECT_EQ(value("DataDir"), QStringLiteral("/opt/Pay//data"));
    // The disabled field still shows the default.
    EXPECT_EQ(type->DataDirBox->editBuffer(), defaultProgram() + QStringLiteral("/data"));

    click(install->PrevButton);
    EXPECT_EQ(setup->CurrentState, type);
    // Leaving with Back stored them as well, each name once.
    EXPECT_EQ(setup->valueCount(), 6);
    // The "own data folder" box is the one check box without a tab stop. The two link boxes have
    // tab stops, which the next test uses to find them.
    xb::CheckBox* own = nullptr;
    for (xb::Part* p : type->drawingArea()->childList())
        if (auto* c = qobject_cast<xb::CheckBox*>(p); c && !c->tabStop()) own = c;
    ASSERT_NE(own, nullptr);
    // Checking the box enables the field, which still holds the old default. That default is then
    // stored even though the program folder is now /opt/Pay/.
    click(own);
    EXPECT_TRUE(type->DataDirBox->isEnabled());
    click(type->NextButton);
    EXPECT_TRUE(flag("DoDataDir"));
    EXPECT_EQ(value("DataDir"), defaultProgram() + QStringLiteral("/data"));

    click(install->PrevButton);
    typeInto(type->DataDirBox, QStringLiteral("/srv/firms"));
    click(type->NextButton);
    EXPECT_EQ(value("DataDir"), QStringLiteral("/srv/firms"));
    EXPECT_TRUE(install->Options->text().contains(QStringLiteral("Директория за данни: \n/srv/firms")));

    click(install->PrevButton);
    // Unchecking disables the field but keeps the typed /srv/firms in it. The stored DataDir goes
    // back to following the program folder.
    click(own);
    EXPECT_FALSE(type->DataDirBox->isEnabled());
    EXPECT_EQ(type->DataDirBox->editBuffer(), QStringLiteral("/srv/firms"));
    click(type->NextButton);
    EXPECT_FALSE(flag("DoDataDir"));
    EXPECT_EQ(value("DataDir"), QStringLiteral("/opt/Pay//data"));
}

TEST_F(Pages, ClearedLinkBoxesStoreFalse) {
    toSettings();
    // Each link box starts checked, so one click on each clears Desktop and StartMenu.
    for (xb::Part* p : type->drawingArea()->childList())
        if (auto* c = qobject_cast<xb::CheckBox*>(p); c && c->tabStop()) click(c);
    click(type->NextButton);
    EXPECT_FALSE(flag("Desktop"));
    EXPECT_FALSE(flag("StartMenu"));
    EXPECT_TRUE(install->Options->text().endsWith(
        QStringLiteral("Start menu програмна група на НУВ Документи: \nне")));
}

// A folder that cannot hold an installation is named in a message before
// anything is written, and the page stays.
TEST_F(Pages, FoldersAreCheckedBeforeAnythingIsWritten) {
    toSettings();
    // The home folder and the root folder reached through links.
    const QString toHome = QDir(scratch_.path()).filePath(QStringLiteral("to-home"));
    const QString toRoot = QDir(scratch_.path()).filePath(QStringLiteral("to-root"));
    ASSERT_TRUE(QFile::link(home, toHome));
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), toRoot));
    // The listing of home taken here is compared at the end to show that no check or accepted Next
    // wrote anything into home.
    const auto before = listing(home);
    struct Case {
        QString program;
        // The case's data text. It is empty while the data folder follows the program folder.
        QString data;  // "" while the data folder follows the program folder
        const char* says;
    };
    // eighty is "/" plus 79 letters, 80 characters in all. With "x" the program path is 81, and
    // the derived data folder is 81 + 5 = 86, over the limit of 85. "/srv/" plus 81 letters is
    // also 86.
    const QString eighty = QStringLiteral("/") + QString(79, u'п');
    // Each case gives the program text, the data text, and a piece of the single warning it must
    // raise.
    const QList<Case> cases{
        {QStringLiteral("programs/pay"), {}, "пълен път"},
        {QStringLiteral("/opt/../etc"), {}, "пълен път"},
        {QStringLiteral("/opt/a\tb"), {}, "управляващи"},
        {QStringLiteral("/opt/a\\b"), {}, "\\"},
        {QStringLiteral("/"), {}, "домашната"},
        {home, {}, "домашната"},
        {home + QStringLiteral("/"), {}, "домашната"},
        {eighty + QStringLiteral("x"), {}, "85"},
        {QStringLiteral("/opt/pay"), QStringLiteral("/srv/") + QString(81, u'x'), "85"},
        {QStringLiteral("/opt/pay"), QStringLiteral("/srv/日本"), "日"},
        {QStringLiteral("/opt/pay"), QStringLiteral("firms"), "пълен път"},
        {QStringLiteral("/opt/100% pay"), {}, "\"%\""},
        {QStringLiteral("/opt/pay"), QStringLiteral("/srv/firms%20"),
         "\"%\", който не се допуска в директорията за данни"},
        {toHome, {}, "домашната"},
        {toRoot, {}, "домашната"},
    };
    xb::CheckBox* own = nullptr;
    for (xb::Part* p : type->drawingArea()->childList())
        if (auto* c = qobject_cast<xb::CheckBox*>(p); c && !c->tabStop()) own = c;
    for (const Case& c : cases) {
        type->programDirBox()->setEditBuffer(c.program);
        // The box must be checked exactly when the case has a data folder of its own. It is
        // clicked only when its state differs, so cases can follow one another in any order.
        if (own->selection() != !c.data.isEmpty()) click(own);
        // The data text is set after the box is toggled, so the field holds the case's value
        // whether the box is on or off.
        type->DataDirBox->setEditBuffer(c.data);
        BoxAnswers answers(QStringLiteral("Внимание!"));
        click(type->NextButton);
        settle();
        // Exactly one warning per case: the check stops at the first problem and does not pile up
        // messages.
        ASSERT_EQ(answers.texts.size(), 1) << c.program << " " << c.data;
        EXPECT_TRUE(answers.texts.at(0).contains(QString::fromUtf8(c.says))) << answers.texts.at(0);
        // After a warning the page does not move on.
        EXPECT_EQ(setup->CurrentState, type) << c.program;
    }
    // An existing data folder that takes no new file (an injected fault
    // stands for the refusal: root may write anywhere) is refused with the
    // reason; one that takes it goes on, and the file made to try it is gone.
    const QString firms = QDir(scratch_.path()).filePath(QStringLiteral("firms"));
    // firms is a real, existing folder, so the check goes on to try writing into it.
    ASSERT_TRUE(QDir().mkpath(firms));
    if (!own->selection()) click(own);
    type->programDirBox()->setEditBuffer(QStringLiteral("/opt/pay"));
    type->DataDirBox->setEditBuffer(firms);
    {
        // While fault lives, every write below firms/ fails. The write check therefore gets a
        // refusal even when running as root, and names the folder and the reason.
        fs::ScopedFault fault([&](fs::Op op, const QString& path) {
            return op == fs::Op::Write && path.startsWith(firms + u'/');
        });
        BoxAnswers answers(QStringLiteral("Внимание!"));
        click(type->NextButton);
        settle();
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts.at(0).contains(
            QStringLiteral("Директорията за данни \"%1\" не позволява запис (достъпът е отказан)")
                .arg(firms)))
            << answers.texts.at(0);
        EXPECT_EQ(setup->CurrentState, type);
    }
    // With fault gone, the same Next passes. The filter counts hidden and system entries too, so
    // the file made for the write test must have been removed.
    click(type->NextButton);
    EXPECT_EQ(setup->CurrentState, install);
    EXPECT_TRUE(QDir(firms).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    click(install->PrevButton);

    EXPECT_EQ(eighty.size(), 80);
    // The longest program folder whose data folder fits goes on.
    type->programDirBox()->setEditBuffer(eighty);
    if (own->selection()) click(own);
    click(type->NextButton);
    EXPECT_EQ(setup->CurrentState, install);
    EXPECT_EQ(listing(home), before);
}

TEST_F(Pages, TheEndPageOffersTheProgramAfterAnInstallationAndTheReasonAfterAFailure) {
    // The globals are set directly and the wizard jumps to the end page, without running an
    // installation.
    setup->SetGlobalVar(QStringLiteral("ProgramDir"), QStringLiteral("/opt/pay"));
    setup->SetGlobalVar(QStringLiteral("Installed"), true);
    setup->SetState(finish);
    settle();
    EXPECT_EQ(finish->ProgramDir, QStringLiteral("/opt/pay"));
    EXPECT_EQ(finish->NextButton->caption(), QStringLiteral("Изход"));
    EXPECT_FALSE(finish->PrevButton->isVisible());
    EXPECT_FALSE(finish->ExitButton->isVisible());
    EXPECT_TRUE(finish->programButton()->isVisible());
    EXPECT_TRUE(finish->helpButton()->isVisible());
    // The button positions are fixed values in the page's coordinates.
    EXPECT_EQ(finish->programButton()->currentPos(), QPoint(350, 372));
    EXPECT_EQ(finish->helpButton()->currentPos(), QPoint(350, 256));
    EXPECT_TRUE(finish->resultText()->caption().contains(QStringLiteral("успешно инсталиран")));

    // A failed run: the end page shows the failed step and the failure text, and hides the program
    // and help buttons.
    setup->SetGlobalVar(QStringLiteral("Installed"), false);
    setup->SetGlobalVar(QStringLiteral("FailedStep"), QStringLiteral("Копиране на файл libvudi.so"));
    setup->SetGlobalVar(QStringLiteral("FailureText"), QStringLiteral("disk full"));
    // Passing through the type page makes the end page be entered again, so it reads the changed
    // globals.
    setup->SetState(type);
    setup->SetState(finish);
    settle();
    EXPECT_FALSE(finish->programButton()->isVisible());
    EXPECT_FALSE(finish->helpButton()->isVisible());
    const QString text = finish->resultText()->caption();
    EXPECT_TRUE(text.contains(QStringLiteral("НЕ е завършена"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("Копиране на файл libvudi.so")));
    EXPECT_TRUE(text.contains(QStringLiteral("disk full")));
    EXPECT_FALSE(text.contains(QStringLiteral("успешно")));
    // What the failed installation wrote is gone: the page says so and does not
    // send the user to the uninstaller.
    EXPECT_TRUE(text.contains(QStringLiteral("Записаното от тази инсталация е премахнато."))) << text;
    EXPECT_FALSE(text.contains(QStringLiteral("програмата за премахване"))) << text;
    // What could not be taken back is named.
    setup->SetGlobalVar(QStringLiteral("LeftBehind"),
                        QStringLiteral("\"/opt/pay/vudi\" не може да бъде изтрит"));
    setup->SetState(type);
    setup->SetState(finish);
    settle();
    EXPECT_TRUE(finish->resultText()->caption().contains(
        QStringLiteral("премахнато, освен:\r\n\"/opt/pay/vudi\" не може да бъде изтрит")))
        << finish->resultText()->caption();
    // Next, captioned Exit, destroys the whole wizard. TearDown checks isDestroyed for this.
    click(finish->NextButton);
    EXPECT_TRUE(setup->isDestroyed());
}
