/*
 * Keeps its items, the 1-based selection (0 for none) and the edit text in fields that are valid
 * before the QComboBox exists, and mirrors each change into the box once it is created. Changes
 * made from code block the box's signals and then reapply the stored selection. User choices
 * arrive through the activated, highlighted and currentIndexChanged signals. The Qt widget covers
 * only the closed box; the requested height also decides how many list rows are visible.
 */
#include "platform/gui/ComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

#include "platform/gui/Geometry.h"
#include "platform/gui/KeyCodes.h"

namespace xb {

ComboBox::ComboBox(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                   const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

QComboBox* ComboBox::comboBox() const {
    return static_cast<QComboBox*>(widget());
}

// The open list is a separate popup window, so focus there also counts as focus in the combo box.
bool ComboBox::containsFocus() const {
    if (Part::containsFocus()) return true;
    const QComboBox* box = comboBox();
    const QWidget* popup = QApplication::activePopupWidget();
    return box && popup && popup == box->view()->window();
}

void ComboBox::setType(int type) {
    type_ = type;
    if (isCreated()) applySettings();
}

void ComboBox::setEntryPresParams(const PresParams& presParams) {
    entryPresParams_ = presParams;
    if (isCreated()) applyPresParams();
}

// The current index is set again to the stored selection, because Qt selects the first item added
// to an empty box.
int ComboBox::addItem(const QString& text) {
    items_.append(text);
    if (isCreated()) {
        const QSignalBlocker block(comboBox());
        comboBox()->addItem(text);
        comboBox()->setCurrentIndex(selected_ - 1);
    }
    return int(items_.size());
}

void ComboBox::insItem(int position, const QString& text) {
    // Out-of-range positions are clamped: with 3 items, 0 inserts first and 10 appends as item 4.
    // A selection at or after the position moves down one, so selection 2 with an insert at 2
    // becomes 3.
    position = qBound(1, position, int(items_.size()) + 1);
    items_.insert(position - 1, text);
    if (selected_ >= position) ++selected_;
    if (isCreated()) {
        const QSignalBlocker block(comboBox());
        comboBox()->insertItem(position - 1, text);
        comboBox()->setCurrentIndex(selected_ - 1);
    }
}

void ComboBox::delItem(int position) {
    if (position < 1 || position > items_.size()) return;
    items_.removeAt(position - 1);
    // Deleting the selected item leaves nothing selected; deleting an item above the selection
    // shifts the selection up by one.
    if (selected_ == position)
        selected_ = 0;
    else if (selected_ > position)
        --selected_;
    if (isCreated()) {
        const QSignalBlocker block(comboBox());
        comboBox()->removeItem(position - 1);
        comboBox()->setCurrentIndex(selected_ - 1);
    }
}

void ComboBox::setItem(int position, const QString& text) {
    if (position < 1 || position > items_.size()) return;
    items_[position - 1] = text;
    if (isCreated()) comboBox()->setItemText(position - 1, text);
}

QString ComboBox::getItem(int position) const {
    if (position < 1 || position > items_.size()) return QString();
    return items_.at(position - 1);
}

void ComboBox::clear() {
    items_.clear();
    selected_ = 0;
    if (isCreated()) {
        const QSignalBlocker block(comboBox());
        comboBox()->clear();
        comboBox()->setCurrentIndex(-1);
    }
}

int ComboBox::numItems() const {
    return int(items_.size());
}

QList<int> ComboBox::getData() const {
    if (selected_ >= 1 && selected_ <= items_.size()) return {selected_};
    return {};
}

// Only the first entry counts. An empty list or an out-of-range number clears the selection.
void ComboBox::setData(const QList<int>& items) {
    selected_ = 0;
    if (!items.isEmpty() && items.first() >= 1 && items.first() <= items_.size()) selected_ = items.first();
    if (isCreated()) {
        const QSignalBlocker block(comboBox());
        comboBox()->setCurrentIndex(selected_ - 1);
    }
}

QString ComboBox::editBuffer() const {
    if (!isCreated()) return selected_ ? items_.at(selected_ - 1) : editText_;
    return comboBox()->currentText();
}

void ComboBox::setEditBuffer(const QString& text) {
    editText_ = text;
    // Only an editable box shows the text, but it is kept for makeWidget() in either case.
    if (isCreated() && comboBox()->isEditable()) comboBox()->setEditText(text);
}

int ComboBox::editHeight() const {
    // Font height plus 6, at least 20: a 16-pixel font gives 22, and a 12-pixel font gives 20.
    return qMax(20, QFontMetrics(font()).height() + 6);
}

QWidget* ComboBox::makeWidget(QWidget* parentWidget) {
    auto* c = new QComboBox(parentWidget);
    c->setEditable(type_ != DropDownList);
    c->addItems(items_);
    c->setCurrentIndex(selected_ - 1);
    // The stored edit text is shown only when no item is selected, since a selected item supplies
    // its own text.
    if (c->isEditable() && selected_ == 0) c->setEditText(editText_);
    QObject::connect(c, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        selected_ = index + 1;
        if (!isDestroyed()) itemSelected();
    });
    QObject::connect(c, qOverload<int>(&QComboBox::highlighted), this, [this](int) {
        if (!isDestroyed()) itemMarked();
    });
    // Keeps selected_ in step with the widget, and an index of -1 (none) becomes 0. Changes made
    // from code block this signal, so those callers set selected_ themselves.
    QObject::connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     [this](int index) { selected_ = index + 1; });
    return c;
}

void ComboBox::applySettings() {
    QComboBox* c = comboBox();
    const bool editable = type_ != DropDownList;
    if (c->isEditable() != editable) {
        c->setEditable(editable);
        if (editable) watchInner(c->lineEdit());
    }
    if (c->lineEdit()) watchInner(c->lineEdit());
    // The list gets the requested height less the closed box, in rows of font height plus 2. A
    // 150-high box with a 16-pixel font shows 128 / 18 = 7 items, and never fewer than 1.
    const int listHeight = qRound(requestedSize().height()) - editHeight();
    const int rowHeight = qMax(1, QFontMetrics(font()).height() + 2);
    c->setMaxVisibleItems(qMax(1, listHeight / rowHeight));
    applyPresParams();
}

void ComboBox::applyPresParams() {
    Part::applyPresParams();
    QComboBox* c = comboBox();
    // Entry parameters set the colours and font of the line edit only. A drop-down list has no
    // line edit and is left alone.
    if (!c || !c->lineEdit() || entryPresParams_.isEmpty()) return;
    QPalette pal = c->lineEdit()->palette();
    if (auto fg = entryPresParams_.color(pp::Foreground)) pal.setColor(QPalette::Text, qColorOf(*fg));
    if (auto bg = entryPresParams_.color(pp::Background)) pal.setColor(QPalette::Base, qColorOf(*bg));
    c->lineEdit()->setPalette(pal);
    if (auto f = entryPresParams_.get(pp::Font); f && f->isText())
        c->lineEdit()->setFont(fontFromCompoundName(f->toText()));
}

QRect ComboBox::qtGeometry(const QPointF& pos, const QSizeF& size, int areaHeight) const {
    QRect r = toQtRect(pos, size, areaHeight);
    // The Qt widget keeps the top of the requested rectangle but gets only the closed box's
    // height.
    r.setHeight(editHeight());
    return r;
}

bool ComboBox::usesKey(int) const {
    return true;
}

QWidget* ComboBox::keyTarget() const {
    return widget();
}

}  // namespace xb
