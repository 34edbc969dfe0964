#pragma once
// A combo box: an entry field with a list. Its size includes the dropped-down
// list: the closed box stands at the top of that rectangle (its height is
// editHeight()), and the list drops into the rest.
//
// Items are numbered from 1. Choosing an item (click in the list, or a key
// that changes the selection) runs itemSelected(); marking one in the open
// list runs itemMarked(). The combo box uses every key itself (Tab and
// Shift+Tab move the focus); nothing goes on to its parent.

#include <QList>
#include <QStringList>

#include "platform/gui/Part.h"

class QComboBox;

namespace xb {

class ComboBox : public Part {
    Q_OBJECT
  public:
    enum Type { Simple = 1, DropDown = 2, DropDownList = 3 };

    ComboBox(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
             const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("XbpComboBox"); }

    void setType(int type);
    int type() const { return type_; }
    // Presentation parameters of the entry-field part.
    void setEntryPresParams(const PresParams& presParams);
    const PresParams& entryPresParams() const { return entryPresParams_; }

    int addItem(const QString& text);  // returns the number of items
    void insItem(int position, const QString& text);
    void delItem(int position);
    void setItem(int position, const QString& text);
    QString getItem(int position) const;
    void clear();
    int numItems() const;

    // Selected items: {n}, or {} when none is selected.
    QList<int> getData() const;
    void setData(const QList<int>& items);
    // The text of the entry part.
    QString editBuffer() const;
    void setEditBuffer(const QString& text);

    // Height of the closed box.
    int editHeight() const;

    QComboBox* comboBox() const;
    bool containsFocus() const override;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    void applyPresParams() override;
    QRect qtGeometry(const QPointF& pos, const QSizeF& size, int areaHeight) const override;
    bool usesKey(int key) const override;
    QWidget* keyTarget() const override;

  private:
    int type_ = DropDownList;
    PresParams entryPresParams_;
    QStringList items_;
    int selected_ = 0;
    QString editText_;
};

}  // namespace xb
