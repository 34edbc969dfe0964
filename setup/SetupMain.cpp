#include "setup/SetupMain.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/vars/Store.h"
#include "setup/FinishPage.h"
#include "setup/InstallPage.h"
#include "setup/SetupApplication.h"
#include "setup/TypePage.h"
#include "setup/WelcomePage.h"
#include "ui/SharedColors.h"
#include "ui/controls/InvisibleGet.h"

void APPSYS() {
    // Dates are read with the epoch 1980 and written "dd.mm.yyyy" by the text
    // layer itself; the entry fields insert what is typed.
    InvisibleGet::setInsertMode(true);
    // The installer runs by itself: it makes the shared colours, font and
    // button size of its windows.
    vars::Store::global().declare(QStringLiteral("D_StandAlone"), vars::Value(true));
    LOADCOLORS();
}

void DBESYS() {
    // The table engine has one driver: DBF tables with CDX index files.
}

SetupApplication* buildWizard() {
    auto* setup = new SetupApplication();
    setup->setTitle(QStringLiteral("НУВ Документи - инсталация"));
    setup->Create(QStringLiteral("НУВ Документи"), QStringLiteral("Тиверон ООД"));
    auto* welcome = new WelcomePage(setup);
    welcome->Create();
    auto* type = new TypePage(setup);
    type->Create();
    auto* install = new InstallPage(setup);
    install->Create();
    auto* finish = new FinishPage(setup);
    finish->Create();
    for (SetupPage* page : {static_cast<SetupPage*>(welcome), static_cast<SetupPage*>(type),
                            static_cast<SetupPage*>(install), static_cast<SetupPage*>(finish)})
        setup->AddState(page);
    setup->SetStart(welcome);
    setup->SetFinal(finish);
    setup->AddLink(welcome, type);
    setup->AddLink(type, install);
    setup->AddLink(install, finish);
    return setup;
}

void MAIN() {
    SetupApplication* setup = buildWizard();
    setup->Run();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
