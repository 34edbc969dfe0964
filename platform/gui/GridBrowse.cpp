/*
 * Draws and drives a browse grid over a record source that it reaches only through callbacks.
 * skipBlock moves the source's current record by a signed count and returns how far it actually
 * moved; the other blocks go to the top, the bottom or a position, report positions and read one
 * cell per column. fill() reads as many rows as fit around the cursor row into rows_, and every
 * move ends in refreshAll, which refills, re-highlights, updates the scroll bars and repaints.
 * Columns may be frozen at the left, and the others scroll by leftCol_. Keys, mouse, wheel and
 * scroll-bar actions all become navigation requests; onNavigate sees each request before perform()
 * runs it, and itemMarked is raised when the row, column or record changed.
 */
#include "platform/gui/GridBrowse.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <tuple>

#include "platform/gfx/Color.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Geometry.h"
#include "platform/gui/KeyCodes.h"

namespace xb {

namespace {

// Horizontal inset of the text inside each heading, cell and footer.
constexpr int kTextPadding = 3;
// Pixels on either side of a column's right edge, within the heading, where a press starts sizing
// that column.
constexpr int kSizingGrip = 3;
// The narrowest width a drag can give a column.
constexpr int kSmallestColumn = 8;

// Key codes of the navigation keys with Ctrl.
constexpr int kCtrlPgUp = key::PgUp + kKeyCtrl;
constexpr int kCtrlPgDn = key::PgDn + kKeyCtrl;
constexpr int kCtrlEnd = key::End + kKeyCtrl;
constexpr int kCtrlHome = key::Home + kKeyCtrl;

// The Qt widget that paints the grid; its guarded pointer makes a paint after the browse is gone
// draw nothing.
class GridWidget : public QWidget {
  public:
    GridWidget(GridBrowse* browse, QWidget* parent) : QWidget(parent), browse_(browse) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!browse_) return;
        browse_->paint(painter);
        // onPaint draws on top, after the grid's own painting.
        if (browse_->onPaint) browse_->onPaint(painter, browse_);
    }

  private:
    QPointer<GridBrowse> browse_;
};

Qt::Alignment qtAlignment(int flags) {
    // Right wins over Centre when both are set; the vertical default is the top.
    Qt::Alignment a = (flags & colalign::Right)    ? Qt::AlignRight
                      : (flags & colalign::Centre) ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    a |= (flags & colalign::VCentre) ? Qt::AlignVCenter : Qt::AlignTop;
    return a;
}

QFont fontOf(const std::optional<vars::Value>& name, const QFont& fallback) {
    // An absent, non-text or empty name falls back, so a column without a font of its own uses the
    // part's font.
    if (!name || !name->isText() || name->toText().isEmpty()) return fallback;
    return fontFromCompoundName(name->toText());
}

int colorOf(const std::optional<vars::Value>& v, int fallback) {
    // Colours are numbers; any other value falls back.
    return v && v->isNumber() ? static_cast<int>(v->toNumber()) : fallback;
}

}  // namespace

// True for the requests that change only the column and leave the row and the record as they are.
bool GridBrowse::movesColumnOnly(int request) {
    return request == NavRight || request == NavLeft || request == NavFirstColumn ||
           request == NavLastColumn || request == NavToColumn;
}

GridBrowse::GridBrowse(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                       const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

GridBrowse::~GridBrowse() = default;

void GridBrowse::setCursorMode(int mode) {
    // Any mode other than RowCursor becomes CellCursor.
    cursorMode_ = mode == RowCursor ? RowCursor : CellCursor;
    placeCursorHilite();
    invalidate();
}

void GridBrowse::setHScroll(bool on) {
    hScroll_ = on;
    // Before the widget exists only the flag is stored; layoutBars reads it when applySettings
    // runs.
    if (isCreated()) {
        layoutBars();
        invalidate();
    }
}

// ---- columns

void GridBrowse::addColumn(GridColumn* column) {
    // Null and already-added columns are ignored; the browse becomes the column's QObject parent.
    if (!column || columns_.contains(column)) return;
    column->setParent(this);
    column->browse_ = this;
    columns_.append(column);
    // The first column added puts the column cursor on column 1.
    if (colPos_ == 0) colPos_ = 1;
    // The new column's cells are read at the next refresh.
    for (Row& r : rows_) {
        // Rows already read get an empty text and colours {0, 0}, so each row's lists stay as long
        // as columns_.
        r.texts.append(QString());
        r.colors.append({0, 0});
    }
    columnsChanged();
}

GridColumn* GridBrowse::getColumn(int n) const {
    // 1-based; a number out of range gives null.
    return n >= 1 && n <= columns_.size() ? columns_.at(n - 1) : nullptr;
}

int GridBrowse::columnNumber(const GridColumn* column) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i) == column) return i + 1;
    // 0 when the column does not belong to this browse.
    return 0;
}

