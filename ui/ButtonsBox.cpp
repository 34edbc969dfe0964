#include "ui/ButtonsBox.h"

#include <QPointer>

#include "platform/gui/PushButton.h"
#include "platform/gui/Static.h"
#include "ui/AppWindows.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

ButtonsBox::ButtonsBox(xb::Part* owner, const QString& title, const QString& text,
                       const QStringList& captions, int modalMode)
    : xb::Dialog(nullptr, owner, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false),
      Choices(captions),
      ModalMode(modalMode),
      Text(text) {
    setTaskList(true);
    setMinButton(false);
    setMaxButton(false);
    setBorder(xb::Dialog::DialogFrame);
    setTitle(title);
    drawingArea()->setColorBG(GetColor(QStringLiteral("Static"), true));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    // A button, Esc and the close box end the box's loop; Run takes the answer
    // and then destroys the box, so that events processed before the loop
    // returns cannot take the answer away with the box.
    onClose = [this](xb::Part*) {
        lRun = false;
        endModal();
    };
    Result = 0;
}

ButtonsBox* ButtonsBox::Create() {
    const QSize button = ButtonSize();
    const double bw = button.width();
    const double bh = button.height();
    const int n = int(Choices.size());
    const int lines = int(Text.count(QLatin1Char('#'))) + 1;
    const double rowWidth = n * (bw + 16) + 16;

    QPointF pos;
    QSizeF size(rowWidth, 48 + bh + 20 * lines);
    CENTERCOORDS(pos, size);
    setPosAndSize(pos, size);
    xb::Dialog::create();

    const QSize area = drawingArea()->currentSize();
    auto* label =
        new xb::Static(drawingArea(), nullptr, QPointF(16, 32 + bh), QSizeF(area.width() - 32, 20 * lines),
                       PresArray(QStringLiteral("aStaticPP")));
    label->setOptions(Text.contains(QLatin1Char('#')) ? xb::Static::WordBreak : xb::Static::VCentred);
    label->setAutoSize(true);
    QString caption = Text;
    caption.replace(QLatin1Char('#'), QLatin1String("\r\n"));
    label->setCaption(caption);
    label->create();

    const QSize text = label->currentSize();
    QSizeF inner(qMax(text.width() + 32.0, rowWidth), 48 + bh + text.height());
    CENTERCOORDS(pos, inner);
    setPosAndSize(pos, inner);

    double x = (drawingArea()->currentSize().width() - rowWidth) / 2.0;
    for (int i = 1; i <= n; ++i) {
        auto* b = new xb::PushButton(drawingArea(), nullptr, QPointF(x + 16, 16), QSizeF(bw, bh));
        b->setCaption(Choices.at(i - 1));
        b->setTabStop(true);
        b->cargo = i;
        b->create();
        b->onActivate = [this](xb::Part* pressed) {
            Result = static_cast<int>(pressed->cargo.toNumber());
            handleEvent(xb::event::Close);
        };
        x += bw + 16;
    }
    return this;
}

int ButtonsBox::Run() {
    // The window the box serves: once it has gone (the program ending while
    // the box runs), its caller has nothing left to act on, and an answer
    // given in the same moment is not handed to it.
    const QPointer<xb::Part> served(ownerWindow());
    const bool serves = served;
    PreRun();
    show();
    const QList<xb::Part*> children = drawingArea()->childList();
    if (children.size() > 1) children.at(1)->setFocus();
    const QPointer<ButtonsBox> self(this);
    runModal();
    if (!self) return 0;  // taken away from outside while it ran
    const int answer = Result;
    Destroy();
    if (serves && (!served || served->isGone())) return 0;
    return answer;
}

void ButtonsBox::PreRun() {
    lRun = true;
    SetModalMode();
}

void ButtonsBox::SetModalMode() {
    if (ModalMode == 1) {
        disableWindow(ownerWindow());
    } else if (AppWindows* app = TheApp()) {
        app->DisableWindows(this);
    }
}

void ButtonsBox::ResetModalMode() {
    if (ModalMode == 1) {
        if (xb::Part* w = ownerWindow()) w->enable();
    } else if (AppWindows* app = TheApp()) {
        app->EnableWindows();
    }
}

void ButtonsBox::Destroy() {
    if (isDestroyed()) return;
    ResetModalMode();
    xb::Dialog::destroy();
    Choices.clear();
    lRun = false;
}

xb::Part* ButtonsBox::ownerWindow() const {
    xb::Part* p = owner();
    while (p && p->parentPart()) p = p->parentPart();
    return p;
}
