/*
 * Runs a data grid over whichever table work area is current, reselecting its own area by alias
 * when it takes focus or resizes. The constructor stores the columns and options; Create builds
 * the columns and installs navigation blocks that move the current area's record pointer, together
 * with focus, mark, keyboard and navigate handlers. All keys pass through SuperBrowserKey: a
 * matching key binding consumes the key first, and otherwise built-in actions run for cell
 * editing, appending, deletion marks, order cycling and row validation (key 0). SuperBrowser
 * builds and shows a grid with highlight colours, and ColAutoSize sizes one column from its field,
 * heading and list entries.
 */
#include "ui/controls/SuperBrowse.h"

#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "data/TableFailure.h"
#include "platform/expr/Expression.h"
#include "platform/table/Engine.h"
#include "ui/ButtonsBox.h"
#include "ui/ColorArithmetic.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

namespace {

using vars::Value;

// Yields null unless there is a current area and it is open. Every block asks again at call time,
// so they act on whatever area is current then.
dbf::WorkArea* currentArea() {
    dbf::WorkArea* a = gridTables().current();
    return a && a->isOpen() ? a : nullptr;
}

// Skips n records in the current order and returns how many were skipped. A
// skip forward past the last record comes back to it, so the pointer rests on
// a record whenever the table shows one.
qint64 skipRecords(qint64 n) {
    dbf::WorkArea* a = currentArea();
    if (!a) return 0;
    if (n == 0) {
        a->skip(0);
        return 0;
    }
    const bool wasEof = a->eof();
    // On the last record, skip(1) hits end of file and the skip(-1) returns to that record, while
    // the count still comes from the first skip.
    const qint64 moved = a->skip(n);
    if (n > 0 && !wasEof && a->eof()) a->skip(-1);
    return moved;
}

// The edit window: a frameless child of the grid; the keys its editor does not
// use end here instead of reaching the grid.
class EditWindow : public xb::Dialog {
  public:
    using xb::Dialog::Dialog;
    void keyboard(int key) override {
        // Does nothing while no handler is set.
        if (onKeyboard) onKeyboard(key, this);
    }
};

QSizeF parentSize(xb::Part* parent) {
    // With no parent, the size is empty; it serves as the default grid size.
    return parent ? QSizeF(parent->currentSize()) : QSizeF();
}

}  // namespace

SuperBrowse::SuperBrowse(xb::Part* oParent, xb::Part* oOwner, std::optional<QPointF> aPos,
                         std::optional<QSizeF> aSize, const xb::PresParams& aPP, bool lVisible,
                         const QList<ColumnDescriptor>& aColumns, const QList<int>& aLeftFreeze_,
                         const Options& options)
    : xb::GridBrowse(oParent, oOwner, aPos.value_or(QPointF(0, 0)), aSize.value_or(parentSize(oParent)), aPP,
                     lVisible) {
    makeEditDialog();
    if (dbf::WorkArea* a = currentArea()) Area = a->alias();
    // -1 differs from any value onItemMarked reads, so the first mark always runs PreValidRow.
    LastRec = -1;
    sbType = options.type;
    setCursorMode(sbType == CellGrid ? CellCursor : RowCursor);
    lAppendable = options.appendable;
    // Appending by the Down key is only possible on an appendable grid.
    lAppendDown = lAppendable ? options.appendDown : false;
    lMarkable = options.markable;
    lTextRAlign = options.textRAlign;
    aLeftFreeze = aLeftFreeze_;
    Columns = aColumns;
    setSizeCols(true);
    // A single column turns off both horizontal scrolling and column sizing.
    if (Columns.size() == 1) {
        setHScroll(false);
        setSizeCols(false);
    }
    KeyBindings.clear();
}

SuperBrowse::~SuperBrowse() = default;