void GridBrowse::setLeftFrozen(const QList<int>& columns) {
    frozen_ = columns;
    // Scrolling restarts at the first unfrozen column, because leftCol_ counts unfrozen columns.
    leftCol_ = 0;
    columnsChanged();
}

QList<int> GridBrowse::displayOrder() const {
    // With 5 columns and frozen {4, 2, 9}, the order is 2, 4, 1, 3, 5: the frozen columns first
    // and sorted, numbers out of range dropped, then the rest in ascending order.
    QList<int> order;
    QList<int> frozen = frozen_;
    std::sort(frozen.begin(), frozen.end());
    for (int c : frozen)
        if (c >= 1 && c <= colCount() && !order.contains(c)) order.append(c);
    for (int c = 1; c <= colCount(); ++c)
        if (!order.contains(c)) order.append(c);
    return order;
}

void GridBrowse::columnsChanged() {
    // Keeps the cursor column in view after column widths or freezing change.
    if (colPos_ > 0) ensureColumnShown(colPos_);
    updateScrollBars();
    invalidate();
}

// ---- geometry

QFont GridBrowse::dataFont() const {
    // The whole grid takes its fonts from column 1's presentation parameters, or else from the
    // part's font.
    const GridColumn* c = getColumn(1);
    return fontOf(c ? c->presParam(colpp::DataFont) : std::nullopt, font());
}

QFont GridBrowse::headingFont() const {
    const GridColumn* c = getColumn(1);
    return fontOf(c ? c->presParam(colpp::HeadingFont) : std::nullopt, font());
}

QFont GridBrowse::footerFont() const {
    const GridColumn* c = getColumn(1);
    return fontOf(c ? c->footer.presParams.get(colpp::FooterFont) : std::nullopt, font());
}

int GridBrowse::rowHeight() const {
    // The font's line height plus 6 pixels, never less than 18.
    return qMax(18, QFontMetrics(dataFont()).height() + 6);
}

int GridBrowse::headingHeight() const {
    return qMax(18, QFontMetrics(headingFont()).height() + 6);
}

int GridBrowse::footerHeight() const {
    return qMax(18, QFontMetrics(footerFont()).height() + 6);
}

QRect GridBrowse::contentRect() const {
    // Without a widget, the part's current size is used.
    const QSize size = widget() ? widget()->size() : currentSize();
    // The scroll bars' room as the desktop helpers give it (system metrics 21 and 20).
    const int barWidth = systemMetric(21);
    const int barHeight = hScroll_ ? systemMetric(20) : 0;
    // Room for the vertical bar is always kept; width and height are clamped to 0 when the part is
    // smaller than the bars.
    return QRect(0, 0, qMax(0, size.width() - barWidth), qMax(0, size.height() - barHeight));
}

int GridBrowse::rowCapacity() const {
    const int space = contentRect().height() - headingHeight() - footerHeight();
    // At least 1, even when heading and footer leave no room, so fill() always reads one row.
    // Example: 300 high with a horizontal bar of 20, heading and footer 22 each, rows 20: (280 -
    // 44) / 20 = 11.
    return qMax(1, space / rowHeight());
}

void GridBrowse::layoutBars() {
    if (!widget() || !vbar_ || !hbar_) return;
    const QSize size = widget()->size();
    const QRect content = contentRect();
    // The bars fill the strips that contentRect leaves free: the right strip for the vertical bar,
    // the bottom strip for the horizontal one.
    vbar_->setGeometry(content.width(), 0, size.width() - content.width(), content.height());
    hbar_->setGeometry(0, content.height(), content.width(), size.height() - content.height());
    hbar_->setVisible(hScroll_);
}

// Frozen columns come first and are all placed, even past the right edge; after them come the
// unfrozen columns from leftCol_ on, until one would start past the right edge, so the last one
// placed may be cut off by the clip.
QList<GridBrowse::Placed> GridBrowse::placedColumns() const {
    QList<Placed> placed;
    const QRect content = contentRect();
    const QList<int> order = displayOrder();
    int frozenCount = 0;
    for (int c : order)
        if (frozen_.contains(c)) ++frozenCount;
    int x = content.left();
    for (int i = 0; i < order.size(); ++i) {
        // Skips the leftCol_ unfrozen columns that are scrolled off to the left.
        if (i >= frozenCount && i < frozenCount + leftCol_) continue;
        if (i >= frozenCount && x > content.right()) break;
        const int w = columns_.at(order.at(i) - 1)->width();
        placed.append({order.at(i), x, w});
        x += w;
    }
    return placed;
}

