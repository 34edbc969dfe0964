#pragma once
// GridBrowse: a browse over a record source that it reaches only through data
// callbacks (skip n records, go to the top or the bottom, the physical and the
// relative position, go to a relative position), shown as rows of cells under
// column headings and above column footers, with a vertical scroll bar in
// percent of the source and a horizontal one over the columns.
//
// The browse keeps no model of the source. It shows a window of rows around
// the current record: to fill it, it skips up from the current record to the
// top visible row, reads each row's cells (every column's data link and colour
// block, called with that row's record current) skipping down one record at a
// time, and skips back to the current record. So the record pointer of the
// source is always the one under the cursor between calls, and a source that
// another program changes is shown as it stands at the next refresh. The
// browse fills its rows only when asked (refreshAll, refreshCurrent, a cursor
// move, a resize, forceStable), never while painting.
//
// Cursor: a current row among the visible rows (rowPos, 1-based; 0 before the
// first fill) and a current column (colPos; 0 without columns). A cell cursor
// highlights the current cell, a row cursor the whole row, while the browse
// has the input focus.
//
// Keys: the keyboard callback runs first; then the navigation keys move the
// cursor (Up, Down, PgUp, PgDn, Ctrl+PgUp / Ctrl+Home top, Ctrl+PgDn /
// Ctrl+End bottom, Left, Right, Home first column, End last column); Enter
// raises item-selected in a row cursor; Enter and the characters are not
// handed on; every other key goes the toolkit's way (Tab moves the focus, the
// rest goes to the parent).
//
// Navigation by the user (keys, clicks, the wheel, the scroll bars) goes
// through navigate(): the navigate callback runs with the request, then the
// browse moves, then item-marked is raised when the cursor has moved. The
// cursor-moving methods (down(), right(), ...) move without either.
//
// Mouse: a click on a cell moves the cursor there; a double click on a cell
// runs the column's data double-click callback and raises item-selected; a
// click on a heading runs the column's heading callback; with column sizing
// on, dragging the right edge of a heading sizes the column.

#include <QList>
#include <QPointer>
#include <functional>
#include <utility>

#include "platform/gui/GridColumn.h"
#include "platform/gui/Part.h"

#include <QScrollBar>

namespace xb {

class GridBrowse : public Part {
    Q_OBJECT
  public:
    enum CursorMode { CellCursor = 1, RowCursor = 2 };
    enum Navigation {
        NavDown = 1,
        NavUp,
        NavPageDown,
        NavPageUp,
        NavTop,
        NavBottom,
        NavToRow,       // parameter: the visible row
        NavToPosition,  // parameter: the relative position
        NavRight,
        NavLeft,
        NavFirstColumn,
        NavLastColumn,
        NavToColumn  // parameter: the column number
    };
    // Whether a navigation request only moves the column cursor.
    static bool movesColumnOnly(int request);

    GridBrowse(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
               const PresParams& presParams = {}, bool visible = true);
    ~GridBrowse() override;
    QString className() const override { return QStringLiteral("GridBrowse"); }

    // Settings.
    void setCursorMode(int mode);
    int cursorMode() const { return cursorMode_; }
    void setHScroll(bool on);
    bool hScroll() const { return hScroll_; }
    void setSizeCols(bool on) { sizeCols_ = on; }
    bool sizeCols() const { return sizeCols_; }

    // Columns (the browse takes ownership).
    void addColumn(GridColumn* column);
    GridColumn* getColumn(int n) const;  // 1-based; nullptr outside
    int colCount() const { return int(columns_.size()); }
    int columnNumber(const GridColumn* column) const;  // 0 when not here
    void setLeftFrozen(const QList<int>& columns);
    const QList<int>& leftFrozen() const { return frozen_; }

    // Cursor.
    int rowPos() const { return rows_.isEmpty() ? 0 : rowPos_; }
    int colPos() const { return colPos_; }
    // Rows that fit, and rows that show a record (or the empty row at the end
    // of an empty source).
    int rowCapacity() const;
    int rowCount() const { return int(rows_.size()); }

    // Painting suspended while locked; unlocking repaints.
    void lockUpdate(bool on);
    bool updatesLocked() const { return lockCount_ > 0; }