void SuperBrowse::makeEditDialog() {
    // The dialog is built hidden here; Create later creates it after the grid itself.
    auto* dialog = new EditWindow(this, nullptr, QPointF(), QSizeF(), xb::PresParams(), false);
    dialog->setTaskList(false);
    dialog->setTitle(QString());
    dialog->setAlwaysOnTop(true);
    dialog->setBorder(xb::Dialog::None);
    dialog->drawingArea()->setColorBG(DISABLEDCOLOR(GetColor(QStringLiteral("Static"))));
    EditDialog = dialog;
}

void SuperBrowse::selectArea() {
    // An empty alias leaves the selection untouched.
    if (!Area.isEmpty()) gridTables().select(Area);
}

void SuperBrowse::takeArguments(xb::Part* oParent, xb::Part* oOwner, const QPointF& aPos, const QSizeF& aSize,
                                const xb::PresParams& aPP, bool lVisible) {
    setParentPart(oParent);
    setOwner(oOwner);
    storeGeometry(aPos, aSize);
    setPresParams(aPP);
    setVisibleOnCreate(lVisible);
}

SuperBrowse* SuperBrowse::Create(xb::Part* oParent, xb::Part* oOwner, const QPointF& aPos,
                                 const QSizeF& aSize, const xb::PresParams& aPP, bool lVisible) {
    takeArguments(oParent, oOwner, aPos, aSize, aPP, lVisible);
    return Create();
}

SuperBrowse* SuperBrowse::Create() {
    // Create can be called repeatedly; it only works once, and it stops when the base create
    // fails.
    if (isCreated() || isDestroyed()) return this;
    xb::GridBrowse::create();
    if (!isCreated()) return this;
    if (EditDialog) EditDialog->create();

    onSetInputFocus = [this](xb::Part*) {
        selectArea();
        RefreshAll();
        HiliteRow();
    };
    onResize = [this](QSize, QSize, xb::Part*) {
        dbf::Engine& tables = gridTables();
        const int before = tables.selected();
        selectArea();
        resizeView();
        // Puts back the area that was selected before, so a resize does not leave the grid's area
        // selected.
        tables.select(before);
    };
    for (const auto& [key, value] : PresParam.items()) setPresParam(key, value);
    setTabStop(true);

    for (int i = 0; i < Columns.size(); ++i) {
        auto* col = new XbpCol(this, Columns[i]);
        col->create();
        // Clicking a heading re-sizes that column.
        col->onHeadingSelected = [](xb::GridColumn* c) { ColAutoSize(static_cast<XbpCol*>(c)); };
        addColumn(col);
        col->browser = this;
        // ColAutoSize reads the kind from item 0 and the field from item 2.
        col->cargo = Value(QList<Value>{Value(Columns[i].kindOf()), Value(true), Value(Columns[i].field)});
        ColAutoSize(col);
    }
    if (!aLeftFreeze.isEmpty()) setLeftFrozen(aLeftFreeze);
    if (sbType == CellGrid) {
        for (int i = 1; i <= colCount(); ++i)
            getColumn(i)->onDataDblClick = [this](xb::GridColumn*, QPoint) {
                // A double click in a cell grid posts Enter to the grid, so it takes the same path
                // as pressing Enter.
                xb::postAppEvent(xb::event::Keyboard, Value(xb::key::Enter), Value(), this);
            };
    }

    skipBlock = [](qint64 n) { return skipRecords(n); };
    goTopBlock = [] {
        if (dbf::WorkArea* a = currentArea()) a->goTop();
    };
    goBottomBlock = [] {
        if (dbf::WorkArea* a = currentArea()) a->goBottom();
    };
    phyPosBlock = []() -> qint64 {
        dbf::WorkArea* a = currentArea();
        return a ? a->recNo() : 0;
    };
    // Positions run on a scale from 1 to 100, which is the scale relativePosition and goToRelative
    // use.
    firstPosBlock = [] { return 1.0; };
    lastPosBlock = [] { return 100.0; };
    posBlock = [] {
        dbf::WorkArea* a = currentArea();
        return a ? a->relativePosition() : 0.0;
    };
    goPosBlock = [](double position) {
        if (dbf::WorkArea* a = currentArea()) a->goToRelative(position);
    };

    onKillInputFocus = [this](xb::Part*) { DeHiliteRow(); };
    onItemMarked = [this](xb::Part*) {
        // While an edit is open, the mark ends it and discards the entry. Otherwise PreValidRow
        // runs only when the record number has changed since its last call.
        if (EditControl) {
            EndEdit(DiscardEntry);
        } else if (PreValidRow) {
            dbf::WorkArea* a = currentArea();
            const qint64 record = a ? a->recNo() : 0;
            if (LastRec != record) {
                LastRec = record;
                PreValidRow();
            }
        }
        HiliteRow();
    };
    // The first column's footer look is saved here; cycleOrder restores it onto every footer.
    if (xb::GridColumn* first = getColumn(1)) OriginalPresParam = first->footer.presParams;
    onKeyboard = [this](int key, xb::Part*) { SuperBrowserKey(key); };
    onNavigate = [this](int request, int, xb::GridBrowse*) {
        // Only moves that change the row run the row validation through key 0.
        if (!movesColumnOnly(request)) SuperBrowserKey(0);
    };
    // Marks the footers for the current order without changing it, unless a key binding takes F2.
    SuperBrowserKey(xb::key::F2, false);
    forceStable();
    return this;
}