// Moves leftCol_ so that the column is visible. A column left of leftCol_ becomes the first
// scrolled one. Otherwise columns are dropped from the left until everything up to and including
// this column fits after the frozen width, never going past the column itself.
void GridBrowse::ensureColumnShown(int column) {
    const QList<int> order = displayOrder();
    const int index = int(order.indexOf(column));
    if (index < 0) return;
    int frozenCount = 0;
    int frozenWidth = 0;
    for (int c : order)
        if (frozen_.contains(c)) {
            ++frozenCount;
            frozenWidth += columns_.at(c - 1)->width();
        }
    // Frozen columns are always shown.
    if (index < frozenCount) return;
    const int s = index - frozenCount;
    // leftCol_ is clamped to the range of unfrozen indices before it is used.
    leftCol_ = qBound(0, leftCol_, qMax(0, int(order.size()) - frozenCount - 1));
    if (s < leftCol_) {
        leftCol_ = s;
        return;
    }
    const int room = contentRect().width();
    auto widthOf = [&](int scrolled) { return columns_.at(order.at(frozenCount + scrolled) - 1)->width(); };
    int end = frozenWidth;
    for (int i = leftCol_; i <= s; ++i) end += widthOf(i);
    // Room 300, frozen width 50, unfrozen widths 100, leftCol_ 0, target 3: end is 450, and
    // dropping two columns gives 250 with leftCol_ 2. A target wider than the room stops the loop
    // at leftCol_ == s.
    while (end > room && leftCol_ < s) {
        end -= widthOf(leftCol_);
        ++leftCol_;
    }
}

bool GridBrowse::isColumnShown(int column) const {
    for (const Placed& p : placedColumns())
        if (p.column == column) return true;
    return false;
}

QRect GridBrowse::cellQtRect(int row, int column) const {
    // Empty for rows not read and for columns not placed; row r starts headingHeight + (r - 1) *
    // rowHeight pixels down.
    if (row < 1 || row > rows_.size()) return QRect();
    for (const Placed& p : placedColumns())
        if (p.column == column)
            return QRect(p.x, headingHeight() + (row - 1) * rowHeight(), p.width, rowHeight());
    return QRect();
}

CellRect GridBrowse::cellRect(int row, int column) const {
    const QRect r = cellQtRect(row, column);
    if (r.isNull() || !widget()) return CellRect();
    const int h = widget()->height();
    // Flips to the toolkit's bottom-up y: a cell at Qt top 40 and 20 high, in a widget 200 high,
    // spans y 140 to 160.
    return CellRect{r.left(), h - (r.top() + r.height()), r.left() + r.width(), h - r.top()};
}

// ---- rows

GridBrowse::Row GridBrowse::readRow() const {
    Row r;
    // The record id comes from phyPosBlock, 0 without it; navigate compares it to detect a move to
    // another record that leaves the row and column unchanged.
    r.record = phyPosBlock ? phyPosBlock() : 0;
    for (GridColumn* c : columns_) {
        r.texts.append(c->dataLink ? c->dataLink() : QString());
        if (c->colorBlock) {
            // A column's colorBlock gives each row's colours and takes precedence over its colour
            // parameters.
            r.colors.append(c->colorBlock());
        } else {
            // Otherwise the column's data colours, then the part's colours, then black on white.
            const int fg = colorOf(c->presParam(colpp::DataForeground), colorFG().value_or(gfx::Black));
            const int bg = colorOf(c->presParam(colpp::DataBackground), colorBG().value_or(gfx::White));
            r.colors.append({fg, bg});
        }
    }
    return r;
}

// Reads the visible rows around the current record. It first steps back up to rowPos_ - 1 records
// to find the top, then reads forward up to rowCapacity rows, then steps back to the cursor's
// record.
void GridBrowse::fill() {
    rows_.clear();
    if (!skipBlock) return;
    const int capacity = rowCapacity();
    // The cursor row is clamped into the visible rows before stepping.
    rowPos_ = qBound(1, rowPos_, capacity);
    // skipBlock returns the signed count it actually moved; near the start it moves fewer, which
    // pulls the cursor row up. With rowPos_ 5 and only 2 records above, it moves -2 and rowPos_
    // becomes 3.
    const qint64 above = rowPos_ > 1 ? -skipBlock(-(rowPos_ - 1)) : 0;
    rowPos_ = int(qMax<qint64>(0, above)) + 1;
    int n = 0;
    for (;;) {
        rows_.append(readRow());
        ++n;
        // Stops when the window is full or the source moved less than one record.
        if (n >= capacity || skipBlock(1) != 1) break;
    }
    // After reading, the source stands on the last row read, so it steps back n - rowPos_ records.
    // With capacity 10, rowPos_ 3 and 6 rows read, it steps back 3. With fewer rows than rowPos_,
    // the cursor takes the last row.
    if (n > rowPos_)
        skipBlock(-(n - rowPos_));
    else if (n < rowPos_)
        rowPos_ = n;
    // The cursor row is one of the rows read, and the source stands on its record.
    Q_ASSERT(rowPos_ >= 1 && rowPos_ <= rows_.size());
}

