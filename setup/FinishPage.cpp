/*
 * Builds and fills the last page of the wizard. InitControls makes the three texts and two picture
 * buttons once, at fixed positions on the drawing area, turns Next into the exit button and hides
 * Previous and Exit. PrepareToShow then reads the global variables the installation left and
 * either shows every part with the success text, or hides everything but TextA and turns it into a
 * report of the failed step. Either picture button starts a program from ProgramDir, which
 * PrepareToShow must have set first, and then ends the wizard.
 */
#include "setup/FinishPage.h"

#include <QProcess>

#include "platform/fs/Path.h"
#include "platform/gfx/Font.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Static.h"
#include "setup/InstallActions.h"
#include "setup/InstallLayout.h"
#include "setup/SetupApplication.h"
#include "setup/SetupResources.h"
#include "ui/ButtonsBox.h"
#include "ui/ColorArithmetic.h"

namespace {

const QString kTextA = QStringLiteral(
    "    Програмният продукт е успешно инсталиран с избраните от Вас настройки. Можете да го стартирате от "
    "desktop иконата му, от програмната му група в Start Menu (ако сте избрали тези настройки) или от тук: ");
const QString kTextB = QStringLiteral(
    "    По-подробна информация за възможностите на програмния продукт можете да получите от тук:");
const QString kTextC = QStringLiteral(
    "Екипът на Тиверон ООД Ви благодари за доверието и Ви пожелава приятна и ползотворна работа с НУВ "
    "Документи!");

}  // namespace

FinishPage::FinishPage(SetupApplication* setup) : SetupPage(setup) {
    setTitle(QStringLiteral("Край на инсталацията."));
}

FinishPage* FinishPage::Create() {
    SetupPage::Create();
    return this;
}

void FinishPage::InitControls() {
    SetupPage::InitControls();
    NextButton->setCaption(QStringLiteral("Изход"));
    PrevButton->hide();
    ExitButton->hide();
    xb::DrawingArea* area = drawingArea();
    // Options and caption are set before the caller runs create(), so the text is built with them.
    auto text = [area](QPointF pos, QSizeF size, const QString& caption, int options) {
        auto* t = new xb::Static(area, nullptr, pos, size);
        t->setOptions(options);
        t->setCaption(caption);
        return t;
    };
    // Both buttons are 36 by 36, with the picture text as their caption.
    auto pictureButton = [area](QPointF pos, SetupPicture picture) {
        auto* b = new xb::PushButton(area, nullptr, pos, QSizeF(36, 36));
        b->setCaption(setupPicture(picture));
        return b;
    };

    TextA = text(QPointF(144, 424), QSizeF(448, 40), kTextA, xb::Static::WordBreak);
    TextA->create();
    ProgramButton = pictureButton(QPointF(350, 372), SetupPicture::Program);
    ProgramButton->create();
    // ProgramDir is read when the button is clicked, so it is the value PrepareToShow stored, not
    // the one at InitControls.
    ProgramButton->onActivate = [this](xb::Part*) { start(launcherFileName(), {}); };
    TextB = text(QPointF(144, 308), QSizeF(448, 40), kTextB, xb::Static::WordBreak);
    TextB->create();
    HelpButton = pictureButton(QPointF(350, 256), SetupPicture::Help);
    HelpButton->create();
    // The same launcher, given the help arguments that name the help file inside ProgramDir.
    HelpButton->onActivate = [this](xb::Part*) { start(launcherFileName(), helpArguments(ProgramDir)); };
    TextC = text(QPointF(144, 132), QSizeF(448, 100), kTextC, xb::Static::WordBreak | xb::Static::Centred);
    // Font and colour are set before create(), like the options of the other texts.
    TextC->setFont(QFont(gfx::standInFamily(QStringLiteral("MS Sans Serif")), 12, QFont::Bold));
    TextC->setColorFG(RGB(0, 0, 128));
    TextC->create();
}

void FinishPage::PrepareToShow() {
    // Kept for start(), which resolves both the program file and its working folder against it.
    ProgramDir = Setup->GetGlobalVar(QStringLiteral("ProgramDir")).toText();
    const bool installed = Setup->GetGlobalVar(QStringLiteral("Installed")).toLogical();
    // TextA is not in this list because it is shown in both outcomes, with different text.
    for (xb::Part* p : {static_cast<xb::Part*>(ProgramButton), static_cast<xb::Part*>(HelpButton),
                        static_cast<xb::Part*>(TextB), static_cast<xb::Part*>(TextC)}) {
        if (installed)
            p->show();
        else
            p->hide();
    }
    if (installed) {
        TextA->setCaption(kTextA);
        return;
    }
    const QString step = Setup->GetGlobalVar(QStringLiteral("FailedStep")).toText();
    const QString why = Setup->GetGlobalVar(QStringLiteral("FailureText")).toText();
    const QString left = Setup->GetGlobalVar(QStringLiteral("LeftBehind")).toText();
    // The failure report grows from 40 to 200 high and moves to y 264, taking the room of the
    // hidden parts.
    TextA->setSize(QSizeF(448, 200));
    TextA->setPos(QPointF(144, 264));
    // The failed step and its reason each get their own paragraph. Then comes either a plain note
    // that what was written is removed, or that note followed by the LeftBehind list. The request
    // to retry closes the text.
    TextA->setCaption(
        QStringLiteral("    Инсталацията НЕ е завършена: стъпката \"%1\" не успя.\r\n\r\n%2\r\n\r\n")
            .arg(step, why) +
        (left.isEmpty()
             ? QStringLiteral("Записаното от тази инсталация е премахнато. ")
             : QStringLiteral("Записаното от тази инсталация е премахнато, освен:\r\n%1\r\n\r\n").arg(left)) +
        QStringLiteral("Отстранете причината и стартирайте инсталацията отново."));
}

void FinishPage::start(const QString& program, const QStringList& arguments) {
    const QString file = fs::join(ProgramDir, program);
    // On success startDetached stores the process id in Started. On failure Started is set back to
    // 0 so startedProcess() reports none, and a message box names the file.
    if (!QProcess::startDetached(file, arguments, ProgramDir, &Started)) {
        Started = 0;
        (new ButtonsBox(this, QStringLiteral("Внимание!"),
                        QStringLiteral("Програмата \"%1\" не може да бъде стартирана.").arg(file)))
            ->Create()
            ->Run();
    }
    // The wizard moves on whether or not the program started.
    Setup->NextState();
}
