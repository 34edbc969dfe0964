#include "app/WindowedDataStoreUi.h"

#include <QPointer>

#include "app/AppMessage.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Events.h"
#include "platform/gui/Static.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"
#include "ui/controls/ProgressBar.h"

namespace {

// The reindex / pack window: a dialog on the desktop (no owner, in the task
// list, no system menu, fixed frame), drawing area 416 × 80 centred in the
// work area, the bar at (8, 48) and the caption under it. It runs no loop of
// its own: the work goes on in the caller while it is shown.
class ProgressWindow : public DataStoreProgress {
  public:
    ProgressWindow(const QString& title, int maximum) {
        previousFocus_ = xb::focusPart();
        QPointF pos;
        QSizeF size(416, 80);
        CENTERCOORDS(pos, size);
        dialog_ = new xb::Dialog(nullptr, nullptr, pos, size, xb::PresParams(), false);
        dialog_->setTitle(title);
        dialog_->setTaskList(true);
        dialog_->setSysMenu(false);
        dialog_->setMinButton(false);
        dialog_->setMaxButton(false);
        dialog_->setBorder(xb::Dialog::DialogFrame);
        dialog_->create();
        dialog_->drawingArea()->setColorBG(GetColor(QStringLiteral("Dialog"), false));

        bar_ = new ProgressBar(dialog_->drawingArea(), nullptr, QPointF(8, 48), QSizeF(400, 24));
        bar_->setMinimum(0);
        bar_->setMaximum(maximum);
        bar_->create();

        caption_ = new xb::Static(dialog_->drawingArea(), nullptr, QPointF(8, 0), QSizeF(400, 40),
                                  PresArray(QStringLiteral("aStaticPP")));
        caption_->setOptions(xb::Static::Centred | xb::Static::WordBreak);
        caption_->create();

        dialog_->show();
        dialog_->setFocus();
    }
    ~ProgressWindow() override {
        if (previousFocus_) previousFocus_->setFocus();
        if (bar_) bar_->destroy();  // ends its paint thread
        if (dialog_) dialog_->destroy();
    }
    // The work runs on this thread without serving events, so the caption is
    // painted at once.
    void setCaption(const QString& caption) override {
        if (!caption_) return;
        caption_->setCaption(caption);
        if (QWidget* w = caption_->widget()) w->repaint();
    }
    void increment() override {
        if (bar_) bar_->increment();
    }

  private:
    QPointer<xb::Dialog> dialog_;
    QPointer<ProgressBar> bar_;
    QPointer<xb::Static> caption_;
    QPointer<xb::Part> previousFocus_;
};

}  // namespace

int WindowedDataStoreUi::message(xb::Part* owner, const QString& title, const QString& text,
                                 const QStringList& buttons) {
    return appMessage(owner, title, text, buttons);
}

std::unique_ptr<DataStoreProgress> WindowedDataStoreUi::progress(const QString& title, int maximum) {
    return std::make_unique<ProgressWindow>(title, maximum);
}

void WindowedDataStoreUi::dropTypeAhead() {
    xb::dropPendingInput();
}

WindowedDataStoreUi& windowedDataStoreUi() {
    static WindowedDataStoreUi ui;
    return ui;
}
