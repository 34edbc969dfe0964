// The popup menu: items and sizes, marking and choosing, opening and closing.

#include "MenuTestSupport.h"
#include "ui/Bitmaps.h"
#include "ui/SharedColors.h"

using menutest::marked;
using menutest::MenuWindow;
using menutest::showsHilited;

namespace {

int width(const QString& text) {
    gfx::PresentationSpace ps;
    ps.setFont(*SystemFont());
    return TEXTSIZE(ps, text).width();
}

QSize outer(const XMenu* m) {
    return m->LowerBaseDark->currentSize();
}

}  // namespace

TEST(XMenuItems, SeparatorsAndDefaults) {
    MenuWindow w;
    XMenu* m = w.menu(QStringLiteral("M"), QStringLiteral("m"));
    EXPECT_EQ(m->ElemHeight, 20);
    EXPECT_EQ(outer(m), QSize(0, 6));
    EXPECT_EQ(m->AddItem({QStringLiteral("Caption\tF5")}), 1);
    const int accelPos = m->AccelPos, accelSize = m->AccelSize;
    const QSize before = outer(m);
    // No caption, a blank caption: separators, 10 pixels each; the
    // accelerator column stays.
    EXPECT_EQ(m->AddItem(), 2);
    EXPECT_EQ(m->AddItem({QStringLiteral("   ")}), 3);
    EXPECT_EQ(outer(m), before + QSize(0, 20));
    EXPECT_EQ(m->AccelPos, accelPos);
    EXPECT_EQ(m->AccelSize, accelSize);
    EXPECT_TRUE(m->GetItem(3).isSeparator());
    // A caption alone gets an action that does nothing, no icon, enabled.
    m->AddItem({QStringLiteral("Only")});
    EXPECT_TRUE(bool(m->GetItem(4).action));
    EXPECT_EQ(m->GetItem(4).bitmap, 0);
    EXPECT_TRUE(m->IsItemEnabled(4));
    // GetItem gives the stored item itself.
    m->GetItem(4).disabled = true;
    EXPECT_FALSE(m->IsItemEnabled(4));
}

TEST(XMenuItems, AcceleratorColumnAndSizes) {
    MenuWindow w;
    XMenu* m = w.menu(QStringLiteral("M"), QStringLiteral("m"));
    m->AddItem({QStringLiteral("Печат\tCtrl-P")});
    const int t = width(QStringLiteral("Печат")), a = width(QStringLiteral("Ctrl-P"));
    EXPECT_EQ(m->AccelPos, 24 + t);
    EXPECT_EQ(m->AccelSize, 10 + a);
    EXPECT_EQ(m->Statics[0]->currentSize().width(), t + a + 38);
    EXPECT_EQ(outer(m).width(), t + a + 44);
    // Two Tabs: only the text after the second is the accelerator text.
    m->AddItem({QStringLiteral("Much longer caption\tX\tShift+Ctrl+F12")});
    EXPECT_EQ(m->AccelPos, 24 + width(QStringLiteral("Much longer caption\tX")));
    EXPECT_EQ(m->AccelSize, 10 + width(QStringLiteral("Shift+Ctrl+F12")));
    // The column only grows.
    m->DelItem(2);
    EXPECT_EQ(m->AccelSize, 10 + width(QStringLiteral("Shift+Ctrl+F12")));

    // Three text items and a separator: Base 74 high, the outer frame 76; the
    // first item at y 52, the separator at y 2.
    XMenu* n = w.menu(QStringLiteral("N"), QStringLiteral("n"));
    for (const char* c : {"One", "Two", "Three"}) n->AddItem({QString::fromLatin1(c)});
    n->AddItem({});
    EXPECT_EQ(n->Base->currentSize().height(), 74);
    EXPECT_EQ(outer(n).height(), 76);
    EXPECT_EQ(n->Statics[0]->currentPos(), QPoint(2, 52));
    EXPECT_EQ(n->Statics[3]->currentPos(), QPoint(2, 2));
    // DelItem: the items above move down by its height, those below stay.
    n->DelItem(2);
    EXPECT_EQ(n->NumItems(), 3);
    EXPECT_EQ(n->Statics[0]->currentPos(), QPoint(2, 32));
    EXPECT_EQ(n->Statics[1]->currentPos(), QPoint(2, 12));
    EXPECT_EQ(n->Statics[2]->currentPos(), QPoint(2, 2));
    EXPECT_EQ(outer(n), n->Base->currentSize() + QSize(2, 2));
}