void GridBrowse::placeCursorHilite() {
    // Rebuilt from scratch: nothing without focus, otherwise the cursor cell or the cursor row.
    for (GridColumn* c : columns_) c->hilited_.clear();
    if (!widget() || !widget()->hasFocus() || rowPos() == 0 || colPos_ == 0) return;
    if (cursorMode_ == CellCursor) {
        // Cell mode marks one cell; row mode marks the cursor row in every column.
        columns_.at(colPos_ - 1)->hilited_.insert(rowPos_);
    } else {
        for (GridColumn* c : columns_) c->hilited_.insert(rowPos_);
    }
}

void GridBrowse::updateScrollBars() {
    if (!vbar_ || !hbar_) return;
    {
        // Signals are blocked so that setting the range and value does not fire actions back into
        // navigation.
        const QSignalBlocker block(vbar_);
        const int first = firstPosBlock ? qRound(firstPosBlock()) : 1;
        // Without position blocks the bar runs from 1 to 100; the page step is a tenth of the
        // range, at least 1.
        const int last = lastPosBlock ? qRound(lastPosBlock()) : 100;
        vbar_->setRange(first, qMax(first, last));
        vbar_->setPageStep(qMax(1, (last - first + 1) / 10));
        // The value is the source's position clamped into the range, or the start when no rows
        // were read.
        const int pos = posBlock && !rows_.isEmpty() ? qRound(posBlock()) : first;
        vbar_->setValue(qBound(first, pos, qMax(first, last)));
    }
    {
        const QSignalBlocker block(hbar_);
        // The horizontal bar counts columns, and its value is the cursor column.
        hbar_->setRange(1, qMax(1, colCount()));
        hbar_->setPageStep(1);
        hbar_->setValue(qMax(1, colPos_));
    }
}

void GridBrowse::lockUpdate(bool on) {
    if (on) {
        // Locks nest: only the first disables painting, and only the last unlock enables it again
        // and repaints; an unlock without a lock is ignored.
        if (lockCount_++ == 0 && widget()) widget()->setUpdatesEnabled(false);
    } else if (lockCount_ > 0) {
        if (--lockCount_ == 0 && widget()) {
            widget()->setUpdatesEnabled(true);
            widget()->update();
        }
    }
}

void GridBrowse::refreshAll() {
    // Rows come first, because the highlight and the bar value read rowPos_ and rows_.
    fill();
    placeCursorHilite();
    updateScrollBars();
    invalidate();
}

void GridBrowse::refreshCurrent() {
    if (rows_.isEmpty()) {
        refreshAll();
        return;
    }
    // Re-reads only the cursor row, from whatever record the source stands on.
    rows_[rowPos_ - 1] = readRow();
    placeCursorHilite();
    updateScrollBars();
    invalidate();
}

void GridBrowse::forceStable() {
    // Refills when nothing has been read or more rows are held than now fit, as after a shrink.
    if (rows_.isEmpty() || rows_.size() > rowCapacity()) refreshAll();
}

void GridBrowse::resizeView() {
    layoutBars();
    if (colPos_ > 0) ensureColumnShown(colPos_);
    refreshAll();
}

// ---- cursor moves

bool GridBrowse::down() {
    // The source moves first; the cursor row advances only if it moved by one, and at the bottom
    // row it stays there while the window scrolls by one record.
    if (!skipBlock || skipBlock(1) != 1) return false;
    if (rowPos_ < rowCapacity()) ++rowPos_;
    refreshAll();
    return true;
}

bool GridBrowse::up() {
    if (!skipBlock || skipBlock(-1) != -1) return false;
    if (rowPos_ > 1) --rowPos_;
    refreshAll();
    return true;
}

bool GridBrowse::pageDown() {
    if (!skipBlock) return false;
    const int capacity = rowCapacity();
    // A full page keeps the cursor row and scrolls the contents. A short move near the end moves
    // the cursor by the amount moved: capacity 10, rowPos_ 4, moved 3 gives 7.
    const qint64 moved = skipBlock(capacity);
    if (moved <= 0) return false;
    if (moved < capacity) rowPos_ = qMin(capacity, rowPos_ + int(moved));
    refreshAll();
    return true;
}

bool GridBrowse::pageUp() {
    if (!skipBlock) return false;
    const int capacity = rowCapacity();
    // skipBlock returns a negative count going back; negating it gives the number of records.
    const qint64 moved = -skipBlock(-capacity);
    if (moved <= 0) return false;
    if (moved < capacity) rowPos_ = qMax(1, rowPos_ - int(moved));
    refreshAll();
    return true;
}

bool GridBrowse::goTop() {
    if (!goTopBlock) return false;
    goTopBlock();
    // The cursor goes to the top row, and fill() reads the first records from there.
    rowPos_ = 1;
    refreshAll();
    return true;
}

bool GridBrowse::goBottom() {
    if (!goBottomBlock) return false;
    goBottomBlock();
    // Aimed at the bottom row; fill() pulls the cursor up when fewer records lie above it.
    rowPos_ = rowCapacity();
    refreshAll();
    return true;
}

