#pragma once
// A list box: a list of text items numbered from 1, with one or several marked.
// Marking items (click, arrow keys) runs itemMarked(); choosing one (double
// click, Enter) runs itemSelected(). It uses the keys that move in the list and
// Enter; Esc, Left, Right and the function keys go on to its parent.

#include <QList>
#include <QStringList>

#include "platform/gui/Part.h"

class QListWidget;

namespace xb {

class ListBox : public Part {
    Q_OBJECT
  public:
    ListBox(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
            const PresParams& presParams = {}, bool visible = true);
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

    // Marked items in ascending order; {} when none.
    QList<int> getData() const;
    void setData(const QList<int>& items);
    int topItem() const;
    void setTopItem(int position);

    QListWidget* listWidget() const;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    bool usesKey(int key) const override;

  private:
    QStringList items_;
    QList<int> marked_;
    bool multiple_ = false;
    bool syncing_ = false;
};

}  // namespace xb
