#pragma once
// SuperBrowse: the data grid of the system, a browse over the table of the
// current work area with one XbpCol column per column descriptor (XbpCol.h).
//
// A cell grid (type 0) has a cell cursor; Enter, a double click or a typed
// character edits the cell in place (an XbpGet entry field, or a drop-down
// list for a list column) and the value is stored through the data store
// (D_DbEngine); F6 appends a blank record when appending is allowed, Down on
// the last record too when that is allowed; Alt+F9 toggles the delete mark
// when marking is allowed. A row grid (any other type) has a row cursor and
// no editing. Both cycle the index orders with F2 (1, 2, ..., last, natural
// order, 1, ...) and show the heading of each column that belongs to the
// current index key in its footer.
//
// The grid remembers the alias that is current when it is made and selects
// that work area when it gets the focus and around its resizing; record
// movement, appends and the delete mark act on the current work area.
//
// Made by the factory SuperBrowser():
//     SuperBrowse* grid = SuperBrowser(area, QPointF(8, 32 + bh), QSizeF(w - 16, h - 40 - bh), fields, {},
//                                      {.type = picker ? SuperBrowse::RowGrid : SuperBrowse::CellGrid,
//                                       .appendable = appendable, .markable = deletable,
//                                       .appendDown = downAppendable});
//     grid->AutoFit();                          // optional
//     grid->SuperBrowserKey(xb::key::F2);       // the "Подредба" button
//
// Failures the user is told of: an append that the table engine refuses
// (F6, Down on the last record, the first value stored into an empty table)
// shows a message and leaves the table as it was; a write or a delete mark
// that the data store cannot make shows the data store's message and the
// cursor stays on its cell. A validator name that names no registered
// function shows a message and the entry is not stored.

#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

#include "platform/gui/Dialog.h"
#include "platform/gui/GridBrowse.h"
#include "platform/gui/KeyCodes.h"
#include "platform/gui/Static.h"
#include "platform/vars/Value.h"
#include "ui/controls/XbpCol.h"

class DatabaseEngine;
namespace dbf {
class WorkArea;
}

// A key binding of the grid: a registered function (called by name with the
// key code and the grid) or a callback (called with the grid and the key code).
struct GridKeyBinding {
    int key = 0;
    QString function;
    std::function<void(class SuperBrowse* grid, int key)> callback;
};

// The kind of grid and what the user may do to the table through it, named
// and in one order for the grid and its factory (SuperBrowse::Options).
struct SuperBrowseOptions {
    // The kind of grid (the grid's sbType).
    enum GridType {
        CellGrid = 0,  // a cell cursor and in-place editing
        RowGrid = 1,   // a row cursor, no editing
    };
    GridType type = CellGrid;
    bool appendable = false;  // F6 appends a record
    bool markable = false;    // Alt+F9 toggles the delete mark
    bool appendDown = false;  // Down on the last record appends one (only when appendable)
    bool textRAlign = false;  // character columns whose values are all numbers align right
};

class SuperBrowse : public xb::GridBrowse {
    Q_OBJECT
  public:
    using Options = SuperBrowseOptions;
    using GridType = SuperBrowseOptions::GridType;
    using enum SuperBrowseOptions::GridType;
    // How EndEdit closes the editor.
    enum EndMode {
        DiscardEntry = 1,  // Esc, the focus lost, a click on another cell
        StoreEntry = 2,    // Enter, a choice in the list, after an editor key binding
    };

    // Init: arguments as the grid takes them; a size not given is the
    // parent's current size.
    explicit SuperBrowse(xb::Part* oParent, xb::Part* oOwner = nullptr,
                         std::optional<QPointF> aPos = std::nullopt,
                         std::optional<QSizeF> aSize = std::nullopt, const xb::PresParams& aPP = {},
                         bool lVisible = true, const QList<ColumnDescriptor>& aColumns = {},
                         const QList<int>& aLeftFreeze = {}, const Options& options = {});
    ~SuperBrowse() override;
    QString className() const override { return QStringLiteral("SuperBrowse"); }

