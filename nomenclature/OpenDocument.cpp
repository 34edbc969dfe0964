#include "nomenclature/OpenDocument.h"

#include <QPainter>

#include "editor/DocumentCommands.h"
#include "editor/DocumentStore.h"
#include "nomenclature/DateControl.h"
#include "nomenclature/JournalFilter.h"
#include "platform/expr/Registry.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineRender.h"
#include "ui/AppWindows.h"
#include "ui/ButtonsBox.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"
#include "ui/XbpModComboBox.h"

namespace {

// The drawing area: 792 wide, the button row and 348 pixels above it.
constexpr double kWidth = 792;
constexpr double kHeightOverButtons = 348;
// The preview frame.
constexpr double kFrameWidth = 360;
constexpr double kFrameHeight = 292;
// The background of the preview frame, around the form: the grey of a work
// space, so that the white page stands out.
const int kFrameColor = 16777216 + 128 + 128 * 256 + 128 * 65536;

}  // namespace

// ---- Init ------------------------------------------------------------------------------------

OpenDocument::OpenDocument()
    : xb::Dialog(nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false) {
    const QSize button = ButtonSize();
    QPointF pos;
    QSizeF size(kWidth, button.height() + kHeightOverButtons);
    CENTERCOORDS(pos, size);
    setPosAndSize(pos, size);
    setTaskList(true);
    setMinButton(false);
    setMaxButton(false);
    setBorder(xb::Dialog::DialogFrame);
    setTitle(QStringLiteral("Отваряне на документ"));
    drawingArea()->setColorBG(GetColor(QStringLiteral("Static")));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    // The close box and Esc: nothing is opened.
    onClose = [this](xb::Part*) {
        cReturnID.clear();
        Destroy();
    };
}

OpenDocument::~OpenDocument() = default;

// ---- Create ----------------------------------------------------------------------------------

OpenDocument* OpenDocument::Create() {
    xb::Dialog::create();
    makeControls();
    oType->addItem(QString());
    DocFiles_ = readDocFiles();
    for (const DocFile& f : DocFiles_) oType->addItem(f.name);
    if (AppWindows* app = TheApp()) app->AddWindow(this);
    return this;
}

