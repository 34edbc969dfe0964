/*
 * Builds the settings page and moves its values between the controls, member variables and wizard
 * globals. Each value control is bound by a dataLink to a member. SetData() loads the controls
 * from the members right after creation, and GetData() writes them back. PrepareToHide() gathers
 * the values and stores them as wizard globals. The Next button is rerouted to nextPressed(),
 * which checks the folders as currently typed before the wizard may advance.
 */
#include "setup/TypePage.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/DataLink.h"
#include "platform/gui/EntryField.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/Static.h"
#include "setup/FolderRules.h"
#include "setup/SetupApplication.h"
#include "ui/ButtonsBox.h"

namespace {

// The most characters each folder entry field accepts.
constexpr int kFolderLength = 100;

}  // namespace

TypePage::TypePage(SetupApplication* setup) : SetupPage(setup) {
    setTitle(QStringLiteral("Изберете настройки за инсталацията:"));
    ProgramDir = defaultProgramFolder();
    // The data folder starts out derived from the default program folder.
    DataDir = dataDirOf(ProgramDir);
}

TypePage* TypePage::Create() {
    SetupPage::Create();
    SetData();
    return this;
}

void TypePage::InitControls() {
    SetupPage::InitControls();
    xb::DrawingArea* area = drawingArea();
    // Group boxes are only decoration, so they are made without being kept.
    auto group = [area](QPointF pos, QSizeF size, const QString& caption) {
        auto* box = new xb::Static(area, nullptr, pos, size);
        box->setType(xb::Static::GroupBox);
        box->setCaption(caption);
        box->create();
    };

    group(QPointF(144, 372), QSizeF(448, 92), QStringLiteral("Тип на инсталацията:"));
    auto* standAlone = new xb::RadioButton(area, nullptr, QPointF(160, 416), QSizeF(392, 20));
    standAlone->setCaption(QStringLiteral("Самостоятелна инсталация"));
    standAlone->setTabStop(true);
    standAlone->dataLink = xb::bindTo(StandAlone);
    standAlone->create();

    auto* addOn = new xb::RadioButton(area, nullptr, QPointF(160, 388), QSizeF(392, 20));
    addOn->setCaption(QStringLiteral("Допълнение към НУВ"));
    addOn->setTabStop(true);
    // Both radio buttons share StandAlone. Writing true through this link sets StandAlone to
    // false, and reading always returns its inverse, so exactly one of the two shows as selected.
    addOn->dataLink = [this](const std::optional<vars::Value>& store) {
        if (store) StandAlone = !store->toLogical();
        return vars::Value(!StandAlone);
    };
    addOn->create();
    // The add-on type is disabled, so only the stand-alone installation can be picked.
    addOn->disable();

    group(QPointF(144, 244), QSizeF(448, 120), QStringLiteral("Директории:"));
    auto* label = new xb::Static(area, nullptr, QPointF(152, 316), QSizeF(72, 20));
    label->setOptions(xb::Static::Right | xb::Static::VCentred);
    label->setCaption(QStringLiteral("Програмна: "));
    label->create();

    ProgramDirBox = new xb::EntryField(area, nullptr, QPointF(232, 316), QSizeF(348, 20));
    ProgramDirBox->setTabStop(true);
    ProgramDirBox->setBufferLength(kFolderLength);
    ProgramDirBox->dataLink = xb::bindTo(ProgramDir);
    ProgramDirBox->create();

    DoDataBox = new xb::CheckBox(area, nullptr, QPointF(160, 288), QSizeF(392, 20));
    DoDataBox->setCaption(QStringLiteral("Директория за данни, различна от програмната:"));
    DoDataBox->dataLink = xb::bindTo(DoDataDir);
    DoDataBox->create();
    // The data folder field can be edited only while its check box is on.
    DoDataBox->onSelected = [this](bool on, xb::Part*) {
        if (on)
            DataDirBox->enable();
        else
            DataDirBox->disable();
    };

    DataDirBox = new xb::EntryField(area, nullptr, QPointF(160, 260), QSizeF(420, 20));
    DataDirBox->setTabStop(true);
    DataDirBox->setBufferLength(kFolderLength);
    DataDirBox->dataLink = xb::bindTo(DataDir);
    DataDirBox->create();
    // The field starts disabled, matching DoDataDir's default of false.
    DataDirBox->disable();

    group(QPointF(144, 144), QSizeF(448, 92), QStringLiteral("Икони и програмни групи:"));
    auto* desktop = new xb::CheckBox(area, nullptr, QPointF(160, 188), QSizeF(392, 20));
    desktop->setCaption(QStringLiteral("Desktop икона на НУВ Документи"));
    desktop->setTabStop(true);
    desktop->dataLink = xb::bindTo(Desktop);
    desktop->create();

    auto* startMenu = new xb::CheckBox(area, nullptr, QPointF(160, 160), QSizeF(392, 20));
    startMenu->setCaption(QStringLiteral("Start menu програмна група на НУВ Документи"));
    startMenu->setTabStop(true);
    startMenu->dataLink = xb::bindTo(StartMenu);
    startMenu->create();

    // This replaces the base page's Next handler, so the wizard moves on only through the folder
    // check.
    NextButton->onActivate = [this](xb::Part*) { nextPressed(); };
}