TEST(XMenuMarking, DisabledSeparatorAndSubMenuItems) {
    MenuWindow w;
    XMenu* sub = w.menu(QStringLiteral("Sub"), QStringLiteral("sub"));
    sub->AddItem({QStringLiteral("Inner")});
    XMenu* m = w.menu(QStringLiteral("M"), QStringLiteral("m"));
    m->AddItem({sub});
    m->AddItem({QStringLiteral("Off"), w.act(QStringLiteral("off")), 0, true});
    m->AddItem({});
    m->AddItem({QStringLiteral("On"), w.act(QStringLiteral("on"))});
    m->Popup();

    m->ItemMarked(m->itemStatic(1));
    EXPECT_TRUE(sub->isOpen());
    EXPECT_EQ(sub->CallerID, m);
    // A disabled item: the previous one goes back to normal and its sub-menu
    // closes, no callback runs, and the disabled item becomes LastItem.
    m->ItemMarked(m->itemStatic(2));
    EXPECT_FALSE(sub->isOpen());
    EXPECT_FALSE(showsHilited(m, 1));
    EXPECT_FALSE(showsHilited(m, 2));
    EXPECT_EQ(marked(m), 2);
    m->ItemMarked(m->itemStatic(2));
    // A separator counts as enabled for marking.
    m->ItemMarked(m->itemStatic(3));
    EXPECT_EQ(w.takeLog(), (QStringList{"mark m 1", "mark m 3"}));

    // Releasing the button on a separator, a disabled item or a sub-menu item
    // chooses nothing; on a text item it chooses.
    for (int n : {1, 2, 3}) m->itemStatic(n)->lbUp(QPoint(3, 3));
    EXPECT_TRUE(m->isOpen());
    EXPECT_TRUE(w.takeLog().isEmpty());
    m->itemStatic(4)->lbUp(QPoint(3, 3));
    EXPECT_FALSE(m->isOpen());
    EXPECT_EQ(w.takeLog(), (QStringList{"select m 4", "run on"}));
}

TEST(XMenuMarking, MouseMotionFollowsOnlyWhileOpen) {
    MenuWindow w;
    XMenu* m = w.menu(QStringLiteral("M"), QStringLiteral("m"));
    m->AddItem({QStringLiteral("One")});
    m->AddItem({QStringLiteral("Two")});
    m->Popup();
    m->itemStatic(2)->motion(QPoint(5, 5));
    EXPECT_EQ(marked(m), 2);
    EXPECT_TRUE(showsHilited(m, 2));
    m->itemStatic(2)->motion(QPoint(6, 5));  // no new mark over the marked item
    m->UnPopUp();
    EXPECT_EQ(marked(m), 0);
    EXPECT_FALSE(showsHilited(m, 2));
    m->itemStatic(1)->motion(QPoint(5, 5));
    EXPECT_EQ(marked(m), 0);
    EXPECT_EQ(w.takeLog(), QStringList{"mark m 2"});
}

TEST(XMenuMarking, DisableTheMarkedItemOfAnOpenMenu) {
    MenuWindow w;
    XMenu* m = w.menu(QStringLiteral("M"), QStringLiteral("m"));
    m->AddItem({QStringLiteral("One")});
    m->Popup(nullptr, QPointF(0, 0), 1);
    ASSERT_TRUE(showsHilited(m, 1));
    m->DisableItem(1);
    EXPECT_EQ(m->Statics[0]->picture(), m->NormalBitmaps[0].drawableImage());
    EXPECT_EQ(marked(m), 1);
    m->itemStatic(1)->motion(QPoint(5, 5));
    EXPECT_FALSE(showsHilited(m, 1));
    m->EnableItem(1);
    EXPECT_TRUE(m->IsItemEnabled(1));
}

TEST(XMenuPlacement, UnderTheTitleAndNextToTheItem) {
    menutest::TwoLevelBar w;
    w.bar->switchActive(1);
    xb::Static* title = w.bar->aStatics[0];
    const QPoint barPos = w.bar->currentPos();
    // The outer frame starts one pixel left of the title, its top row on the
    // bar's bottom row.
    EXPECT_EQ(w.alpha->LowerBaseDark->currentPos().x(), title->currentPos().x() - 1);
    EXPECT_EQ(w.alpha->LowerBaseDark->currentPos().y() + outer(w.alpha).height() - 1, barPos.y());

    // The sub-menu's first item lines up with the marked item; its frame
    // overlaps the parent's right edge by 7 pixels.
    w.alpha->ItemMarked(w.alpha->itemStatic(4));
    ASSERT_TRUE(w.more->isOpen());
    QWidget* item = w.alpha->itemStatic(4)->widget();
    QWidget* first = w.more->itemStatic(1)->widget();
    EXPECT_EQ(first->mapToGlobal(QPoint(0, 0)).y(), item->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(w.more->LowerBaseDark->currentPos().x(),
              w.alpha->LowerBaseDark->currentPos().x() + outer(w.alpha).width() - 7);
    // The open menus lie above the drawing area and the sub-menu above its parent.
    QWidget* window = w.shown.window();
    const QPoint inSub = first->mapTo(window, QPoint(2, 2));
    EXPECT_EQ(window->childAt(inSub), first);

    // UnPopUp without the flag closes the menu and its sub-menu but leaves the
    // bar open.
    w.alpha->UnPopUp();
    EXPECT_FALSE(w.more->isOpen());
    EXPECT_TRUE(w.bar->lActive);
}

TEST(XMenuItems, SetTitleKeepsTheBarCaption) {
    menutest::TwoLevelBar w;
    EXPECT_TRUE(w.alpha->SetTitle(QStringLiteral("Other")));
    EXPECT_EQ(w.alpha->GetTitle(), QStringLiteral("Other"));
    EXPECT_EQ(w.bar->aStatics[0]->caption(), QStringLiteral(" &Alpha "));
}
