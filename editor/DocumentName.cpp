#include "editor/DocumentName.h"

#include "platform/gui/PushButton.h"
#include "platform/text/XbaseString.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

DocumentName::DocumentName(xb::Part* oParent)
    : xb::Dialog(nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false) {
    setTitle(titleText());
    setMinButton(false);
    setMaxButton(false);
    setTaskList(true);
    setBorder(xb::Dialog::DialogFrame);
    drawingArea()->setColorBG(GetColor(QStringLiteral("Dialog")));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    // "ОК", "Отказ", Esc and the close box end the prompt's loop; Run takes the
    // name and then destroys the prompt, so that events processed before the
    // loop returns cannot take the name away with it.
    onClose = [this](xb::Part*) { endRun(); };
    Parent = oParent;
}

DocumentName* DocumentName::Create(const QString& cName) {
    const QSize button = ButtonSize();
    const double bw = button.width();
    const double bh = button.height();
    QPointF pos;
    QSizeF size(400, 68 + bh);
    CENTERCOORDS(pos, size);
    setPosAndSize(pos, size);
    xb::Dialog::create();

    NameField = new xb::EntryField(drawingArea(), nullptr, QPointF(8, 32 + bh), QSizeF(384, 20),
                                   PresArray(QStringLiteral("aSLEPP")));
    NameField->setBufferLength(50);
    // The name is stored in code page 1251 on one line of the journal.
    NameField->setPasteAsTyped(true);
    NameField->setTabStop(true);
    NameField->create();
    if (!cName.isEmpty()) NameField->setEditBuffer(cName.left(50));

    auto* ok = new xb::PushButton(drawingArea(), nullptr, QPointF(200 - bw - 8, 16), QSizeF(bw, bh));
    ok->setCaption(QStringLiteral("ОК"));
    ok->setTabStop(true);
    ok->cargo = true;
    ok->create();
    ok->onActivate = [this](xb::Part*) {
        Result = NameField ? text::allTrim(NameField->editBuffer()) : QString();
        endRun();
    };

    auto* cancel = new xb::PushButton(drawingArea(), nullptr, QPointF(208, 16), QSizeF(bw, bh));
    cancel->setCaption(QStringLiteral("Отказ"));
    cancel->setTabStop(true);
    cancel->create();
    cancel->onActivate = [this](xb::Part*) { endRun(); };
    return this;
}

std::optional<QString> DocumentName::Run() {
    PreRun();
    // Shown first: only a shown window can be made the active one, and the
    // name is typed into it at once.
    show();
    if (NameField) NameField->setFocus();
    const QPointer<DocumentName> self(this);
    if (lRun) runModal();
    if (!self) return std::nullopt;  // taken away from outside while it ran
    const std::optional<QString> name = Result;
    Destroy();
    return name;
}

void DocumentName::endRun() {
    lRun = false;
    endModal();
}

void DocumentName::PreRun() {
    lRun = true;
    Focus = xb::focusPart();
    if (Parent) disableWindow(Parent);
}

void DocumentName::Destroy() {
    if (isDestroyed()) return;
    lRun = false;
    if (Parent) Parent->enable();
    if (Focus) Focus->setFocus();
    Focus = nullptr;
    Parent = nullptr;
    xb::Dialog::destroy();
}
