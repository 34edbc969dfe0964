#include "platform/gui/ListBox.h"

#include <QListWidget>
#include <algorithm>

#include "platform/gui/KeyCodes.h"

namespace xb {

ListBox::ListBox(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                 const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

QListWidget* ListBox::listWidget() const {
    return static_cast<QListWidget*>(widget());
}

void ListBox::setMultipleSelection(bool on) {
    multiple_ = on;
    if (isCreated()) applySettings();
}

int ListBox::addItem(const QString& text) {
    items_.append(text);
    if (isCreated()) listWidget()->addItem(text);
    return int(items_.size());
}

void ListBox::insItem(int position, const QString& text) {
    position = qBound(1, position, int(items_.size()) + 1);
    items_.insert(position - 1, text);
    for (int& m : marked_)
        if (m >= position) ++m;
    if (isCreated()) listWidget()->insertItem(position - 1, text);
}

void ListBox::delItem(int position) {
    if (position < 1 || position > items_.size()) return;
    items_.removeAt(position - 1);
    marked_.removeAll(position);
    for (int& m : marked_)
        if (m > position) --m;
    if (isCreated()) {
        syncing_ = true;
        delete listWidget()->takeItem(position - 1);
        syncing_ = false;
    }
}

void ListBox::setItem(int position, const QString& text) {
    if (position < 1 || position > items_.size()) return;
    items_[position - 1] = text;
    if (isCreated()) listWidget()->item(position - 1)->setText(text);
}

QString ListBox::getItem(int position) const {
    if (position < 1 || position > items_.size()) return QString();
    return items_.at(position - 1);
}

void ListBox::clear() {
    items_.clear();
    marked_.clear();
    if (isCreated()) {
        syncing_ = true;
        listWidget()->clear();
        syncing_ = false;
    }
}

int ListBox::numItems() const {
    return int(items_.size());
}

QList<int> ListBox::getData() const {
    return marked_;
}

void ListBox::setData(const QList<int>& items) {
    marked_.clear();
    for (int i : items)
        if (i >= 1 && i <= items_.size() && !marked_.contains(i)) marked_.append(i);
    if (!multiple_ && marked_.size() > 1) marked_ = {marked_.first()};
    std::sort(marked_.begin(), marked_.end());
    if (!isCreated()) return;
    syncing_ = true;
    QListWidget* l = listWidget();
    l->clearSelection();
    for (int i : marked_) l->item(i - 1)->setSelected(true);
    if (!marked_.isEmpty()) l->setCurrentRow(marked_.first() - 1, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

int ListBox::topItem() const {
    if (!isCreated() || items_.isEmpty()) return 0;
    const QListWidget* l = listWidget();
    QListWidgetItem* item = l->itemAt(QPoint(2, 2));
    return item ? l->row(item) + 1 : 1;
}

void ListBox::setTopItem(int position) {
    if (!isCreated() || position < 1 || position > items_.size()) return;
    listWidget()->scrollToItem(listWidget()->item(position - 1), QAbstractItemView::PositionAtTop);
}

QWidget* ListBox::makeWidget(QWidget* parentWidget) {
    auto* l = new QListWidget(parentWidget);
    l->addItems(items_);
    l->setSelectionMode(multiple_ ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    for (int i : marked_) l->item(i - 1)->setSelected(true);
    watchInner(l->viewport());
    QObject::connect(l, &QListWidget::itemSelectionChanged, this, [this] {
        if (syncing_) return;
        marked_.clear();
        for (QListWidgetItem* item : listWidget()->selectedItems())
            marked_.append(listWidget()->row(item) + 1);
        std::sort(marked_.begin(), marked_.end());
        if (!isDestroyed()) itemMarked();
    });
    QObject::connect(l, &QListWidget::itemActivated, this, [this](QListWidgetItem*) {
        if (!isDestroyed()) itemSelected();
    });
    return l;
}

void ListBox::applySettings() {
    listWidget()->setSelectionMode(multiple_ ? QAbstractItemView::MultiSelection
                                             : QAbstractItemView::SingleSelection);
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
        case key::Up + kKeyShift:
        case key::Down + kKeyShift:
            return true;
        default:
            return false;
    }
}

}  // namespace xb
