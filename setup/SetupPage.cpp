/*
 * Builds the common window of every wizard page: a fixed-size dialog inside the wizard's drawing
 * area, centred on the wizard and then held at that spot. Create() sets the window's look and
 * makes the dialog hidden, lays down a raised frame and then calls the virtual InitControls().
 * InitControls() adds the product picture, a line and three buttons whose handlers hand control to
 * the wizard's NextState, PrevState and Destroy. widgetEvent() pulls the page back to the position
 * Create() computed whenever it is moved.
 */
#include "setup/SetupPage.h"

#include <QEvent>
#include <cmath>

#include "platform/gui/DrawingArea.h"
#include "platform/gui/Static.h"
#include "setup/SetupApplication.h"
#include "setup/SetupResources.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"

// Position and size are left empty here; Create() sets both.
SetupPage::SetupPage(SetupApplication* setup)
    : xb::Dialog(setup->drawingArea(), setup, QPointF(), QSizeF(), xb::PresParams(), false), Setup(setup) {}

SetupPage* SetupPage::Create() {
    const QSize wizard = Setup->currentSize();
    QPointF ignored;
    QSizeF size(kWidth, kHeight);
    // Only the size that CENTERCOORDS leaves is used; the position it gives is dropped, because
    // pinned_ centres the page on the wizard instead. For example, a wizard of 800 x 600 and a
    // page of 600 x 444 give pinned_ (100, 78).
    CENTERCOORDS(ignored, size);
    // Centred on the halves of the wizard's whole size, frame and title bar
    // included, in the coordinates of its drawing area.
    pinned_ = QPointF(std::floor(wizard.width() / 2.0 - size.width() / 2.0),
                      std::floor(wizard.height() / 2.0 - size.height() / 2.0));
    setSysMenu(false);
    setMinButton(false);
    setMaxButton(false);
    setTaskList(false);
    setBorder(xb::Dialog::DialogFrame);
    // Closing the page closes the whole wizard, so Esc through Controller ends the installation.
    onClose = [this](xb::Part*) { Setup->close(); };
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    setPosAndSize(pinned_, size);
    // The page is made hidden; showing it is left to the wizard.
    setVisibleOnCreate(false);
    xb::Dialog::create();
    // The raised edge of the page's frame, below every control.
    auto* frame = new xb::Static(drawingArea(), nullptr, QPointF(0, 0), QSizeF(drawingArea()->currentSize()));
    frame->setType(xb::Static::RaisedBox);
    frame->create();
    InitControls();
    return this;
}

void SetupPage::Destroy() {
    xb::Dialog::destroy();
}

void SetupPage::InitControls() {
    xb::DrawingArea* area = drawingArea();
    const int w = area->currentSize().width();

    auto* picture = new xb::Static(area, nullptr, QPointF(8, 64), QSizeF(128, 400));
    picture->setType(xb::Static::Bitmap);
    picture->setPicture(setupPicture(SetupPicture::Product));
    picture->create();

    auto* line = new xb::Static(area, nullptr, QPointF(2, 55), QSizeF(w - 4, 2));
    line->setType(xb::Static::RecessedLine);
    line->create();

    // The buttons are placed from the area's width w: Next at w - 96 and Back at w - 192, each 80
    // wide with a 16 gap, and Exit at the left. Pages may replace Next's handler, as TypePage
    // does.
    NextButton = new xb::PushButton(area, nullptr, QPointF(w - 96, 16), QSizeF(80, 24));
    NextButton->setCaption(QStringLiteral("Напред >>"));
    NextButton->setTabStop(true);
    NextButton->create();
    NextButton->onActivate = [this](xb::Part*) { Setup->NextState(); };

    PrevButton = new xb::PushButton(area, nullptr, QPointF(w - 192, 16), QSizeF(80, 24));
    PrevButton->setCaption(QStringLiteral("<< Назад"));
    PrevButton->setTabStop(true);
    PrevButton->create();
    PrevButton->onActivate = [this](xb::Part*) { Setup->PrevState(); };

    ExitButton = new xb::PushButton(area, nullptr, QPointF(16, 16), QSizeF(80, 24));
    ExitButton->setCaption(QStringLiteral("Изход"));
    ExitButton->create();
    // Exit destroys the wizard directly, without going through the close path that onClose uses.
    ExitButton->onActivate = [this](xb::Part*) { Setup->Destroy(); };
}

bool SetupPage::widgetEvent(QObject* watched, QEvent* event) {
    // The base handler runs first and its result is passed back unchanged. The move check only
    // acts once the page is created and away from pinned_, so the Move caused by setPos finds the
    // page in place and stops.
    const bool handled = xb::Dialog::widgetEvent(watched, event);
    // Any move puts the page straight back in its place.
    if (watched == widget() && event->type() == QEvent::Move && isCreated() &&
        currentPos() != pinned_.toPoint())
        setPos(pinned_);
    return handled;
}