bool GridBrowse::toRow(int row) {
    if (!skipBlock || rows_.isEmpty()) return false;
    // The target is clamped into the rows read; the move is relative to the cursor row, and the
    // cursor follows by the amount actually moved.
    const int delta = qBound(1, row, int(rows_.size())) - rowPos_;
    if (delta == 0) return false;
    const qint64 moved = skipBlock(delta);
    rowPos_ += int(moved);
    refreshAll();
    // False when the source did not move, although the view was still refreshed.
    return moved != 0;
}

bool GridBrowse::toPosition(double position) {
    if (!goPosBlock) return false;
    // The source decides where the position leads; fill() rebuilds the rows around the new record
    // with rowPos_ unchanged.
    goPosBlock(position);
    refreshAll();
    return true;
}

bool GridBrowse::toColumn(int column) {
    // Out of range or already current: nothing happens and the result is false.
    if (column < 1 || column > colCount() || column == colPos_) return false;
    colPos_ = column;
    ensureColumnShown(colPos_);
    placeCursorHilite();
    updateScrollBars();
    invalidate();
    return true;
}

bool GridBrowse::right() {
    const QList<int> order = displayOrder();
    const int i = int(order.indexOf(colPos_));
    // Moves in display order, so a step right from the last frozen column reaches the first
    // unfrozen one.
    return i >= 0 && i + 1 < order.size() && toColumn(order.at(i + 1));
}

bool GridBrowse::left() {
    const QList<int> order = displayOrder();
    const int i = int(order.indexOf(colPos_));
    return i > 0 && toColumn(order.at(i - 1));
}

bool GridBrowse::firstCol() {
    const QList<int> order = displayOrder();
    if (order.isEmpty()) return false;
    // The columns that scroll go back to their start too.
    const bool panned = leftCol_ != 0;
    leftCol_ = 0;
    if (toColumn(order.first())) return true;
    // The cursor was already on the first column, but the scrolled columns moved, so the grid
    // still repaints.
    if (panned) invalidate();
    return false;
}

bool GridBrowse::lastCol() {
    const QList<int> order = displayOrder();
    return !order.isEmpty() && toColumn(order.last());
}

// Runs a request directly, without onNavigate or itemMarked; navigate wraps it with both.
bool GridBrowse::perform(int request, int parameter) {
    switch (request) {
        case NavDown:
            return down();
        case NavUp:
            return up();
        case NavPageDown:
            return pageDown();
        case NavPageUp:
            return pageUp();
        case NavTop:
            return goTop();
        case NavBottom:
            return goBottom();
        case NavToRow:
            return toRow(parameter);
        case NavToPosition:
            return toPosition(parameter);
        case NavRight:
            return right();
        case NavLeft:
            return left();
        case NavFirstColumn:
            return firstCol();
        case NavLastColumn:
            return lastCol();
        case NavToColumn:
            return toColumn(parameter);
        default:
            return false;
    }
}

void GridBrowse::navigate(int request, int parameter) {
    // The guarded pointer catches a callback that destroys this part.
    QPointer<GridBrowse> self(this);
    // onNavigate runs before the move.
    if (onNavigate) onNavigate(request, parameter, this);
    if (!self || isDestroyed()) return;
    // Row, column and record id are all compared, so a move that shows another record under the
    // same row and column still raises itemMarked.
    const auto before = std::make_tuple(rowPos(), colPos_, rowRecord(rowPos()));
    perform(request, parameter);
    if (!self || isDestroyed()) return;
    if (std::make_tuple(rowPos(), colPos_, rowRecord(rowPos())) != before) itemMarked();
}

// ---- what is shown

QString GridBrowse::cellText(int row, int column) const {
    // Both indices are 1-based; out of range gives an empty text.
    if (row < 1 || row > rows_.size() || column < 1 || column > rows_.at(row - 1).texts.size())
        return QString();
    return rows_.at(row - 1).texts.at(column - 1);
}

std::pair<int, int> GridBrowse::cellColors(int row, int column) const {
    if (row < 1 || row > rows_.size() || column < 1 || column > rows_.at(row - 1).colors.size())
        return {0, 0};
    return rows_.at(row - 1).colors.at(column - 1);
}

qint64 GridBrowse::rowRecord(int row) const {
    // 0 for rows that have not been read.
    return row >= 1 && row <= rows_.size() ? rows_.at(row - 1).record : 0;
}

std::pair<int, int> GridBrowse::paintedColors(int row, int column) const {
    const GridColumn* c = getColumn(column);
    // Highlighted cells take the part's highlight colours first, then the column's, then the
    // system's.
    if (c && c->isCellHilited(row)) {
        const int fg = presParams()
                           .color(pp::HiliteForeground)
                           .value_or(colorOf(c->presParam(colpp::HiliteForeground), gfx::SysHighlightText));
        const int bg = presParams()
                           .color(pp::HiliteBackground)
                           .value_or(colorOf(c->presParam(colpp::HiliteBackground), gfx::SysHighlight));
        return {fg, bg};
    }
    return cellColors(row, column);
}

