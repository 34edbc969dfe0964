/*
 * Runs the installer's wizard window. Create builds the window and its background, pages are
 * registered with AddState and joined with AddLink, and Run makes the start page current and
 * serves events until Destroy. NextState and PrevState search the link list in its order, forward
 * by a link's first page and backward by its second. Wizard values are kept in a list of name and
 * value pairs, searched from the front.
 */
#include "setup/SetupApplication.h"

#include <QIcon>
#include <QPixmap>

#include "platform/gui/DrawingArea.h"
#include "platform/gui/PushButton.h"
#include "setup/MainBitmap.h"
#include "setup/SetupPage.h"
#include "setup/SetupResources.h"
#include "ui/DesktopGeometry.h"

SetupApplication::SetupApplication()
    : xb::Dialog(nullptr, nullptr, QPointF(), QSizeF(), xb::PresParams(), false) {
    // Closing the window runs Destroy, so it ends the wizard the same way as Next on the final
    // page.
    onClose = [this](xb::Part*) { Destroy(); };
    const gfx::Bitmap icon = setupPicture(SetupPicture::Icon);
    if (!icon.isNull()) setIcon(QIcon(QPixmap::fromImage(icon.drawableImage())));
}

SetupApplication* SetupApplication::Create(const QString& title, const QString& maker) {
    setMinButton(false);
    setMaxButton(false);
    setBorder(xb::Dialog::DialogFrame);
    setTaskList(true);
    setPosAndSize(DESKTOPPOS(), DESKTOPSIZE());
    setVisibleOnCreate(false);
    // The background is made after create because MAINBITMAP measures the drawing area of the
    // window that now exists.
    xb::Dialog::create();
    // The picture is made for the drawing area of the window that now exists.
    const gfx::Bitmap background = MAINBITMAP(this, title, maker);
    drawingArea()->setBackgroundPicture(background.image(), xb::DrawingArea::PictureMode::LowerLeft);
    return this;
}

void SetupApplication::Destroy() {
    // Empty entries in the page list are skipped.
    for (SetupPage* page : States)
        if (page) page->Destroy();
    Running = false;
    xb::Dialog::destroy();
}

void SetupApplication::PreRun() {
    for (SetupPage* page : States) page->Prepare();
    Running = true;
    show();
    // The focus is set only when a page is current.
    if (CurrentState) CurrentState->NextButton->setFocus();
}

void SetupApplication::Run() {
    SetState(Start);
    PreRun();
    // runModal starts only while Running is still true, so a wizard destroyed before this point
    // never enters the event loop.
    if (Running) runModal();
}

void SetupApplication::AddState(SetupPage* page) {
    States.append(page);
}

void SetupApplication::AddLink(SetupPage* from, SetupPage* to) {
    Links.append(qMakePair(from, to));
}

void SetupApplication::SetStart(SetupPage* page) {
    Start = page;
}

void SetupApplication::SetFinal(SetupPage* page) {
    Final = page;
}

void SetupApplication::SetState(SetupPage* page) {
    SetupPage* old = CurrentState;
    CurrentState = page;
    // The old page's PrepareToHide runs before the new page's PrepareToShow.
    if (old) old->PrepareToHide();
    if (CurrentState) {
        CurrentState->PrepareToShow();
        CurrentState->show();
        CurrentState->setFocus();
    }
    // The old page is hidden only after the new one shows, and not at all when the same page is
    // set again.
    if (old && old != CurrentState) old->hide();
}

void SetupApplication::NextState() {
    if (CurrentState == Final) {
        Destroy();
        return;
    }
    for (const auto& link : Links) {
        // The first link from the current page wins; with no such link the page stays as it is.
        if (link.first == CurrentState) {
            SetState(link.second);
            CurrentState->NextButton->setFocus();
            return;
        }
    }
}

void SetupApplication::PrevState() {
    if (CurrentState == Start) {
        Destroy();
        return;
    }
    for (const auto& link : Links) {
        // Back follows the first link that leads to the current page, whichever page it comes
        // from.
        if (link.second == CurrentState) {
            SetState(link.first);
            CurrentState->PrevButton->setFocus();
            return;
        }
    }
}

void SetupApplication::SetGlobalVar(const QString& name, const vars::Value& value) {
    for (auto& pair : Values) {
        // An existing name is overwritten in place, so each name is held once and keeps its first
        // position.
        if (pair.first == name) {
            pair.second = value;
            return;
        }
    }
    Values.append(qMakePair(name, value));
}

vars::Value SetupApplication::GetGlobalVar(const QString& name) const {
    for (const auto& pair : Values)
        if (pair.first == name) return pair.second;
    return vars::Value();
}