SuperBrowse* SuperBrowse::Configure(xb::Part* oParent, xb::Part* oOwner, const QPointF& aPos,
                                    const QSizeF& aSize, const xb::PresParams& aPP, bool lVisible) {
    takeArguments(oParent, oOwner, aPos, aSize, aPP, lVisible);
    return Configure();
}

SuperBrowse* SuperBrowse::Configure() {
    // Updates are locked while reconfiguring. The edit dialog is re-parented and hidden, and the
    // highlight is set to match focus.
    lockUpdate(true);
    xb::Part::configure();
    if (EditDialog) {
        EditDialog->setParentPart(this);
        EditDialog->configure();
        EditDialog->hide();
    }
    if (hasInputFocus())
        HiliteRow();
    else
        DeHiliteRow();
    lockUpdate(false);
    invalidate();
    return this;
}

void SuperBrowse::AutoFit(const QList<double>& aWidths) {
    lockUpdate(true);
    QList<double> widths = aWidths;
    if (widths.isEmpty()) {
        dbf::WorkArea* a = currentArea();
        for (const ColumnDescriptor& d : Columns) {
            // The default width is the heading length plus 4, widened to the longest shown list
            // text or the field's length.
            double w = d.headingText().size() + 4;
            if (d.kindOf() == ColumnDescriptor::List) {
                for (const ListPair& p : d.listPairs()) w = qMax(w, double(p.shown.size()));
            } else if (a) {
                const int pos = a->fieldPos(d.field);
                if (pos) w = qMax(w, double(a->fieldLen(pos)));
            }
            widths.append(w);
        }
    }
    double total = 0;
    for (double w : widths) total += w;
    // Returns when the widths don't match the column count or sum to nothing. The update lock is
    // released first, so it stays balanced.
    if (widths.size() != colCount() || widths.isEmpty() || total <= 0) {
        lockUpdate(false);
        return;
    }
    const double room = currentSize().width() - VSCROLLBARSIZE().width();
    for (double& w : widths) w = w * room / total;
    // Each fraction is carried into the next column so that the total stays near room. Widths 10.6
    // and 20.4 become 11 and 20.0; widths 10.3 and 20.7 become 10 and 21.0.
    for (int i = 0; i + 1 < widths.size(); ++i) {
        const double f = widths[i] - std::trunc(widths[i]);
        if (f < 0.5) {
            widths[i + 1] += f;
            widths[i] = std::trunc(widths[i]);
        } else {
            widths[i + 1] -= 1 - f;
            widths[i] = std::trunc(widths[i]) + 1;
        }
    }
    for (int i = 0; i < widths.size(); ++i) getColumn(i + 1)->setSize(QSize(qRound(widths[i]), 20));
    lockUpdate(false);
    Configure();
    RefreshAll();
}