// ---- painting

void GridBrowse::paint(QPainter& p) {
    QWidget* w = widget();
    if (!w) return;
    const QPalette& pal = w->palette();
    p.fillRect(w->rect(), pal.color(QPalette::Window));
    const QRect content = contentRect();
    // The corner between the two scroll bars.
    if (hScroll_)
        p.fillRect(QRect(content.right() + 1, content.bottom() + 1, w->width(), w->height()),
                   pal.color(QPalette::Button));
    p.save();
    // Clipped to the content area, so columns cut at the right edge do not draw over the scroll
    // bars.
    p.setClipRect(content);
    const int headH = headingHeight();
    const int footH = footerHeight();
    const int rowH = rowHeight();
    const QFont dataF = dataFont();
    const QColor line = pal.color(QPalette::Mid);
    const QColor edge = pal.color(QPalette::Dark);
    for (const Placed& pc : placedColumns()) {
        const GridColumn* c = columns_.at(pc.column - 1);
        // Heading.
        const QRect hr(pc.x, 0, pc.width, headH);
        // Heading colours fall back to the palette's button colours.
        p.fillRect(hr, gfx::toQColor(colorOf(c->presParam(colpp::HeadingBackground),
                                             gfx::fromQColor(pal.color(QPalette::Button)))));
        p.setPen(edge);
        p.drawLine(hr.topRight(), hr.bottomRight());
        p.drawLine(hr.bottomLeft(), hr.bottomRight());
        p.setPen(gfx::toQColor(colorOf(c->presParam(colpp::HeadingForeground),
                                       gfx::fromQColor(pal.color(QPalette::ButtonText)))));
        p.setFont(fontOf(c->presParam(colpp::HeadingFont), w->font()));
        p.drawText(hr.adjusted(kTextPadding, 0, -kTextPadding, 0),
                   qtAlignment(c->alignment(colpp::HeadingAlign, colalign::Centre | colalign::VCentre)),
                   c->headingText());
        // Cells.
        p.setFont(dataF);
        const Qt::Alignment align = qtAlignment(c->alignment(colpp::DataAlign, colalign::VCentre));
        for (int r = 1; r <= rows_.size(); ++r) {
            const QRect cr(pc.x, headH + (r - 1) * rowH, pc.width, rowH);
            // A row that would start in the footer band is not drawn, nor are those after it.
            if (cr.top() >= content.height() - footH) break;
            const auto [fg, bg] = paintedColors(r, pc.column);
            p.fillRect(cr, gfx::toQColor(bg));
            p.setPen(gfx::toQColor(fg));
            p.drawText(cr.adjusted(kTextPadding, 0, -kTextPadding, 0), align | Qt::TextSingleLine,
                       rows_.at(r - 1).texts.value(pc.column - 1));
            p.setPen(line);
            p.drawLine(cr.topRight(), cr.bottomRight());
            p.drawLine(cr.bottomLeft(), cr.bottomRight());
        }
        // Footer.
        const QRect fr(pc.x, content.height() - footH, pc.width, footH);
        // Footer colours come from the column's footer parameters, falling back to the palette's
        // button colours.
        p.fillRect(fr, gfx::toQColor(colorOf(c->footer.presParams.get(colpp::FooterBackground),
                                             gfx::fromQColor(pal.color(QPalette::Button)))));
        p.setPen(edge);
        p.drawLine(fr.topLeft(), fr.topRight());
        p.drawLine(fr.topRight(), fr.bottomRight());
        p.setPen(gfx::toQColor(colorOf(c->footer.presParams.get(colpp::FooterForeground),
                                       gfx::fromQColor(pal.color(QPalette::ButtonText)))));
        p.setFont(fontOf(c->footer.presParams.get(colpp::FooterFont), w->font()));
        // The footer alignment is used when it is a number; otherwise the text is centred both
        // ways.
        const auto fa = c->footer.presParams.get(colpp::FooterAlign);
        p.drawText(fr.adjusted(kTextPadding, 0, -kTextPadding, 0),
                   qtAlignment(fa && fa->isNumber() ? static_cast<int>(fa->toNumber())
                                                    : colalign::Centre | colalign::VCentre),
                   c->footer.text);
    }
    p.restore();
}

// ---- widget and events

