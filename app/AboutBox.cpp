/*
 * Builds the non-modal about box. The constructor prepares the window and enters it in the
 * application's window list. Create() lays out the picture, the link, the text and the OK button.
 * Run() disables the other windows, shows the box and returns at once. OK, the close box and
 * destroy() all end in Destroy(), which removes the list entry and enables the windows again.
 */
#include "app/AboutBox.h"

#include <QCursor>

#include "app/RodIvizApplication.h"
#include "platform/gfx/Color.h"
#include "templates/MakerDetails.h"
#include "ui/Bitmaps.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"
#include "ui/WindowsServices.h"

void About() {
    // The box is not deleted here: it stays after Run() returns, until its own Destroy().
    auto* box = new AboutBox();
    box->Create();
    box->Run();
}

AboutBox::AboutBox() : xb::Dialog(nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false) {
    setTaskList(true);
    setTitle(QStringLiteral("За НУВ Документи..."));
    setBorder(xb::Dialog::DialogFrame);
    setMinButton(false);
    setMaxButton(false);
    drawingArea()->setColorBG(GetColor(QStringLiteral("Dialog"), false));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    onClose = [this](xb::Part*) { Destroy(); };
    if (RodIvizApplication* app = RodIvizApplication::current()) app->AddWindow(this);
}

QString AboutBox::aboutText() {
    const MakerDetails maker = MakerDetails::load();
    const QStringList lines = {QStringLiteral("НУВ Документи, версия 1.02"),
                               QStringLiteral("Система за попълване и печат"),
                               QStringLiteral("на платежни документи"),
                               QString(),
                               maker.copyrightLine(),
                               maker.bankLine(),
                               maker.accountLine()};
    return lines.join(QStringLiteral("\r\n"));
}

AboutBox* AboutBox::Create() {
    const QSize button = ButtonSize();
    const double bw = button.width();
    const double bh = button.height();
    QPointF pos;
    QSizeF size(272, 400);
    CENTERCOORDS(pos, size);
    setPosAndSize(pos, size);
    create();
    // The frame is placed from the real drawing height, so its top edge ends at H − 238 + 224 = H
    // − 14.
    const double H = drawingArea()->currentSize().height();

    auto* frame = new xb::Static(drawingArea(), nullptr, QPointF(14, H - 238), QSizeF(244, 224),
                                 PresArray(QStringLiteral("aStaticPP")));
    frame->setType(xb::Static::RaisedBox);
    frame->create();

    auto* picture = new xb::Static(frame, nullptr, QPointF(2, 2), QSizeF(240, 220));
    picture->setType(xb::Static::Bitmap);
    const gfx::Bitmap image = ResourcePicture(QStringLiteral("ABOUTBOX"));
    if (!image.isNull()) picture->setPicture(image);
    picture->create();

    // The maker's web address over the picture; without one there is no link.
    const QString web = MakerDetails::load().Web;
    oLink =
        new xb::Static(picture, nullptr, QPointF(0, 0), QSizeF(0, 0), PresArray(QStringLiteral("aStaticPP")));
    oLink->setAutoSize(true);
    oLink->setTransparent(true);
    QFont font = SystemQFont();
    font.setUnderline(true);  // a copy: the shared system font stays plain
    oLink->setFont(font);
    oLink->setColorFG(gfx::Blue);
    oLink->setCaption(web);
    oLink->create();
    if (oLink->widget()) oLink->widget()->setCursor(Qt::PointingHandCursor);
    oLink->onLbClick = [this](QPoint, xb::Part*) {
        // oLink is a QPointer, so a click after the label is gone does nothing; a blank caption
        // opens nothing either.
        if (oLink && !oLink->caption().trimmed().isEmpty()) UseHyperLink(oLink->caption());
    };
    if (web.trimmed().isEmpty()) oLink->hide();

    // Both its y and its height depend on bh, so its far edge stays at 32 + bh + 116 − bh = 148
    // for any button height.
    oText = new xb::Static(drawingArea(), nullptr, QPointF(16, 32 + bh), QSizeF(244, 116 - bh),
                           PresArray(QStringLiteral("aStaticPP")));
    oText->setOptions(xb::Static::Centred | xb::Static::WordBreak);
    oText->setCaption(aboutText());
    oText->create();

    // 136 is half of the 272-wide window, so the button is centred whatever ButtonSize() returns.
    oOK = new xb::PushButton(drawingArea(), nullptr, QPointF(136 - bw / 2, 16), QSizeF(bw, bh));
    oOK->setCaption(QStringLiteral("ОК"));
    oOK->setTabStop(true);
    oOK->create();
    oOK->onActivate = [this](xb::Part*) { Destroy(); };
    return this;
}

void AboutBox::PreRun() {
    if (RodIvizApplication* app = RodIvizApplication::current()) {
        // Kept above the main window, the first one it disables.
        if (xb::Dialog* main = app->AppDialog()) disableWindow(main);
        app->DisableWindows(this);
    }
    // Enabled last, so the box still takes input even if the application's list disabled it too.
    enable();
}

void AboutBox::Run() {
    PreRun();
    show();
    if (oOK) oOK->setFocus();
}

void AboutBox::Destroy() {
    // Reached from OK, the close box and destroy(); the guard keeps a second call from repeating
    // the work.
    if (isDestroyed()) return;
    if (RodIvizApplication* app = RodIvizApplication::current()) {
        app->RemoveWindow(this);
        app->EnableWindows();
        // PreRun() disabled the main window through the box itself, so it is enabled here in its
        // own step as well as through EnableWindows().
        if (xb::Dialog* main = app->AppDialog()) {
            main->enable();
            main->setFocus();
        }
    }
    xb::Dialog::destroy();
}