void TypePage::GetData() {
    // Child parts are read in list order; only radio buttons, check boxes and entry fields carry
    // data.
    for (xb::Part* p : drawingArea()->childList()) {
        if (auto* r = qobject_cast<xb::RadioButton*>(p))
            r->getData();
        else if (auto* c = qobject_cast<xb::CheckBox*>(p))
            c->getData();
        else if (auto* e = qobject_cast<xb::EntryField*>(p))
            e->getData();
    }
}

void TypePage::SetData() {
    const QList<xb::Part*> parts = drawingArea()->childList();
    // Here the child list is walked from last to first.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        if (auto* r = qobject_cast<xb::RadioButton*>(*it))
            r->setData();
        else if (auto* c = qobject_cast<xb::CheckBox*>(*it))
            c->setData();
        else if (auto* e = qobject_cast<xb::EntryField*>(*it))
            e->setData();
    }
}

void TypePage::PrepareToHide() {
    GetData();
    Setup->SetGlobalVar(QStringLiteral("StandAlone"), StandAlone);
    Setup->SetGlobalVar(QStringLiteral("ProgramDir"), ProgramDir);
    Setup->SetGlobalVar(QStringLiteral("DoDataDir"), DoDataDir);
    // Without its own data folder, DataDir is rebuilt from the ProgramDir just read. A changed
    // program folder carries through, and anything left in the disabled data field is dropped.
    if (!DoDataDir) DataDir = dataDirOf(ProgramDir);
    Setup->SetGlobalVar(QStringLiteral("DataDir"), DataDir);
    Setup->SetGlobalVar(QStringLiteral("Desktop"), Desktop);
    Setup->SetGlobalVar(QStringLiteral("StartMenu"), StartMenu);
}

void TypePage::nextPressed() {
    // The live edit buffers are read because the members are only refreshed by GetData() when the
    // page is left. The data folder is derived the same way PrepareToHide() does.
    const QString program = ProgramDirBox->editBuffer();
    const bool ownData = DoDataBox->selection();
    const QString data = ownData ? DataDirBox->editBuffer() : dataDirOf(program);
    const FolderCheck check = checkInstallationFolders(program, data, ownData);
    // The message box runs before focus moves, and focus goes to the folder the check blames.
    if (!check.ok()) {
        (new ButtonsBox(this, QStringLiteral("Внимание!"), check.message))->Create()->Run();
        (check.programFolder ? ProgramDirBox : DataDirBox)->setFocus();
        return;
    }
    // The page advances only when both folders pass.
    Setup->NextState();
}