    void refreshAll();
    void refreshCurrent();
    // Finishes a pending fill (after settings or a size changed).
    void forceStable();
    // Lays the browse out again for its current size and fills its rows.
    void resizeView();

    // Cursor moves of the program: no navigate callback, no item-marked.
    bool down();
    bool up();
    bool pageDown();
    bool pageUp();
    bool goTop();
    bool goBottom();
    bool toRow(int row);
    bool toPosition(double position);
    bool right();
    bool left();
    bool firstCol();
    bool lastCol();
    bool toColumn(int column);
    // Puts the cursor on visible row `row` when the source is refilled next
    // (the fill keeps it where the source allows).
    void setRowPos(int row) { rowPos_ = qMax(1, row); }

    // Navigation by the user: navigate callback, move, item-marked.
    void navigate(int request, int parameter = 0);
    std::function<void(int request, int parameter, GridBrowse* browse)> onNavigate;

    // Data callbacks.
    std::function<qint64(qint64 n)> skipBlock;  // returns how many were skipped
    std::function<void()> goTopBlock;
    std::function<void()> goBottomBlock;
    std::function<qint64()> phyPosBlock;
    std::function<double()> firstPosBlock;
    std::function<double()> lastPosBlock;
    std::function<double()> posBlock;
    std::function<void(double position)> goPosBlock;

    // What the browse shows (row and column 1-based).
    QString cellText(int row, int column) const;
    std::pair<int, int> cellColors(int row, int column) const;
    qint64 rowRecord(int row) const;
    // The colours a cell is painted in now (highlight included).
    std::pair<int, int> paintedColors(int row, int column) const;
    bool isColumnShown(int column) const;

    // Geometry.
    CellRect cellRect(int row, int column) const;
    QRect cellQtRect(int row, int column) const;
    int rowHeight() const;
    int headingHeight() const;
    int footerHeight() const;
    QScrollBar* verticalBar() const { return vbar_; }
    QScrollBar* horizontalBar() const { return hbar_; }

    // Called by the columns.
    void columnsChanged();

    // Draws the browse (used by its widget).
    void paint(class QPainter& painter);

    void keyboard(int key) override;
    void resize(QSize oldSize, QSize newSize) override;
    void setInputFocus() override;
    void killInputFocus() override;
    void lbDown(QPoint pos) override;
    void lbUp(QPoint pos) override;
    void lbDblClick(QPoint pos) override;
    void motion(QPoint pos) override;
    void wheel(QPoint pos, int delta) override;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;

  private:
    struct Row {
        qint64 record = 0;
        QList<QString> texts;
        QList<std::pair<int, int>> colors;
    };
    struct Placed {
        int column = 0;  // 1-based
        int x = 0;
        int width = 0;
    };

    Row readRow() const;
    void fill();
    void placeCursorHilite();
    void updateScrollBars();
    void layoutBars();
    QRect contentRect() const;
    QList<int> displayOrder() const;
    QList<Placed> placedColumns() const;
    void ensureColumnShown(int column);
    int navigationOf(int key) const;
    bool perform(int request, int parameter);
    // Moves the cursor to a cell as a click does (navigate callback per move,
    // item-marked once).
    void moveToCell(int row, int column);
    void onBarAction(bool vertical, int action);
    void onBarReleased(bool vertical);
    // Hit tests in Qt coordinates of the widget.
    int rowAt(int y) const;
    int columnAt(int x) const;
    int sizingEdgeAt(const QPoint& qt) const;
    QFont dataFont() const;
    QFont headingFont() const;
    QFont footerFont() const;

    QList<GridColumn*> columns_;
    QList<int> frozen_;
    QList<Row> rows_;
    int rowPos_ = 1;
    int colPos_ = 0;
    int leftCol_ = 0;  // first shown column among the ones that scroll
    int cursorMode_ = CellCursor;
    bool hScroll_ = true;
    bool sizeCols_ = true;
    int lockCount_ = 0;
    QPointer<QScrollBar> vbar_;
    QPointer<QScrollBar> hbar_;
    // Mouse state.
    int sizing_ = 0;  // column being sized
    int sizingStartX_ = 0;
    int sizingStartWidth_ = 0;
    int headingPressed_ = 0;
};

}  // namespace xb
