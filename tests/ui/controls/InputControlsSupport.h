#pragma once
// Helpers of the input control tests: readable values, and an entry field
// bound to a variable in a shown dialog, with the input focus.

#include <gtest/gtest.h>

#include <QList>
#include <optional>
#include <ostream>

#include "common/QtPrinters.h"
#include "common/GuiTestSupport.h"
#include "platform/text/Cp1251.h"
#include "platform/vars/Value.h"
#include "ui/controls/XbpGet.h"

namespace vars {
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << typeName(v.type()) << ' ' << '"' << v.display().toStdString() << '"';
}
}  // namespace vars

namespace inputtest {

using vars::Value;

// Insert mode is process-wide: every test sets the one it needs and leaves it off.
struct InsertMode {
    explicit InsertMode(bool on) { InvisibleGet::setInsertMode(on); }
    ~InsertMode() { InvisibleGet::setInsertMode(false); }
};

// An entry field over `bound`, created, showing the bound value; focused
// unless asked otherwise. Keys the owner's keyboard callback gets are kept in
// ownerKeys, with the field's value at that moment in ownerValues.
struct Field {
    guitest::ShownDialog dialog;
    Value bound;
    XbpGet* get = nullptr;
    QList<int> ownerKeys;
    QList<Value> ownerValues;

    Field(const Value& initial, const std::optional<QString>& picture, bool focus = true) : bound(initial) {
        get = new XbpGet(dialog.area(), nullptr, QPointF(10, 10), QSizeF(300, 24));
        get->dataLink = xb::bindTo(bound);
        if (picture) get->setPicture(Value(*picture));
        get->create();
        get->onKeyboard = [this](int key, xb::Part*) {
            ownerKeys << key;
            ownerValues << get->value;
        };
        get->SetData();
        if (focus) takeFocus();
    }
    void takeFocus() const {
        get->widget()->setFocus(Qt::OtherFocusReason);
        guitest::settle();
        EXPECT_TRUE(get->Get->hasFocus());
    }
    void type(const QString& s) const {
        for (QChar c : s) get->Keyboard(text::toCp1251(c));
    }
    void keys(std::initializer_list<int> codes) const {
        for (int k : codes) get->Keyboard(k);
    }
    // Cursor to place p (1-based) with Home and Right.
    void cursorTo(int p) const {
        get->Keyboard(xb::key::Home);
        for (int i = 1; i < p; ++i) get->Keyboard(xb::key::Right);
    }
    QString shown() const { return get->editBuffer(); }
    QPoint marked() const { return get->queryMarked(); }
    int pos() const { return get->Get->pos(); }
};

}  // namespace inputtest