void OpenDocument::makeControls() {
    xb::DrawingArea* area = drawingArea();
    const QSize button = ButtonSize();
    const double bw = button.width(), bh = button.height();
    const double W = area->currentSize().width(), H = area->currentSize().height();
    const xb::PresParams staticPP = PresArray(QStringLiteral("aStaticPP"));
    const xb::PresParams entryPP = PresArray(QStringLiteral("aSLEPP"));

    const auto label = [&](double x, const QString& caption) {
        auto* l = new xb::Static(area, nullptr, QPointF(x, H - 36), QSizeF(40, 20), staticPP);
        l->setCaption(caption);
        l->setOptions(xb::Static::Right | xb::Static::VCentred);
        l->create();
    };
    label(8, QStringLiteral("Тип:"));

    oType = new XbpModComboBox(area, nullptr, QPointF(56, H - 136), QSizeF(200, 120), entryPP);
    oType->setType(xb::ComboBox::DropDownList);
    oType->setTabStop(true);
    oType->create();
    oType->onItemSelected = [this](xb::Part*) { SetFilter(); };

    label(264, QStringLiteral("Дата:"));

    const auto dateField = [&](double x, double width, int length) {
        auto* f = new xb::EntryField(area, nullptr, QPointF(x, H - 36), QSizeF(width, 20), entryPP);
        f->setBufferLength(length);
        f->setAlign(xb::EntryField::AlignCentre);
        f->setTabStop(true);
        f->create();
        // Where the caret stood before the key, so that a refused key can be
        // taken back; a change that comes with no key (a paste with the mouse)
        // is weighed as well.
        f->onKeyboard = [this](int, xb::Part* self) {
            keying_ = true;
            markedBefore_ = static_cast<xb::EntryField*>(self)->queryMarked();
        };
        f->onKeyTaken = [this](int key, xb::Part* self) {
            keying_ = false;
            DateControl(static_cast<xb::EntryField*>(self), key);
        };
        f->onChanged = [this](xb::Part* self) {
            if (keying_) return;
            markedBefore_ = QPoint(1, 1);
            DateControl(static_cast<xb::EntryField*>(self), 0);
        };
        return f;
    };
    oDay = dateField(312, 24, 2);
    oMonth = dateField(336, 24, 2);
    oYear = dateField(360, 48, 4);

    auto* group = new xb::Static(area, nullptr, QPointF(8, 40 + bh), QSizeF(400, 256), staticPP);
    group->setType(xb::Static::GroupBox);
    group->setCaption(QStringLiteral("Открити документи:"));
    group->create();
    oList = new xb::ListBox(group, nullptr, QPointF(0, 0), QSizeF(400, 240), entryPP);
    oList->setTabStop(true);
    oList->create();
    oList->onItemMarked = [this](xb::Part*) { SetPreview(); };
    oList->onItemSelected = [this](xb::Part*) { OpenChosen(); };

    frame_ =
        new xb::Static(area, nullptr, QPointF(424, 40 + bh), QSizeF(kFrameWidth, kFrameHeight), staticPP);
    frame_->setColorBG(kFrameColor);
    frame_->create();
    oPreview = new xb::Static(frame_, nullptr, QPointF(0, 0), QSizeF(0, 0));
    oPreview->setTransparent(true);
    oPreview->create();
    oPreview->onPaint = [this](QPainter& painter, xb::Part*) {
        // The renderer paints the area itself.
        painter.end();
        paintPreview();
    };
    // Every click counts, also the second of a quick pair.
    oPreview->onLbClick = [this](QPoint, xb::Part*) { ZoomIn(); };
    oPreview->onLbDblClick = [this](QPoint, xb::Part*) { ZoomIn(); };
    oPreview->onRbUp = [this](QPoint, xb::Part*) { ZoomOut(); };

    auto* separator = new xb::Static(area, nullptr, QPointF(8, 32 + bh), QSizeF(W - 16, 2), staticPP);
    separator->setType(xb::Static::RecessedLine);
    separator->create();

    const auto pushButton = [&](double x, const QString& caption) {
        auto* b = new xb::PushButton(area, nullptr, QPointF(x, 16), QSizeF(bw, bh));
        b->setCaption(caption);
        b->setTabStop(true);
        b->create();
        return b;
    };
    oOK = pushButton(W / 2 - 1.5 * bw - 8, QStringLiteral("Отваряне"));
    oOK->onActivate = [this](xb::Part*) { OpenChosen(); };
    oDelete = pushButton(W / 2 - 0.5 * bw, QStringLiteral("Изтриване"));
    oDelete->onActivate = [this](xb::Part*) {
        if (oList && !oList->getData().isEmpty()) DeleteDoc();
    };
    oCancel = pushButton(W / 2 + 0.5 * bw + 8, QStringLiteral("Изход"));
    oCancel->onActivate = [this](xb::Part*) {
        cReturnID.clear();
        close();
    };
}

// ---- Run, Destroy ----------------------------------------------------------------------------

void OpenDocument::PreRun() {
    // A placeholder of no size until a document is marked.
    oDocument = std::make_unique<ReportEngineDocument>();
    for (const char* name : {"Width", "Height", "OffsetX", "OffsetY"})
        oDocument->SetProperty(QString::fromLatin1(name), QStringLiteral("0"));
    oRender = std::make_unique<ReportEngineRender>(oDocument.get(), 21, 29.7, 10, -6);
    oRender->MarginTop = oRender->MarginLeft = oRender->MarginBottom = oRender->MarginRight = 0;
    oRender->SetDevice(oPreview->widget());
    SetFilter();
    Preview();
    lRun = true;
}

void OpenDocument::Run() {
    PreRun();
    // A box of the rebuild runs events: the application may have ended meanwhile.
    if (destroying_ || isDestroyed()) return;
    // No document could be read (the user has been told which table and
    // why): an empty list would say that there are none.
    if (!listRead_ && listed_.size() == 0) {
        Destroy();
        return;
    }
    show();
    oDay->setFocus();
}

void OpenDocument::Destroy() {
    if (destroying_ || isDestroyed()) return;
    destroying_ = true;
    if (AppWindows* app = TheApp()) app->RemoveWindow(this);
    // The renderer no longer draws into the area that goes with the window.
    if (oRender) oRender->SetDevice(nullptr);
    xb::Dialog::destroy();
    lRun = false;
}

