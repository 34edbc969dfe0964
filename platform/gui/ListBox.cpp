/*
 * Shows a ListBox's items in a QListView through ListBoxModel, which reads positions 1.. as rows
 * 0.. and is told of each insert, removal and reset around the change to the items. Items are held
 * either as plain texts in items_ or as a count and a function; any single-item change first turns
 * the latter into texts. marked_ keeps the marked positions sorted and is pushed into the view's
 * selection by showMarked. Meanwhile syncing_ stops the view's selectionChanged handler from
 * rewriting marked_ while the code moves rows or the selection itself.
 */
#include "platform/gui/ListBox.h"

#include <QAbstractListModel>
#include <QListView>
#include <algorithm>

#include "platform/gui/KeyCodes.h"

namespace xb {

// The items of a list box as the view sees them: rows 0.. for positions 1..
class ListBoxModel : public QAbstractListModel {
  public:
    ListBoxModel(ListBox* list, QObject* parent) : QAbstractListModel(parent), list_(list) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : list_->numItems();
    }
    // The view asks for rows as it paints, so with a function each visible row costs one call of
    // it and hidden rows cost none.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
        return list_->getItem(index.row() + 1);
    }

    // Each begin/end pair must bracket the change to items_ exactly, so that the view's rows and
    // selection shift with it.
    void inserting(int row) { beginInsertRows(QModelIndex(), row, row); }
    void inserted() { endInsertRows(); }
    void removing(int row) { beginRemoveRows(QModelIndex(), row, row); }
    void removed() { endRemoveRows(); }
    void resetting() { beginResetModel(); }
    void reset() { endResetModel(); }
    void changedRow(int row) { emit dataChanged(index(row), index(row)); }

  private:
    ListBox* list_;
};