void SuperBrowse::RefreshAll() {
    refreshAll();
    if (PreValidRow) PreValidRow();
}

void SuperBrowse::RefreshCurrent() {
    refreshCurrent();
    if (PreValidRow) PreValidRow();
}

void SuperBrowse::HiliteRow() {
    // Returns when either the row or the column position is 0 or below. A cell grid highlights one
    // cell; otherwise the whole row is highlighted.
    if (rowPos() * colPos() <= 0) return;
    if (sbType == CellGrid) {
        getColumn(colPos())->hiliteCell(rowPos(), true, false);
    } else {
        for (int i = 1; i <= colCount(); ++i) getColumn(i)->hiliteCell(rowPos(), true, false);
    }
}

void SuperBrowse::DeHiliteRow() {
    if (rowPos() * colPos() <= 0) return;
    if (sbType == CellGrid) {
        getColumn(colPos())->hiliteCell(rowPos(), false, false);
    } else {
        for (int i = 1; i <= colCount(); ++i) getColumn(i)->hiliteCell(rowPos(), false, false);
    }
}

void SuperBrowse::RightNext() {
    const int c0 = colPos();
    DeHiliteRow();
    // Moves right until it reaches a column other than the start that is editable, or the last
    // column, and stops early if right() fails.
    while ((colPos() == c0 || !Columns.value(colPos() - 1).isEditable()) && colPos() < colCount())
        if (!right()) break;
    RefreshCurrent();
}

bool SuperBrowse::onExistingRecord() const {
    dbf::WorkArea* a = currentArea();
    // The record must lie within 1..recCount and not be at end of file.
    return a && !a->eof() && a->recNo() >= 1 && a->recNo() <= a->recCount();
}

void SuperBrowse::message(const QString& title, const QString& text) {
    // Shows the message through the database engine's UI when there is one, and otherwise in a
    // ButtonsBox.
    if (DatabaseEngine* store = DbEngine())
        store->ui().message(this, title, text);
    else
        (new ButtonsBox(this, title, text))->Create()->Run();
}

void SuperBrowse::appendFailed(const dbf::WorkArea* area) {
    QString text = QStringLiteral("Новият запис не е добавен!#Таблицата не е променена.");
    // Why, when the reason is one the user can act on: the table is damaged,
    // or may not be written, or its disk is full.
    if (area)
        if (const std::optional<TableProblem> why = writeProblem(gridTables(), *area))
            text += u'#' + why->text();
    message(QStringLiteral("Внимание!"), text);
}

bool SuperBrowse::appendBlank() {
    dbf::WorkArea* a = currentArea();
    // A missing area also counts as a failure and is reported.
    if (!a || !a->appendBlank()) {
        appendFailed(a);
        return false;
    }
    // The engine locks a new record; the grid keeps no lock of its own (each
    // write takes and releases one through the data store).
    a->unlock(a->recNo());
    return true;
}

void SuperBrowse::markRecordDeleted(bool deleted) {
    DatabaseEngine* store = DbEngine();
    if (!store) return;
    // The record must be locked through the data store first. After the message, refresh runs only
    // if the grid still exists and isn't gone.
    if (!store->RLock()) {
        const QPointer<SuperBrowse> self(this);
        message(
            QStringLiteral("Внимание!"),
            QStringLiteral("Записът е зает от друг потребител!#Маркировката за изтриване не е променена."));
        if (self && !self->isGone()) RefreshCurrent();
        return;
    }
    if (deleted)
        store->Delete();
    else
        store->Recall();
    RefreshCurrent();
}

