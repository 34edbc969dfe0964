/*
 * Builds and runs the modal dialog that takes an accounting year and a firm name and opens a new
 * firm. The constructor sets the frame, icon, colour and key handling. Create() lays out the year
 * spinner, the name field bound to `name_` and the two buttons, and Run() then disables the
 * parent, shows the dialog and enters its modal loop. Create() must come before Run(), which
 * focuses `ChoiceYear`. Confirm() checks both inputs and hands them to MakeNewFirm. Every way out
 * goes through Destroy(), which enables and focuses the parent again.
 */
#include "app/NewFirmEditor.h"

#include <QDate>

#include "app/AppMessage.h"
#include "app/FirmFolders.h"
#include "app/FirmList.h"
#include "app/FirmOpening.h"
#include "platform/gui/Static.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "ui/Bitmaps.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

// The dialog object starts with zero position and size; Create() gives it its real geometry before
// the window is made.
NewFirmEditor::NewFirmEditor(xb::Part* parent)
    : xb::Dialog(nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false), Parent(parent) {
    setTitle(QStringLiteral("Откриване на нова фирма"));
    setMinButton(false);
    setMaxButton(false);
    setTaskList(true);
    setBorder(xb::Dialog::DialogFrame);
    const gfx::Bitmap icon = Bitmap(110);
    if (!icon.isNull()) setIcon(QIcon(QPixmap::fromImage(icon.image())));
    drawingArea()->setColorBG(GetColor(QStringLiteral("Dialog"), false));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    // The close box goes through Destroy(), so the parent is enabled again on this exit too.
    onClose = [this](xb::Part*) { Destroy(); };
    // Run() enters the modal loop only while this stays true, and Destroy() clears it.
    lRun = true;
}

NewFirmEditor* NewFirmEditor::Create() {
    const QSize b = ButtonSize();
    const double w = b.width();
    const double h = b.height();
    QPointF pos;
    // The height is 88 + h: the buttons start at 16, the fields at 32 + h, and the labels span 52
    // + h to 72 + h. A 24-high button gives 400 by 112.
    QSizeF size(400, 88 + h);
    CENTERCOORDS(pos, size);
    const double W = size.width();
    // Geometry must be set before create() makes the window.
    setPosAndSize(pos, size);
    create();

    // Makes a centred caption on the drawing area. The Static is parented there and not kept in a
    // member.
    auto label = [this](const QString& text, const QPointF& at, const QSizeF& extent) {
        auto* s = new xb::Static(drawingArea(), nullptr, at, extent, PresArray(QStringLiteral("aStaticPP")));
        s->setOptions(xb::Static::Centred | xb::Static::VCentred);
        s->setCaption(text);
        s->create();
    };
    label(QStringLiteral("Година:"), QPointF(16, 52 + h), QSizeF(60, 20));
    ChoiceYear = new XbpModSpinButton(drawingArea(), nullptr, QPointF(16, 32 + h), QSizeF(60, 20),
                                      PresArray(QStringLiteral("aSLEPP")));
    ChoiceYear->setFastSpin(true);
    ChoiceYear->setTabStop(true);
    ChoiceYear->create();
    // On focus, positions 1 to 5 are marked, which takes in a four-digit year.
    ChoiceYear->onSetInputFocus = [](xb::Part* self) {
        static_cast<XbpModSpinButton*>(self)->setMarked(1, 5);
    };
    ChoiceYear->setNumLimits(2000, 2100);
    ChoiceYear->setData(QDate::currentDate().year());

    label(QStringLiteral("Име на фирмата: "), QPointF(92, 52 + h), QSizeF(292, 20));
    ChoiceName = new XbpGet(drawingArea(), nullptr, QPointF(92, 32 + h), QSizeF(292, 20),
                            PresArray(QStringLiteral("aSLEPP")));
    ChoiceName->setTabStop(true);
    // The 50-character buffer matches the 50 spaces that `name_` starts with. SetData() after
    // Create() shows that blank value.
    ChoiceName->setBufferLength(50);
    ChoiceName->dataLink = xb::bindTo(name_);
    ChoiceName->Create();
    ChoiceName->SetData();

    // Each button is w wide with 0.2 w between them, so the pair is centred on W. With W 400 and w
    // 80, OK starts at 112 and Cancel at 208, leaving a gap of 16.
    OkButton = new xb::PushButton(drawingArea(), nullptr, QPointF((W - 2.2 * w) / 2, 16), QSizeF(b));
    OkButton->setCaption(QStringLiteral("ОК"));
    OkButton->setTabStop(true);
    OkButton->cargo = vars::Value(true);
    OkButton->create();
    OkButton->onActivate = [this](xb::Part*) { Confirm(); };

    CancelButton = new xb::PushButton(drawingArea(), nullptr, QPointF(W / 2 + 0.1 * w, 16), QSizeF(b));
    CancelButton->setCaption(QStringLiteral("Отказ"));
    CancelButton->setTabStop(true);
    CancelButton->create();
    CancelButton->onActivate = [this](xb::Part*) { Destroy(); };
    return this;
}