void OpenDocument::OpenChosen() {
    if (destroying_ || !oList) return;
    const QList<int> marked = oList->getData();
    if (marked.isEmpty() || marked.first() > listed_.size()) return;
    // The document of the item the user sees selected.
    cReturnID = listed_.at(marked.first() - 1).id;
    const QString id = cReturnID;
    Destroy();
    OpenStoredDocument(id);
}

// ---- the list --------------------------------------------------------------------------------

int OpenDocument::chosenType() const {
    const QList<int> chosen = oType ? oType->getData() : QList<int>();
    const int entry = chosen.isEmpty() ? 1 : chosen.first();
    return entry >= 2 && entry - 2 < DocFiles_.size() ? entry - 2 : -1;
}

void OpenDocument::SetFilter() {
    const JournalFilter filter = JournalFilter::fromFields(oDay->editBuffer(), oMonth->editBuffer(),
                                                           oYear->editBuffer(), chosenType());
    // The list shows nothing while the table is read: a walk that cannot read
    // it tells the user through a box, whose event loop paints the journal
    // (and lets the user choose again, or close it). The documents read go
    // into a list of their own, which takes the place of the shown one only
    // when it is whole and the newest rebuild.
    oList->clear();
    const int rebuild = ++rebuilds_;
    JournalList fresh;
    DocumentStore store;
    const bool read = fresh.rebuild(store, filter, DocFiles_);
    if (destroying_ || isDestroyed() || !oList || rebuild != rebuilds_) return;
    listed_ = std::move(fresh);
    listRead_ = read;
    oList->setRepainting(false);
    oList->setItems(listed_.size(), [this](int p) {
        if (p < 1 || p > listed_.size()) return QString();
        const JournalEntry e = listed_.at(p - 1);
        return e.type >= 0 && e.type < DocFiles_.size() ? journalItemText(e, DocFiles_.at(e.type).name)
                                                        : QString();
    });
    oList->setRepainting(true);
}

void OpenDocument::DeleteDoc() {
    const QList<int> marked = oList->getData();
    if (marked.isEmpty() || marked.first() > listed_.size()) return;
    const int p = marked.first();
    const JournalEntry entry = listed_.at(p - 1);
    DocumentStore store;
    switch (store.toggleDeleteMark(entry.id, entry.recNo)) {
        case StoreOutcome::Busy:
            // The data store has said that the record is held elsewhere.
            return;
        case StoreOutcome::NoTable:
            (new ButtonsBox(drawingArea(), QStringLiteral("Внимание!"),
                            QStringLiteral("Таблицата с документи не може да бъде отворена.#"
                                           "Маркировката за изтриване не е променена.") +
                                (store.problem().isEmpty() ? QString() : u'#' + store.problem())))
                ->Create()
                ->Run();
            return;
        default:
            break;
    }
    const int top = oList->topItem();
    SetFilter();
    if (destroying_ || isDestroyed() || !oList) return;
    oList->setData({p});
    oList->setTopItem(top);
    oList->setFocus();
}

// ---- the date fields -------------------------------------------------------------------------

void OpenDocument::DateControl(xb::EntryField* field, int key) {
    const DatePart part = field == oDay ? DatePart::Day : field == oMonth ? DatePart::Month : DatePart::Year;
    QString& accepted = acceptedDate_[int(part)];
    const DateKeyOutcome outcome =
        dateKeyOutcome(part, key, accepted, {oDay->editBuffer(), oMonth->editBuffer(), oYear->editBuffer()});
    switch (outcome.kind) {
        case DateKeyOutcome::Ignored:
            return;
        case DateKeyOutcome::Rejected:
            // The field holds again what it held before the key.
            field->setEditBuffer(accepted);
            field->setMarked(markedBefore_.x(), markedBefore_.y());
            return;
        case DateKeyOutcome::Accepted:
            accepted = field->editBuffer();
            break;
    }
    xb::EntryField* const order[] = {oDay, oMonth, oYear};
    const int at = int(part) + outcome.focusMove;
    if (outcome.focusMove != 0 && at >= 0 && at < 3) order[at]->setFocus();
    SetFilter();
}

// ---- the command -----------------------------------------------------------------------------

void OpenDoc() {
    auto* journal = new OpenDocument();
    journal->Create()->Run();
}

void registerJournalCommands(expr::Registry& registry) {
    registry.add(
        QStringLiteral("OpenDoc"),
        [](QList<vars::Value>&) {
            OpenDoc();
            return expr::Result::success();
        },
        0, 0);
}