QWidget* GridBrowse::makeWidget(QWidget* parentWidget) {
    auto* w = new GridWidget(this, parentWidget);
    // The bars are children of the grid widget, and layoutBars places them in its strips.
    vbar_ = new QScrollBar(Qt::Vertical, w);
    hbar_ = new QScrollBar(Qt::Horizontal, w);
    for (QScrollBar* bar : {vbar_.data(), hbar_.data()}) {
        // The bars never take focus, so keys stay with the grid.
        bar->setFocusPolicy(Qt::NoFocus);
        // Without tracking, a drag leads to one move, made on release by onBarReleased.
        bar->setTracking(false);
        const bool vertical = bar == vbar_;
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, vertical](int action) { onBarAction(vertical, action); });
        connect(bar, &QScrollBar::sliderReleased, this, [this, vertical] { onBarReleased(vertical); });
    }
    return w;
}

void GridBrowse::applySettings() {
    layoutBars();
    updateScrollBars();
}

void GridBrowse::onBarAction(bool vertical, int action) {
    QPointer<GridBrowse> self(this);
    QScrollBar* bar = vertical ? vbar_ : hbar_;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            // Arrow and page clicks become navigation requests; horizontally, a page is one
            // column.
            navigate(vertical ? NavDown : NavRight);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            navigate(vertical ? NavUp : NavLeft);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            navigate(vertical ? NavPageDown : NavRight);
            break;
        case QAbstractSlider::SliderPageStepSub:
            navigate(vertical ? NavPageUp : NavLeft);
            break;
        case QAbstractSlider::SliderToMinimum:
            navigate(vertical ? NavTop : NavFirstColumn);
            break;
        case QAbstractSlider::SliderToMaximum:
            navigate(vertical ? NavBottom : NavLastColumn);
            break;
        default:
            return;  // a drag ends in onBarReleased
    }
    // The bar shows where the cursor is, not where the action would have put it.
    if (self && bar) bar->setSliderPosition(bar->value());
}

void GridBrowse::onBarReleased(bool vertical) {
    QScrollBar* bar = vertical ? vbar_ : hbar_;
    if (!bar) return;
    // The vertical slider position is taken as a source position, the horizontal one as a column
    // number.
    const int target = bar->sliderPosition();
    navigate(vertical ? NavToPosition : NavToColumn, target);
    // Puts the slider back to the value that updateScrollBars set.
    if (bar) bar->setSliderPosition(bar->value());
}

int GridBrowse::navigationOf(int key) const {
    switch (key) {
        case key::Down:
            return NavDown;
        case key::Up:
            return NavUp;
        case key::PgDn:
            return NavPageDown;
        case key::PgUp:
            return NavPageUp;
        // Ctrl+PgUp and Ctrl+Home both go to the top; Ctrl+PgDn and Ctrl+End both go to the
        // bottom.
        case kCtrlPgUp:
        case kCtrlHome:
            return NavTop;
        case kCtrlPgDn:
        case kCtrlEnd:
            return NavBottom;
        case key::Right:
            return NavRight;
        case key::Left:
            return NavLeft;
        case key::Home:
            return NavFirstColumn;
        case key::End:
            return NavLastColumn;
        default:
            // 0 means the key is not a navigation key.
            return 0;
    }
}

void GridBrowse::keyboard(int key) {
    QPointer<GridBrowse> self(this);
    // onKeyboard sees every key first and may destroy the part.
    if (onKeyboard) onKeyboard(key, this);
    if (!self || isDestroyed()) return;
    if (const int request = navigationOf(key)) {
        navigate(request);
        return;
    }
    // Enter selects only in row mode; in cell mode it is taken and does nothing.
    if (key == key::Enter) {
        if (cursorMode_ == RowCursor) itemSelected();
        return;
    }
    // Character codes 32 to 255 are swallowed; every other key goes to defaultKeyboard.
    if (key >= 32 && key <= 255) return;
    defaultKeyboard(key);
}

void GridBrowse::resize(QSize oldSize, QSize newSize) {
    // With onResize set, the bars are not laid out again and the rows are not refilled here.
    if (onResize)
        onResize(oldSize, newSize, this);
    else
        resizeView();
}

void GridBrowse::setInputFocus() {
    QPointer<GridBrowse> self(this);
    Part::setInputFocus();
    if (!self) return;
    // The highlight follows focus, because placeCursorHilite clears it when the widget lacks
    // focus.
    placeCursorHilite();
    invalidate();
}

void GridBrowse::killInputFocus() {
    QPointer<GridBrowse> self(this);
    Part::killInputFocus();
    if (!self) return;
    placeCursorHilite();
    invalidate();
}

int GridBrowse::rowAt(int y) const {
    const int headH = headingHeight();
    // 0 in the heading, in the footer, and below the last row read.
    if (y < headH || y >= contentRect().height() - footerHeight()) return 0;
    // Heading 22, rows 20, y 65: (65 - 22) / 20 + 1 = 3.
    const int row = (y - headH) / rowHeight() + 1;
    return row <= rows_.size() ? row : 0;
}

int GridBrowse::columnAt(int x) const {
    for (const Placed& p : placedColumns())
        if (x >= p.x && x < p.x + p.width) return p.column;
    return 0;
}