void SuperBrowse::cycleOrder(bool change) {
    dbf::WorkArea* a = currentArea();
    if (!a) return;
    const qint64 record = a->recNo();
    int order = a->order();
    if (change) {
        // Orders run from 0 to orderCount and then wrap to 0. With two orders, order 2 goes to 0,
        // which has no key, so no footer is marked. The record is kept with goTo.
        order = order >= a->orderCount() ? 0 : order + 1;
        a->setOrder(order);
        a->goTo(record);
    }
    for (int i = 1; i <= colCount(); ++i) {
        xb::GridColumn* c = getColumn(i);
        c->footer.presParams = OriginalPresParam;
        // Footers first get back the text saved when they were last marked.
        if (!c->footer.cargo.isNil()) c->setFooterText(c->footer.cargo.toText());
    }
    const QString key = order > 0 ? a->orderKey(order) : QString();
    for (int f = 1; f <= a->fieldCount(); ++f) {
        const QString name = a->fieldName(f);
        // A field counts when its name appears anywhere in the order key, ignoring case. The first
        // column whose field starts with that name shows its heading in the footer, and the old
        // footer text is saved in cargo.
        if (key.isEmpty() || !key.contains(name, Qt::CaseInsensitive)) continue;
        for (int i = 0; i < Columns.size() && i < colCount(); ++i) {
            if (!Columns.at(i).field.startsWith(name, Qt::CaseInsensitive)) continue;
            xb::GridColumn* c = getColumn(i + 1);
            c->footer.cargo = Value(c->footer.text);
            c->setFooterText(Columns.at(i).headingText());
            break;
        }
    }
    Configure();
    RefreshAll();
    forceStable();
}

void SuperBrowse::SuperBrowserKey(int nKey, bool lChange) {
    QPointer<SuperBrowse> self(this);
    // The first binding for the key consumes it. A callback is preferred over a function name, and
    // a failed call is reported by name.
    for (const GridKeyBinding& b : KeyBindings) {
        if (b.key != nKey) continue;
        if (b.callback) {
            b.callback(this, nKey);
        } else if (!b.function.isEmpty()) {
            QList<Value> args{Value(nKey), Value::object<SuperBrowse>(this, QStringLiteral("SuperBrowse"))};
            const expr::Result r = expr::Registry::global().call(b.function, args);
            if (!r.ok())
                message(QStringLiteral("Грешка!"),
                        QStringLiteral("Действието „%1“ не може да бъде изпълнено.").arg(b.function));
        }
        if (self && nKey == xb::key::F6) setFocus();
        return;
    }

    dbf::WorkArea* a = currentArea();
    // Enter on an editable cell starts the edit. On the last column it moves down to the first
    // column; otherwise it moves to the next editable column.
    if (nKey == xb::key::Enter && sbType == CellGrid) {
        const int c = colPos();
        if (c < 1 || c > Columns.size()) return;
        if (Columns.at(c - 1).isEditable()) {
            BeginEdit();
            return;
        }
        if (c == colCount()) {
            down();
            firstCol();
        } else {
            RightNext();
        }
        RefreshCurrent();
        return;
    }
    if (nKey == xb::key::F6) {
        // Validates the current row first and gives up if that closes the grid. After a successful
        // append, the new record is put on the last visible row.
        SuperBrowserKey(0);
        if (!self) return;
        if (lAppendable && appendBlank()) {
            if (dbf::WorkArea* area = currentArea()) {
                const qint64 record = area->recNo();
                forceStable();
                RefreshAll();
                area->goTo(record);
                setRowPos(rowCapacity());
                refreshAll();
            }
        }
        if (!self || isGone()) return;  // closed while a failed append was reported
        RefreshAll();
        return;
    }
    if (nKey == xb::key::AltF9) {
        if (lMarkable && onExistingRecord()) markRecordDeleted(!a->deleted());
        return;
    }
    if (nKey == xb::key::F2 && a && a->orderCount() > 0) {
        cycleOrder(lChange);
        return;
    }
    // At relative position 100 with at least one record, Down appends instead of moving.
    if (nKey == xb::key::Down && lAppendDown && a && a->recCount() > 0 && a->relativePosition() == 100) {
        if (appendBlank()) {
            firstCol();
            setRowPos(rowCapacity());
            forceStable();
            RefreshAll();
            CLEAREVENTQUEUE();
        }
        return;
    }
    if (nKey == 0 && onExistingRecord() && !a->deleted() && ValidRow) {
        const Value x = ValidRow(this);
        if (!self) return;
        // The row is refused when ValidRow returns false, or returns an array whose first item is
        // a logical false; a refused row is marked deleted.
        const bool refused = (x.isArray() && !x.items().isEmpty() && x.items().first().isLogical() &&
                              !x.items().first().toLogical()) ||
                             (x.isLogical() && !x.toLogical());
        if (refused) {
            markRecordDeleted(true);
            CLEAREVENTQUEUE();
        }
        return;
    }
    // Key codes 33 to 255 start an edit on an editable Text column. EditData is reset to 0 or an
    // empty string according to the field's value, and the key is posted to the edit control so
    // that it gets the character.
    if (nKey > 32 && nKey < 256 && sbType == CellGrid) {
        const int c = colPos();
        if (c < 1 || c > Columns.size()) return;
        const ColumnDescriptor& d = Columns.at(c - 1);
        if (!d.isEditable() || d.kindOf() != ColumnDescriptor::Text) return;
        const bool numeric = a && a->fieldPos(d.field) && a->value(d.field).isNumber();
        EditData = numeric ? Value(0) : Value(QString());
        BeginEdit();
        if (self && EditControl) xb::postAppEvent(xb::event::Keyboard, Value(nKey), Value(), EditControl);
    }
}

