// In-place editing of the grid's cells: the edit window laid over the current
// cell with an entry field (text column) or a drop-down list (list column),
// and the closing of the editor, which stores the value through the data
// store or throws it away.

#include <QCoreApplication>
#include <QTimer>

#include "data/DatabaseEngine.h"
#include "platform/expr/Registry.h"
#include "platform/gui/Events.h"
#include "platform/table/Engine.h"
#include "platform/text/XbaseString.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"
#include "ui/XbpModComboBox.h"
#include "ui/controls/SuperBrowse.h"
#include "ui/controls/XbpGet.h"

namespace {

using vars::Value;

// Returns the current table's work area only while it is open, so callers treat a closed table
// like no table: no field position, no stored value and no append.
dbf::WorkArea* currentArea() {
    dbf::WorkArea* a = gridTables().current();
    return a && a->isOpen() ? a : nullptr;
}

}  // namespace

// Opens the editor on the cell under the cursor. It does nothing while an editor is already open,
// before Create has made the edit window, or when the cursor is outside the columns or rows. The
// value goes back through EndEdit, which the editor's keys, a list choice or a loss of focus call.
void SuperBrowse::BeginEdit() {
    const int c = colPos();
    if (EditControl || !EditDialog || c < 1 || c > Columns.size() || rowPos() < 1) return;
    const ColumnDescriptor& d = Columns.at(c - 1);
    const int kind = d.kindOf();

    // Create made one browse column per column descriptor.
    Q_ASSERT(getColumn(c));
    xb::CellRect cell = getColumn(c)->cellRect(rowPos());
    if (cell.isNull()) return;
    // Worked size: a cell from left 10 to right 112 becomes right 110, so W is 100; with top 40
    // and bottom 20, H is 20, and the edit window goes to (6, 16) with size 108 by 26, leaving a
    // margin of 4 around the frame.
    cell.right -= 2;
    const int W = cell.right - cell.left;
    const int H = cell.top - cell.bottom;

    EditDialog->setParentPart(this);
    EditDialog->setPosAndSize(QPointF(cell.left - 4, cell.bottom - 4), QSizeF(W + 8, H + 6));
    EditDialog->hide();

    auto* frame = new xb::Static(EditDialog->drawingArea(), nullptr, QPointF(4, 1), QSizeF(W + 2, H + 4),
                                 PresArray(QStringLiteral("aStaticPP")));
    frame->create();
    EditFrame = frame;

    // With no open table or an unknown field, pos stays 0 and the editor starts from an empty
    // stored value.
    dbf::WorkArea* a = currentArea();
    const int pos = a ? a->fieldPos(d.field) : 0;
    const Value stored = pos ? a->value(pos) : Value();

    if (kind == ColumnDescriptor::Text) {
        auto* get =
            new XbpGet(frame, nullptr, QPointF(2, 2), QSizeF(W - 2, H), PresArray(QStringLiteral("aSLEPP")));
        // The entry field reads and writes its data through the grid's EditData, which SetData
        // below loads into the field.
        get->dataLink = [this](const std::optional<Value>& value) {
            if (value) EditData = *value;
            return EditData;
        };
        if (!d.pictureText().isEmpty()) get->setPicture(Value(d.pictureText()));
        int length = 0;
        // A numeric field is typed right-aligned with no buffer length; any other known field is
        // limited to its field length.
        if (pos && a->fieldType(pos) == u'N') {
            get->setAlign(xb::EntryField::AlignRight);
        } else if (pos) {
            length = a->fieldLen(pos);
            get->setBufferLength(length);
        }
        // A value already held in EditData is kept; otherwise the editor starts from the stored
        // field value. A text is padded to the buffer length, e.g. "ABC" in a 10-character field
        // becomes ABC followed by seven spaces.
        if (EditData.isNil()) EditData = stored;
        if (EditData.isText() && length > 0) EditData = Value(text::padR(EditData.toText(), length));
        get->Create();
        get->SetData();
        EditControl = get;
    } else {
        // The item of the pair that holds the stored value; none when no pair
        // holds it (the cell then shows the first pair's text, which the user
        // has not chosen).
        const QList<ListPair> pairs = d.listPairs();
        EditData = Value(ListPairOf(stored, pairs));
        // The list is at least as wide as the cell and as its longest shown text: W 80 with a
        // 12-character text at 8 per character gives 96.
        int LW = W;
        for (const ListPair& p : pairs) LW = qMax(LW, systemCharWidth() * int(p.shown.size()));
        auto* combo = new XbpModComboBox(frame, nullptr, QPointF(1, -97),
                                         QSizeF(LW + 2 + VSCROLLBARSIZE().height(), H + 100),
                                         PresArray(QStringLiteral("aSLEPP")));
        combo->setType(xb::ComboBox::DropDownList);
        combo->create();
        for (const ListPair& p : pairs) combo->addItem(p.shown);
        // List items count from 1; item 0, meaning no pair holds the stored value, leaves the list
        // with no choice.
        const int item = static_cast<int>(EditData.toNumber());
        combo->setData(item > 0 ? QList<int>{item} : QList<int>{});
        combo->onItemSelected = [this](xb::Part*) { EndEdit(StoreEntry); };
        EditControl = combo;
    }

    // The focus watch and the key handler are bound after either kind of editor is built, so both
    // kinds close the same way.
    armEditorFocusLost();
    EditControl->onKeyboard = [this](int key, xb::Part*) { EditKeyBoard(key); };
    CLEAREVENTQUEUE();
    // Handling the queued events can close the editor through the focus watch; nothing is shown
    // then.
    if (!EditControl) return;
    EditDialog->show();
    EditDialog->toFront();
    EditControl->setFocus();
    // The list opens dropped down once it is on screen.
    if (kind != ColumnDescriptor::Text)
        xb::sendAppEvent(xb::event::Keyboard, Value(xb::key::AltDown), Value(), EditControl);
}