void NewFirmEditor::Run() {
    // The firm editor is disabled before the dialog shows: a window manager
    // keeps the dialog above the window it disables from its first showing.
    if (Parent) disableWindow(Parent);
    show();
    ChoiceYear->setFocus();
    // Without a parent the dialog is only shown and Run() returns at once. The loop is also
    // skipped if Destroy() has already cleared `lRun`.
    if (Parent && lRun) runModal();
}

void NewFirmEditor::Confirm() {
    const int year = ChoiceYear->getData();
    const QString name = ChoiceName->GetData().toText();
    // Each input error shows a message and leaves the dialog open for correction.
    if (year == 0) {
        appMessage(drawingArea(), QStringLiteral("Грешка"), QStringLiteral("Не сте избрали отчетна година!"));
        return;
    }
    if (text::isBlank(name)) {
        appMessage(drawingArea(), QStringLiteral("Грешка"), QStringLiteral("Не сте задали име на фирмата!"));
        return;
    }
    // The year goes as decimal text and the name trimmed on both sides. The dialog closes whatever
    // MakeNewFirm returns.
    MakeNewFirm(QString::number(year), text::allTrim(name));
    Destroy();
}

void NewFirmEditor::Destroy() {
    // Cancel, Confirm, the close box and the destroy() override all reach this, so only the first
    // call tears down.
    if (isDestroyed()) return;
    lRun = false;
    // The parent is enabled and focused before the dialog itself is destroyed.
    if (Parent) {
        Parent->enable();
        Parent->setFocus();
    }
    xb::Dialog::destroy();
}

bool NewFirmEditor::MakeNewFirm(const QString& year, const QString& name) {
    if (!vars::Store::global().get(QStringLiteral("D_StandAlone")).toLogical()) return true;
    xb::Part* owner = drawingArea();
    const DataPrefix prefix = dataPrefix(installationDataFolder());
    if (!prefix.ok()) {
        appMessage(owner, QStringLiteral("Грешка!"), prefix.error);
        return false;
    }
    ExclusiveFirmList list;
    if (!list.isOpen()) {
        appMessage(owner, QStringLiteral("Грешка!"), firmListUnavailableText(list.error()));
        return false;
    }
    // The number is one above the highest in the list, so highest 12 gives 13. Numbers below the
    // highest that are free are not reused.
    const int number = list.highestNumber() + 1;
    if (number > kMaxFirmNumber) {
        appMessage(
            owner, QStringLiteral("Грешка!"),
            QStringLiteral("Всички номера на фирми от 1 до %1 са заети!#Нова фирма не може да бъде открита.")
                .arg(kMaxFirmNumber));
        return false;
    }
    // The firm's record carries the name, an empty second text, the year text and the number.
    return openFirmFolderAndTell(owner, FirmOpening::NewFirm, list, prefix.prefix,
                                 {name, QString(), year, number});
}