SuperBrowse* SuperBrowser(xb::Part* oParent, std::optional<QPointF> aPos, std::optional<QSizeF> aSize,
                          const QList<ColumnDescriptor>& aColumns, const QList<int>& aLeftFreeze,
                          const SuperBrowse::Options& options) {
    const xb::PresParams entry = PresArray(QStringLiteral("aSLEPP"));
    // Unset colours count as 0; the highlight colours use the disabled form of the entry's
    // colours.
    const int foreground = entry.color(xb::pp::Foreground).value_or(0);
    const int background = entry.color(xb::pp::Background).value_or(0);
    auto* grid = new SuperBrowse(oParent, nullptr, aPos, aSize, PresArray(QStringLiteral("aStaticPP")), false,
                                 aColumns, aLeftFreeze, options);
    grid->PresParam = xb::PresParams{{xb::pp::HiliteForeground, Value(DISABLEDCOLOR(foreground))},
                                     {xb::pp::HiliteBackground, Value(DISABLEDCOLOR(background))}};
    grid->Create();
    grid->show();
    return grid;
}

void ColAutoSize(XbpCol* column) {
    if (!column || !column->browser) return;
    SuperBrowse* grid = column->browser;
    const QList<Value>& cargo = column->cargo.items();
    const int kind = static_cast<int>(cargo.value(0).toNumber());
    const QString field = cargo.value(2).toText();
    dbf::WorkArea* a = currentArea();
    const int pos = a ? a->fieldPos(field) : 0;
    // The width in characters is the largest of the field length (0 without a field), the heading
    // length and the longest shown list text. The column becomes that many characters of
    // systemCharWidth plus 8 pixels wide and 20 high.
    int width = pos ? a->fieldLen(pos) : 0;
    grid->lockUpdate(true);
    width = qMax(width, int(column->headingText().size()));
    if (kind == ColumnDescriptor::List) {
        const int n = grid->columnNumber(column);
        for (const ListPair& p : grid->Columns.value(n - 1).listPairs())
            width = qMax(width, int(p.shown.size()));
    }
    column->setSize(QSize(width * systemCharWidth() + 8, 20));
    grid->columnsChanged();
    grid->lockUpdate(false);
    grid->RefreshAll();
}