// Enter stores and Esc discards. Any other key is matched against the key bindings of a text
// column, and only the first binding with that key and an action runs.
void SuperBrowse::EditKeyBoard(int nKey) {
    if (nKey == xb::key::Enter) {
        EndEdit(StoreEntry);
        return;
    }
    if (nKey == xb::key::Esc) {
        EndEdit(DiscardEntry);
        return;
    }
    const int c = colPos();
    if (c < 1 || c > Columns.size() || Columns.at(c - 1).kindOf() != ColumnDescriptor::Text) return;
    for (const EditKeyBinding& binding : Columns.at(c - 1).keyBindings()) {
        if (binding.key != nKey || !binding.action) continue;
        QPointer<SuperBrowse> self(this);
        QPointer<XbpGet> editor(qobject_cast<XbpGet*>(EditControl.data()));
        // While the action runs, the focus watch is off and the grid is disabled, so a dialog the
        // action opens is not taken as a lost focus. The action may also close the window, which
        // the self check catches.
        disarmEditorFocusLost();
        disable();
        binding.action(editor, cargo);
        if (!self) return;
        enable();
        if (editor) editor->setFocus();
        // Take what the action left in the queue (among it the editor's loss
        // of the focus) before the editor listens again.
        CLEAREVENTQUEUE();
        QCoreApplication::sendPostedEvents();
        if (!self) return;
        // The value is stored only if the action left this same entry field open; the watch is
        // armed again first, because EndEdit disarms it.
        if (editor && EditControl == editor) {
            armEditorFocusLost();
            EndEdit(StoreEntry);
        }
        return;
    }
}

// Calls the registered validator with the value, the entry field and the grid. The answer must be
// a logical or an array whose first element is a logical. A failed call or any other answer sets
// configurationError, shows a message and returns false. Otherwise the first argument, as it
// stands after the call, becomes the value to store.
bool SuperBrowse::validate(Value& cData, const QString& name, bool* configurationError) {
    QList<Value> args{
        cData, Value::object<XbpGet>(qobject_cast<XbpGet*>(EditControl.data()), QStringLiteral("XbpGet")),
        Value::object<SuperBrowse>(this, QStringLiteral("SuperBrowse"))};
    const expr::Result r = expr::Registry::global().call(name, args);
    const Value& v = r.value;
    bool valid = false;
    bool understood = r.ok();
    if (understood && v.isArray() && !v.items().isEmpty() && v.items().first().isLogical())
        valid = v.items().first().toLogical();
    else if (understood && v.isLogical())
        valid = v.toLogical();
    else
        understood = false;
    if (!understood) {
        *configurationError = true;
        message(QStringLiteral("Грешка!"),
                QStringLiteral("Проверката „%1“ не може да бъде изпълнена.#Стойността "
                               "не е записана.")
                    .arg(name));
        return false;
    }
    cData = args.value(0);
    return valid;
}

