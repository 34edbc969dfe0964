#pragma once
// A list box: a list of text items numbered from 1, with one or several marked.
// Marking items (click, arrow keys) runs itemMarked(); choosing one (double
// click, Enter) runs itemSelected(). It uses the keys that move in the list and
// Enter; Esc, Left, Right and the function keys go on to its parent.
//
// A long list is given as a count and a function that makes the text of an
// item (setItems): the list asks only for the items it shows, so a list of a
// hundred thousand items costs no more to fill than one of ten. Every item
// is one line high.

#include <QList>
#include <QStringList>
#include <functional>

#include "platform/gui/Part.h"

class QListView;

namespace xb {

class ListBoxModel;

class ListBox : public Part {
    Q_OBJECT
  public:
    using ItemText = std::function<QString(int position)>;

    ListBox(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
            const PresParams& presParams = {}, bool visible = true);
    ~ListBox() override;
    QString className() const override { return QStringLiteral("ListBox"); }

    void setMultipleSelection(bool on);
    bool multipleSelection() const { return multiple_; }

    int addItem(const QString& text);  // returns the number of items
    void insItem(int position, const QString& text);
    void delItem(int position);
    void setItem(int position, const QString& text);
    QString getItem(int position) const;
    void clear();
    int numItems() const;
    // Replaces every item by `count` items whose texts `text` makes when they
    // are needed (position 1 to count); nothing is marked afterwards. The
    // texts must stay the same until the next change of the items. A function
    // asked for an item it no longer has gives "" (an exception it throws
    // counts as that).
    void setItems(int count, ItemText text);

    // Marked items in ascending order; {} when none.
    QList<int> getData() const;
    void setData(const QList<int>& items);
    int topItem() const;
    void setTopItem(int position);

    // Suspends repainting (false) while the list is refilled; true repaints
    // the list once.
    void setRepainting(bool on);

    QListView* listView() const;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    bool usesKey(int key) const override;

  private:
    friend class ListBoxModel;
    // Items given by a function become plain texts (before a single item changes).
    void materialise();
    void showMarked();

    QStringList items_;
    int count_ = 0;  // the number of items given by itemText_
    ItemText itemText_;
    QList<int> marked_;
    bool multiple_ = false;
    bool syncing_ = false;
    ListBoxModel* model_ = nullptr;
};

}  // namespace xb