ListBox::ListBox(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                 const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {
    model_ = new ListBoxModel(this, this);
}

ListBox::~ListBox() = default;

QListView* ListBox::listView() const {
    return static_cast<QListView*>(widget());
}

void ListBox::setMultipleSelection(bool on) {
    multiple_ = on;
    if (isCreated()) applySettings();
}

// Calls the function once per item, count_ calls in all, then drops it; numItems then counts
// items_.
void ListBox::materialise() {
    if (!itemText_) return;
    QStringList texts;
    texts.reserve(count_);
    for (int i = 1; i <= count_; ++i) texts.append(itemText_(i));
    items_ = std::move(texts);
    itemText_ = nullptr;
    count_ = 0;
}

int ListBox::addItem(const QString& text) {
    materialise();
    // On an empty list the new row is 0 and addItem returns 1.
    const int row = int(items_.size());
    model_->inserting(row);
    items_.append(text);
    model_->inserted();
    return int(items_.size());
}

void ListBox::insItem(int position, const QString& text) {
    materialise();
    // Out-of-range positions clamp to 1..n+1: with 3 items, 0 inserts first and 10 appends as the
    // fourth.
    position = qBound(1, position, int(items_.size()) + 1);
    // Marks at or after the position move up by one before the row goes in, so marked_ agrees with
    // the selection the view shifts: marks {2, 5} with an insert at 2 become {3, 6}.
    for (int& m : marked_)
        if (m >= position) ++m;
    syncing_ = true;
    model_->inserting(position - 1);
    items_.insert(position - 1, text);
    model_->inserted();
    syncing_ = false;
}

void ListBox::delItem(int position) {
    // Checked before materialise, so an out-of-range delete leaves a function-given list as it is.
    if (position < 1 || position > numItems()) return;
    materialise();
    // A deleted item loses its mark and later marks move down: marks {2, 5} with a delete at 2
    // become {4}.
    marked_.removeAll(position);
    for (int& m : marked_)
        if (m > position) --m;
    syncing_ = true;
    model_->removing(position - 1);
    items_.removeAt(position - 1);
    model_->removed();
    syncing_ = false;
}

void ListBox::setItem(int position, const QString& text) {
    if (position < 1 || position > numItems()) return;
    materialise();
    items_[position - 1] = text;
    model_->changedRow(position - 1);
}

QString ListBox::getItem(int position) const {
    if (position < 1 || position > numItems()) return QString();
    if (!itemText_) return items_.at(position - 1);
    // The view asks for texts while it paints, also from the event loop of a
    // box that its owner's code opened half-way through a change of what the
    // items stand for: an item the function no longer has is shown empty
    // until the items are given anew, and nothing escapes into the paint.
    try {
        return itemText_(position);
    } catch (...) {
        return QString();
    }
}

void ListBox::clear() {
    setItems(0, nullptr);
}

void ListBox::setItems(int count, ItemText text) {
    syncing_ = true;
    model_->resetting();
    items_.clear();
    // A count of 0 or less drops the function and leaves an empty list, which is what clear relies
    // on.
    itemText_ = count > 0 ? std::move(text) : nullptr;
    count_ = itemText_ ? count : 0;
    marked_.clear();
    model_->reset();
    syncing_ = false;
}

int ListBox::numItems() const {
    return itemText_ ? count_ : int(items_.size());
}

QList<int> ListBox::getData() const {
    return marked_;
}

void ListBox::setData(const QList<int>& items) {
    marked_.clear();
    // Keeps only positions in range, each once; a single-selection list keeps the first one given,
    // not the smallest, so {5, 2} leaves {5}.
    const int n = numItems();
    for (int i : items)
        if (i >= 1 && i <= n && !marked_.contains(i)) marked_.append(i);
    if (!multiple_ && marked_.size() > 1) marked_ = {marked_.first()};
    std::sort(marked_.begin(), marked_.end());
    showMarked();
}

void ListBox::showMarked() {
    if (!isCreated()) return;
    syncing_ = true;
    QListView* l = listView();
    QItemSelectionModel* s = l->selectionModel();
    QItemSelection selection;
    for (int i : marked_) selection.select(model_->index(i - 1), model_->index(i - 1));
    // ClearAndSelect replaces the whole selection; the current item moves to the first mark with
    // NoUpdate so that moving it does not change the selection.
    s->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!marked_.isEmpty())
        s->setCurrentIndex(model_->index(marked_.first() - 1), QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

int ListBox::topItem() const {
    if (!isCreated() || numItems() == 0) return 0;
    // The item under a point just inside the top left of the viewport; when none is there, 1.
    const QModelIndex top = listView()->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() + 1 : 1;
}

void ListBox::setTopItem(int position) {
    if (!isCreated() || position < 1 || position > numItems()) return;
    listView()->scrollTo(model_->index(position - 1), QAbstractItemView::PositionAtTop);
}

void ListBox::setRepainting(bool on) {
    if (!isCreated()) return;
    listView()->setUpdatesEnabled(on);
    // Re-enabling updates does not repaint by itself, so one update of the viewport shows the
    // refilled list.
    if (on) listView()->viewport()->update();
}

QWidget* ListBox::makeWidget(QWidget* parentWidget) {
    auto* l = new QListView(parentWidget);
    // Every item is one line of text: the view measures one of them, not all.
    l->setUniformItemSizes(true);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setModel(model_);
    l->setSelectionMode(multiple_ ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    // Mouse events go to the viewport, not to the QListView, so the part's event filter must watch
    // it too.
    watchInner(l->viewport());
    // Rebuilt from the view after each selection change the code did not make itself, then sorted;
    // itemMarked runs unless the part is already destroyed.
    QObject::connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (syncing_) return;
        marked_.clear();
        for (const QModelIndex& index : listView()->selectionModel()->selectedRows())
            marked_.append(index.row() + 1);
        std::sort(marked_.begin(), marked_.end());
        if (!isDestroyed()) itemMarked();
    });
    // Any activation of an item by the view runs the part's itemSelected.
    QObject::connect(l, &QAbstractItemView::activated, this, [this](const QModelIndex&) {
        if (!isDestroyed()) itemSelected();
    });
    return l;
}

void ListBox::applySettings() {
    listView()->setSelectionMode(multiple_ ? QAbstractItemView::MultiSelection
                                           : QAbstractItemView::SingleSelection);
    // Re-applies the marks after the selection mode is set.
    showMarked();
}

bool ListBox::usesKey(int key) const {
    if (key >= 32 && key <= 255) return true;  // Space marks, letters search
    switch (key) {
        case key::Enter:
        case key::Up:
        case key::Down:
        case key::PgUp:
        case key::PgDn:
        case key::Home:
        case key::End:
        // Shift+Up and Shift+Down are taken as well; any key not listed returns false and goes to
        // the parent.
        case key::Up + kKeyShift:
        case key::Down + kKeyShift:
            return true;
        default:
            return false;
    }
}

}  // namespace xb