// Closes the editor; StoreEntry stores the value first. A list stores the stored value of the
// chosen pair, or nothing when no item is chosen. A text goes to its validator, or else is checked
// for an empty required entry. A refused value reopens the editor; a validator that cannot be run
// only closes it.
void SuperBrowse::EndEdit(EndMode nMode) {
    if (!EditControl) return;
    QPointer<SuperBrowse> self(this);
    disarmEditorFocusLost();
    const int c = colPos();
    if (nMode == StoreEntry && c >= 1 && c <= Columns.size()) {
        const ColumnDescriptor d = Columns.at(c - 1);
        std::optional<Value> value;
        bool refused = false;
        if (d.kindOf() != ColumnDescriptor::Text) {
            auto* combo = qobject_cast<xb::ComboBox*>(EditControl.data());
            const QList<int> chosen = combo ? combo->getData() : QList<int>();
            const QList<ListPair> pairs = d.listPairs();
            if (!chosen.isEmpty() && chosen.first() >= 1 && chosen.first() <= pairs.size())
                value = pairs.at(chosen.first() - 1).stored;
        } else if (auto* get = qobject_cast<XbpGet*>(EditControl.data())) {
            Value cData = get->value;
            if (!d.validatorName().isEmpty()) {
                bool configurationError = false;
                const bool valid = validate(cData, d.validatorName(), &configurationError);
                if (!self) return;
                if (valid)
                    value = cData;
                else if (!configurationError)
                    refused = true;
            } else if (d.isRequired() && cData.isEmpty()) {
                refused = true;
            } else {
                value = cData;
            }
        }
        // On an empty table, appendBlank runs before Replace; if it fails nothing is stored, the
        // grid is still refreshed and the cursor stays on the cell.
        if (value) {
            // The first value of an empty table goes into a new record.
            dbf::WorkArea* a = currentArea();
            const bool ready = !a || a->recCount() > 0 || appendBlank();
            bool stored = false;
            if (ready) {
                if (DatabaseEngine* store = DbEngine()) stored = store->Replace(d.field, *value);
            }
            if (!self) return;
            RefreshAll();
            EditData = Value();
            // Only a value the data store accepted moves the cursor on.
            if (stored) advanceAfterStore();
        } else if (refused) {
            // The grid opens the editor again on the same cell, with the
            // stored value.
            xb::postAppEvent(xb::event::Keyboard, Value(xb::key::Enter), Value(), this);
        }
    }
    if (self) closeEditor();
}

// Moves the cursor one cell on after a store. From the last column it goes to the first column of
// the next row, and passes that one through RightNext when it is not editable.
void SuperBrowse::advanceAfterStore() {
    if (colPos() == colCount()) {
        down();
        firstCol();
        if (!Columns.value(colPos() - 1).isEditable()) RightNext();
    } else {
        RightNext();
    }
}

// Destroys the editor and its frame, hides the edit window for the next BeginEdit and gives the
// focus back to the grid.
void SuperBrowse::closeEditor() {
    EditData = Value();
    if (EditControl) EditControl->destroy();
    if (EditFrame) EditFrame->destroy();
    if (EditDialog) EditDialog->hide();
    EditControl = nullptr;
    EditFrame = nullptr;
    EditData = Value();
    setFocus();
}

// Closing is gated both by the flag and by the handler. Disarming clears the flag, which also
// stops a check the timer has already queued.
void SuperBrowse::armEditorFocusLost() {
    editorFocusLostArmed_ = true;
    if (!EditControl) return;
    // The loss is looked at once the focus has settled: a list that drops
    // down moves the focus to its own popup for a while.
    EditControl->onKillInputFocus = [this](xb::Part* part) {
        if (!editorFocusLostArmed_) return;
        QPointer<xb::Part> editor(part);
        QTimer::singleShot(0, this, [this, editor] {
            // The check is dropped when the editor was replaced or destroyed, or has the focus
            // back, e.g. from its own list popup.
            if (!editorFocusLostArmed_ || !editor || EditControl != editor || editorHasFocus()) return;
            EndEdit(DiscardEntry);
        });
    };
}

void SuperBrowse::disarmEditorFocusLost() {
    editorFocusLostArmed_ = false;
    if (EditControl) EditControl->onKillInputFocus = nullptr;
}

bool SuperBrowse::editorHasFocus() const {
    return EditControl && EditControl->containsFocus();
}