int GridBrowse::sizingEdgeAt(const QPoint& qt) const {
    // Sizing edges exist only in the heading band.
    if (qt.y() >= headingHeight()) return 0;
    for (const Placed& p : placedColumns())
        if (std::abs(qt.x() - (p.x + p.width)) <= kSizingGrip) return p.column;
    return 0;
}

void GridBrowse::lbDown(QPoint pos) {
    QPointer<GridBrowse> self(this);
    Part::lbDown(pos);
    if (!self || !widget()) return;
    // Converts back to Qt's top-down pixels for the hit tests.
    const QPoint q = toQtPoint(pos, widget()->height());
    const QRect content = contentRect();
    if (!content.contains(q)) return;
    if (q.y() < headingHeight()) {
        // A press near an edge starts sizing only when sizeCols_ is on; otherwise it counts as a
        // press on the heading.
        if (const int edge = sizingEdgeAt(q); edge && sizeCols_) {
            sizing_ = edge;
            sizingStartX_ = q.x();
            sizingStartWidth_ = columns_.at(edge - 1)->width();
            return;
        }
        // lbUp fires onHeadingSelected only when the button is released over this same column.
        headingPressed_ = columnAt(q.x());
        return;
    }
    const int row = rowAt(q.y());
    // Column 0, outside every column, moves the row only.
    if (row) moveToCell(row, columnAt(q.x()));
}

void GridBrowse::moveToCell(int row, int column) {
    QPointer<GridBrowse> self(this);
    const auto before = std::make_tuple(rowPos(), colPos_, rowRecord(rowPos()));
    // Like navigate, but with separate row and column requests so onNavigate sees each one; a
    // single itemMarked covers both.
    if (row != rowPos_) {
        if (onNavigate) onNavigate(NavToRow, row, this);
        if (!self || isDestroyed()) return;
        toRow(row);
    }
    if (column && column != colPos_) {
        if (onNavigate) onNavigate(NavToColumn, column, this);
        if (!self || isDestroyed()) return;
        toColumn(column);
    }
    if (std::make_tuple(rowPos(), colPos_, rowRecord(rowPos())) != before) itemMarked();
}

void GridBrowse::lbUp(QPoint pos) {
    QPointer<GridBrowse> self(this);
    Part::lbUp(pos);
    if (!self || !widget()) return;
    const QPoint q = toQtPoint(pos, widget()->height());
    if (sizing_) {
        sizing_ = 0;
        return;
    }
    const int pressed = headingPressed_;
    headingPressed_ = 0;
    // q.y() >= 0 rejects a release above the widget.
    if (pressed && q.y() >= 0 && q.y() < headingHeight() && columnAt(q.x()) == pressed) {
        GridColumn* c = columns_.at(pressed - 1);
        if (c->onHeadingSelected) c->onHeadingSelected(c);
    }
}

void GridBrowse::lbDblClick(QPoint pos) {
    QPointer<GridBrowse> self(this);
    Part::lbDblClick(pos);
    if (!self || !widget()) return;
    const QPoint q = toQtPoint(pos, widget()->height());
    const int row = rowAt(q.y());
    const int column = columnAt(q.x());
    if (row == 0 || column == 0) return;
    // The press before a double click has put the cursor there already,
    // unless the window system sent the double click alone.
    moveToCell(row, column);
    // The double-click actions run only when the cursor actually reached the cell.
    if (!self || isDestroyed() || rowPos() != row || colPos_ != column) return;
    GridColumn* c = columns_.at(column - 1);
    if (c->onDataDblClick) c->onDataDblClick(c, pos);
    if (self && !isDestroyed()) itemSelected();
}

void GridBrowse::motion(QPoint pos) {
    QPointer<GridBrowse> self(this);
    Part::motion(pos);
    if (!self || !widget()) return;
    const QPoint q = toQtPoint(pos, widget()->height());
    if (sizing_) {
        // The width follows the drag from its start and is never under kSmallestColumn: 80 wide at
        // x 200, dragged to x 170, gives 50.
        columns_.at(sizing_ - 1)->setWidth(qMax(kSmallestColumn, sizingStartWidth_ + q.x() - sizingStartX_));
        return;
    }
    // The sizing cursor shows only where sizing is allowed.
    if (sizeCols_ && sizingEdgeAt(q))
        widget()->setCursor(Qt::SplitHCursor);
    else
        widget()->unsetCursor();
}

void GridBrowse::wheel(QPoint pos, int delta) {
    QPointer<GridBrowse> self(this);
    Part::wheel(pos, delta);
    // One notch (120) moves 3 rows, and smaller deltas still move 3; a delta of -240 gives 6 moves
    // down.
    const int steps = qMax(1, std::abs(delta) / 120) * 3;
    // A positive delta goes up; the loop stops when a move destroys the part.
    for (int i = 0; i < steps && self && !isDestroyed(); ++i) navigate(delta > 0 ? NavUp : NavDown);
}

}  // namespace xb
