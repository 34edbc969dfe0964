#include "uninstall/QuestionBox.h"

#include <QIcon>
#include <QPixmap>
#include <QPointer>

#include "platform/gui/PushButton.h"
#include "platform/gui/Static.h"
#include "setup/SetupResources.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

QuestionBox::QuestionBox(const QString& title, const QString& text, const QStringList& captions, int focused)
    : xb::Dialog(nullptr, nullptr, QPointF(), QSizeF(), xb::PresParams(), false),
      Text(text),
      Captions(captions),
      Focused(focused) {
    setTitle(title);
    setMinButton(false);
    setMaxButton(false);
    setBorder(xb::Dialog::DialogFrame);
    const gfx::Bitmap icon = setupPicture(SetupPicture::Icon);
    if (!icon.isNull()) setIcon(QIcon(QPixmap::fromImage(icon.drawableImage())));
    drawingArea()->setColorBG(GetColor(QStringLiteral("Static"), true));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    // Esc and the close box end the box's loop with no answer; Run takes the
    // answer and then destroys the box.
    onClose = [this](xb::Part*) { endModal(); };
}

int QuestionBox::ask(const QString& title, const QString& text, const QStringList& captions, int focused,
                     SetupPicture picture) {
    auto* box = new QuestionBox(title, text, captions, focused);
    box->Picture = picture;
    return box->Create()->Run();
}

QuestionBox* QuestionBox::Create() {
    const QSize button = ButtonSize();
    const int n = int(Captions.size());
    const double rowWidth = n * (button.width() + 16) + 16;
    const double textLeft = 16 + 32 + 16;

    // The text first, to learn its size; then the box is made around it.
    QPointF pos;
    QSizeF size(qMax(rowWidth, 400.0), 120);
    CENTERCOORDS(pos, size);
    setPosAndSize(pos, size);
    xb::Dialog::create();
    auto* label =
        new xb::Static(drawingArea(), nullptr, QPointF(textLeft, 32 + button.height()),
                       QSizeF(size.width() - textLeft - 16, 20), PresArray(QStringLiteral("aStaticPP")));
    QString caption = Text;
    caption.replace(u'#', QStringLiteral("\r\n"));
    label->setCaption(caption);
    label->setAutoSize(true);
    label->create();
    const QSize text = label->currentSize();
    QSizeF inner(qMax(textLeft + text.width() + 16, rowWidth),
                 48 + button.height() + qMax(text.height(), 32));
    CENTERCOORDS(pos, inner);
    setPosAndSize(pos, inner);

    auto* icon =
        new xb::Static(drawingArea(), nullptr,
                       QPointF(16, 32 + button.height() + qMax(text.height(), 32) - 32), QSizeF(32, 32));
    icon->setType(xb::Static::Bitmap);
    icon->setPicture(setupPicture(Picture));
    icon->create();

    double x = (drawingArea()->currentSize().width() - rowWidth) / 2.0 + 16;
    for (int i = 1; i <= n; ++i) {
        auto* b = new xb::PushButton(drawingArea(), nullptr, QPointF(x, 16), QSizeF(button));
        b->setCaption(Captions.at(i - 1));
        b->setTabStop(true);
        b->cargo = i;
        b->create();
        b->onActivate = [this](xb::Part* pressed) {
            Result = static_cast<int>(pressed->cargo.toNumber());
            endModal();
        };
        x += button.width() + 16;
    }
    return this;
}

int QuestionBox::Run() {
    show();
    int i = 0;
    for (xb::Part* p : drawingArea()->childList()) {
        if (qobject_cast<xb::PushButton*>(p) && ++i == Focused) p->setFocus();
    }
    // Events processed before the loop returns (a busy desktop) must not take
    // the box and its answer with them: the box goes only after the answer is
    // taken. A box destroyed from outside while it ran gives no answer.
    const QPointer<QuestionBox> self(this);
    runModal();
    if (!self) return 0;
    const int answer = Result;
    destroy();
    return answer;
}
