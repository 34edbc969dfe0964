// Zoom, pan and keys of the print preview.

#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "platform/gui/KeyCodes.h"
#include "preview/PrintPreview.h"
#include "ui/Controller.h"
#include "ui/XMenuBar.h"

// While the page is dragged, keyboard and mouse input meant for anything but
// the page is dropped; everything else (painting, closing, timers) goes on.
//
// A window system hands each mouse event first to a top-level window, which
// passes it on to the widget that has the mouse grabbed: the page. Moves and
// releases on their way through a window therefore pass, and are weighed when
// they reach the page; dropped there, the release would never end the drag.
class PreviewInputBlock : public QObject {
  public:
    explicit PreviewInputBlock(PrintPreview* preview) : preview_(preview) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::ContextMenu:
                return true;
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease: {
                if (watched->isWindowType()) return false;
                xb::Static* surface = preview_ ? preview_->Surface() : nullptr;
                if (!surface || watched != surface->widget()) return true;
                auto* me = static_cast<QMouseEvent*>(event);
                if (event->type() == QEvent::MouseButtonRelease) return me->button() != Qt::LeftButton;
                // A move without the button held: its release went elsewhere.
                // (Ending the drag removes this filter, so not from inside it.)
                if (!(me->buttons() & Qt::LeftButton)) {
                    QMetaObject::invokeMethod(
                        preview_,
                        [p = preview_] {
                            if (p) p->endDrag();
                        },
                        Qt::QueuedConnection);
                    return true;
                }
                return false;
            }
            default:
                return false;
        }
    }

  private:
    QPointer<PrintPreview> preview_;
};

namespace {

// Keys of the preview (key codes of the toolkit).
constexpr int kPlus = 43;
constexpr int kMinus = 45;
constexpr int kStar = 42;
constexpr int kCtrlP = 16;
constexpr int kCtrlE = 5;

// Travel of the pointer, in pixels, after which a press and release on the
// page is a drag and no longer a click.
constexpr int kClickTravel = 2;

}  // namespace

void PrintPreview::placeSurface() {
    if (!Surface_) return;
    const QSize A = drawingArea()->currentSize();
    const double M = MenuBar_ ? MenuBar_->currentSize().height() : 0;
    const double Z = Zoom_;
    Surface_->setPosAndSize(
        QPointF((A.width() - SurfaceWidth_ * Z) / 2, A.height() - SurfaceHeight_ * Z - M - 16 * Z),
        QSizeF(SurfaceWidth_ * Z, SurfaceHeight_ * Z));
}

void PrintPreview::showZoomInTitle() {
    setTitle(editorTitle() + QStringLiteral(" - ") + QString::number(std::lround(100 * Zoom_)) + u'%');
}

void PrintPreview::ZoomIn() {
    Zoom_ = std::min(10.0, Zoom_ + 0.1);
    showZoomInTitle();
    placeSurface();
}

void PrintPreview::ZoomOut() {
    Zoom_ = std::max(0.1, Zoom_ - 0.1);
    showZoomInTitle();
    placeSurface();
}

void PrintPreview::ZoomFree(int nMode) {
    const QSize A = drawingArea()->currentSize();
    const double M = MenuBar_ ? MenuBar_->currentSize().height() : 0;
    switch (nMode) {
        case 1:
            Zoom_ = 1;
            break;
        case -1:
            MeasureProperties();
            if (SurfaceWidth_ > 0) Zoom_ = (A.width() - 16) / SurfaceWidth_;
            break;
        case -2:
            MeasureProperties();
            if (SurfaceWidth_ > 0 && SurfaceHeight_ > 0)
                Zoom_ = std::min(A.width() / SurfaceWidth_, (A.height() - M - 16) / SurfaceHeight_);
            break;
        default:
            break;
    }
    showZoomInTitle();
    placeSurface();
}

void PrintPreview::KeyHandler(int nKey, xb::Part* oXbp) {
    switch (nKey) {
        case kPlus:
            ZoomIn();
            break;
        case kMinus:
            ZoomOut();
            break;
        case kStar:
            ZoomFree(0);
            break;
        case xb::key::F2:
            ZoomFree(1);
            break;
        case xb::key::F3:
            ZoomFree(-1);
            break;
        case xb::key::F4:
            ZoomFree(-2);
            break;
        case kCtrlP:
            Print();
            break;
        case kCtrlE:
            ImageExport();
            break;
        default:
            Controller(nKey, oXbp);
            break;
    }
}

// ---- dragging ----------------------------------------------------------------------------------
// A press on the page starts a drag, every move of the pointer moves the page
// by the pointer's travel, and the release ends it. The page goes wherever the
// pointer takes it; the next zoom command puts it back in its place.

void PrintPreview::Drag(QPoint aPos) {
    if (!Surface_ || dragging_) return;
    dragging_ = true;
    dragAnchor_ = aPos;
    dragTravel_ = 0;
    clickAfterDrag_ = false;
    Surface_->captureMouse(true);
    inputBlock_ = std::make_unique<PreviewInputBlock>(this);
    QCoreApplication::instance()->installEventFilter(inputBlock_.get());
}

void PrintPreview::dragTo(QPoint pointer) {
    if (!dragging_ || !Surface_) return;
    const QPoint step = pointer - dragAnchor_;
    if (step.isNull()) return;
    dragTravel_ += step.manhattanLength();
    Surface_->setPos(Surface_->currentPos() + step);
}

void PrintPreview::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (inputBlock_) QCoreApplication::instance()->removeEventFilter(inputBlock_.get());
    inputBlock_.reset();
    clickAfterDrag_ = dragTravel_ > kClickTravel;
    if (Surface_) {
        Surface_->captureMouse(false);
        Surface_->invalidate();
    }
}

void PrintPreview::clicked() {
    // The release that ends a drag is no click.
    if (clickAfterDrag_) {
        clickAfterDrag_ = false;
        return;
    }
    ZoomIn();
}