    // Members.
    QPointer<xb::Dialog> EditDialog;
    QPointer<xb::Part> EditControl;  // XbpGet or XbpModComboBox while a cell is edited
    vars::Value EditData;
    QPointer<xb::Static> EditFrame;
    std::function<vars::Value(SuperBrowse* grid)> ValidRow;
    std::function<void()> PreValidRow;
    qint64 LastRec = -1;
    vars::Value LastItemSelected;
    xb::PresParams OriginalPresParam;
    GridType sbType = CellGrid;
    bool lAppendable = false;
    bool lAppendDown = false;
    bool lMarkable = false;
    bool lTextRAlign = false;
    QList<int> aLeftFreeze;
    QList<ColumnDescriptor> Columns;
    xb::PresParams PresParam;
    QList<GridKeyBinding> KeyBindings;
    vars::Value DBE;
    QString Area;

    // Creates the browse, the hidden edit window and the columns, and binds
    // the callbacks; the arguments given replace the construction values.
    SuperBrowse* Create();
    SuperBrowse* Create(xb::Part* oParent, xb::Part* oOwner, const QPointF& aPos, const QSizeF& aSize,
                        const xb::PresParams& aPP, bool lVisible);
    void create() override { Create(); }
    SuperBrowse* Configure();
    SuperBrowse* Configure(xb::Part* oParent, xb::Part* oOwner, const QPointF& aPos, const QSizeF& aSize,
                           const xb::PresParams& aPP, bool lVisible);
    // Widths of all columns in proportion to `aWidths` (one per column) or,
    // when it is empty, to the content widths, filling the browse's width.
    void AutoFit(const QList<double>& aWidths = {});
    void autoFit() { AutoFit(); }
    void BeginEdit();
    void EndEdit(EndMode nMode);
    void EditKeyBoard(int nKey);
    void HiliteRow();
    void DeHiliteRow();
    void SuperBrowserKey(int nKey, bool lChange = true);
    void RightNext();
    void RefreshAll();
    void RefreshCurrent();

    XbpCol* column(int n) const { return qobject_cast<XbpCol*>(getColumn(n)); }

  private:
    // The six arguments of Create and Configure: parent, owner, position,
    // size, presentation and visibility.
    void takeArguments(xb::Part* oParent, xb::Part* oOwner, const QPointF& aPos, const QSizeF& aSize,
                       const xb::PresParams& aPP, bool lVisible);
    void makeEditDialog();
    void selectArea();
    void cycleOrder(bool change);
    bool appendBlank();
    void appendFailed(const dbf::WorkArea* area);
    bool onExistingRecord() const;
    void markRecordDeleted(bool deleted);
    // A box over the grid's window. It runs a loop of its own, in which the
    // window may be closed (the application ending): the grid is then gone
    // (isGone) or deleted when it returns.
    void message(const QString& title, const QString& text);
    void advanceAfterStore();
    void closeEditor();
    void armEditorFocusLost();
    void disarmEditorFocusLost();
    bool editorHasFocus() const;
    bool validate(vars::Value& cData, const QString& name, bool* configurationError);

    bool editorFocusLostArmed_ = false;
};

// The grid factory: a grid over the current work area with the entry-field
// colours as its highlight, created and shown.
SuperBrowse* SuperBrowser(xb::Part* oParent, std::optional<QPointF> aPos = std::nullopt,
                          std::optional<QSizeF> aSize = std::nullopt,
                          const QList<ColumnDescriptor>& aColumns = {}, const QList<int>& aLeftFreeze = {},
                          const SuperBrowse::Options& options = {});

// Sizes a column to its content: the field's length, the heading and, in a
// list column, every shown text; 8 pixels per character plus 8 with the
// 8-point system font.
void ColAutoSize(XbpCol* column);
