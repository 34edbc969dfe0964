// The menu bar's keyboard: opening, walking two levels of menus, choosing,
// closing, and which keys go on to the window's own key handler.

#include "MenuTestSupport.h"

using menutest::marked;
using menutest::showsHilited;
using menutest::TwoLevelBar;
namespace key = xb::key;

namespace {

constexpr int kAltB = key::AltA + 1;
constexpr int kAltC = key::AltA + 2;
constexpr int kAltG = key::AltA + 6;
constexpr int kAltM = key::AltA + 12;
constexpr int kAltP = key::AltA + 15;
constexpr int kAltQ = key::AltA + 16;
constexpr int kAltR = key::AltA + 17;

}  // namespace

TEST(MenuBarKeys, WalksTwoLevelsAndChooses) {
    TwoLevelBar w;
    // M opens the first menu with nothing marked; the key is used up.
    w.key('M');
    EXPECT_TRUE(w.bar->lActive);
    EXPECT_EQ(w.bar->nActive, 1);
    EXPECT_TRUE(w.alpha->isOpen());
    EXPECT_EQ(marked(w.alpha), 0);
    EXPECT_EQ(w.takeLog(), QStringList{"title 1"});
    EXPECT_TRUE(w.takeHandled().isEmpty());

    // Down marks the first item; again it skips the separator and the
    // disabled item and lands on the sub-menu item, which opens its menu.
    w.key(key::Down);
    EXPECT_EQ(marked(w.alpha), 1);
    EXPECT_TRUE(showsHilited(w.alpha, 1));
    w.key(key::Down);
    EXPECT_EQ(marked(w.alpha), 4);
    EXPECT_FALSE(showsHilited(w.alpha, 1));
    EXPECT_TRUE(w.more->isOpen());
    EXPECT_EQ(w.takeLog(), (QStringList{"mark alpha 1", "mark alpha 4"}));
    // The arrows act in the menu and reach the window's handler as well.
    EXPECT_EQ(w.takeHandled(), (QList<int>{key::Down, key::Down}));

    // Right enters the sub-menu and marks its first item.
    w.key(key::Right);
    EXPECT_EQ(w.bar->oActive, w.more);
    EXPECT_EQ(marked(w.more), 1);
    EXPECT_EQ(w.bar->nActive, 1);
    // Down skips "&Fit" (disabled) and the separator; Down wraps; Up wraps back.
    w.key(key::Down);
    EXPECT_EQ(marked(w.more), 4);
    w.key(key::Down);
    EXPECT_EQ(marked(w.more), 1);
    w.key(key::Up);
    EXPECT_EQ(marked(w.more), 4);
    EXPECT_EQ(w.takeLog(), (QStringList{"mark more 1", "mark more 4", "mark more 1", "mark more 4"}));

    // Left closes only the sub-menu; the parent keeps its marked item.
    w.key(key::Left);
    EXPECT_FALSE(w.more->isOpen());
    EXPECT_TRUE(w.alpha->isOpen());
    EXPECT_EQ(w.bar->oActive, w.alpha);
    EXPECT_EQ(marked(w.alpha), 4);
    EXPECT_TRUE(showsHilited(w.alpha, 4));
    // Right enters it again: the sub-menu opens again and shows its first item.
    w.key(key::Right);
    EXPECT_TRUE(w.more->isOpen());
    EXPECT_EQ(w.bar->oActive, w.more);
    EXPECT_EQ(marked(w.more), 1);
    w.takeLog();

    // Enter chooses: every menu closes and the bar ends before the item's
    // callback and action run; Enter reaches the handler too.
    w.takeHandled();
    w.key(key::Enter);
    EXPECT_EQ(w.takeLog(), (QStringList{"end", "select more 1", "run zoom"}));
    EXPECT_FALSE(w.bar->lActive);
    EXPECT_EQ(w.bar->nActive, 0);
    EXPECT_FALSE(w.alpha->isOpen());
    EXPECT_FALSE(w.more->isOpen());
    EXPECT_EQ(w.takeHandled(), QList<int>{key::Enter});
}

TEST(MenuBarKeys, ClosedBarOpensOnlyOnItsKeys) {
    TwoLevelBar w;
    // Keys of a closed bar that open nothing all go to the window.
    for (int k : {int(key::Esc), int(key::Enter), int(key::Down), int(key::Right), int('x')}) w.key(k);
    EXPECT_EQ(w.takeHandled(), (QList<int>{key::Esc, key::Enter, key::Down, key::Right, 'x'}));
    EXPECT_FALSE(w.bar->lActive);
    EXPECT_TRUE(w.takeLog().isEmpty());

    // Each of these opens the first menu and is used up; Esc closes it and is
    // used up too.
    for (int opener : {int(key::AltF10), int('M'), int('m'), 204, 236}) {
        SCOPED_TRACE(opener);
        w.key(opener);
        EXPECT_TRUE(w.bar->lActive);
        EXPECT_EQ(w.bar->nActive, 1);
        w.key(key::Esc);
        EXPECT_FALSE(w.bar->lActive);
        EXPECT_FALSE(w.alpha->isOpen());
        EXPECT_EQ(w.takeLog(), (QStringList{"title 1", "end"}));
        EXPECT_TRUE(w.takeHandled().isEmpty());
    }

    // With a menu open, M and Alt+F10 do nothing in it and go on.
    w.key(key::AltF10);
    w.key('M');
    w.key(key::AltF10);
    EXPECT_EQ(w.bar->nActive, 1);
    EXPECT_EQ(marked(w.alpha), 0);
    EXPECT_EQ(w.takeHandled(), (QList<int>{'M', key::AltF10}));
}

TEST(MenuBarKeys, RightAndLeftMoveBetweenTitles) {
    TwoLevelBar w;
    w.key(key::AltF10);
    w.key(key::Down);  // "&Open": no sub-menu
    w.key(key::Right);
    EXPECT_EQ(w.bar->nActive, 2);
    EXPECT_TRUE(w.gamma->isOpen());
    EXPECT_FALSE(w.alpha->isOpen());
    EXPECT_EQ(marked(w.gamma), 0);
    w.key(key::Right);  // after the last title: the first
    EXPECT_EQ(w.bar->nActive, 1);
    w.key(key::Left);  // before the first: the last
    EXPECT_EQ(w.bar->nActive, 2);
    w.key(key::Left);
    EXPECT_EQ(w.bar->nActive, 1);
    // Switching titles opens the new one without ending the bar.
    EXPECT_EQ(w.takeLog(),
              (QStringList{"title 1", "mark alpha 1", "title 2", "title 1", "title 2", "title 1"}));
}

TEST(MenuBarKeys, SingleTitleClosesOnRightAndLeft) {
    menutest::MenuWindow w;
    XMenu* m = w.menu(QStringLiteral("One"), QStringLiteral("one"));
    m->AddItem({QStringLiteral("Item")});
    auto* bar = new XMenuBar(w.dialog());
    bar->addItem(m);
    for (int k : {int(key::Right), int(key::Left)}) {
        w.key('M');
        w.key(k);
        EXPECT_FALSE(bar->lActive) << k;
        EXPECT_FALSE(m->isOpen()) << k;
    }
    bar->destroy();
}

TEST(MenuBarKeys, AltWithHotLetter) {
    TwoLevelBar w;
    // No menu open: the first title carrying the letter opens, with its first
    // selectable item marked; no match opens nothing. Never passed on.
    w.key(kAltQ);
    EXPECT_FALSE(w.bar->lActive);
    w.key(kAltG);
    EXPECT_EQ(w.bar->nActive, 2);
    EXPECT_EQ(marked(w.gamma), 1);
    EXPECT_TRUE(w.takeHandled().isEmpty());
    EXPECT_EQ(w.takeLog(), (QStringList{"title 2", "mark gamma 1"}));

    // Open: only the open menu's items are searched ("&Alpha" is not), and a
    // Cyrillic letter after "&" matches no Alt key: Alt+B finds "&bold".
    w.key(key::AltA);
    EXPECT_EQ(w.bar->nActive, 2);
    EXPECT_TRUE(w.takeLog().isEmpty());
    w.key(kAltB);
    EXPECT_EQ(w.takeLog(), (QStringList{"end", "select gamma 2", "run bold"}));
    EXPECT_TRUE(w.takeHandled().isEmpty());

    // A disabled item with the letter is skipped: nothing happens.
    w.key(key::AltA);
    EXPECT_EQ(w.bar->nActive, 1);
    EXPECT_EQ(marked(w.alpha), 1);
    w.takeLog();
    w.key(kAltP);
    EXPECT_TRUE(w.bar->lActive);
    EXPECT_EQ(marked(w.alpha), 1);
    EXPECT_TRUE(w.takeLog().isEmpty());

    // A sub-menu item with the letter is marked and entered: the bar presses
    // Right itself, and that Right reaches the window's handler.
    w.key(kAltM);
    EXPECT_EQ(w.bar->oActive, w.more);
    EXPECT_EQ(marked(w.more), 1);
    EXPECT_EQ(w.takeHandled(), QList<int>{key::Right});
    EXPECT_EQ(w.takeLog(), (QStringList{"mark alpha 4", "mark more 1"}));
    // In the sub-menu Alt+R chooses "&Reset"; Alt+C (only in the other menus) nothing.
    w.key(kAltC);
    EXPECT_TRUE(w.bar->lActive);
    w.key(kAltR);
    EXPECT_EQ(w.takeLog(), (QStringList{"end", "select more 4", "run reset"}));
    EXPECT_TRUE(w.takeHandled().isEmpty());
}

TEST(MenuBarKeys, MenusWithoutSelectableItemsTakeEveryKey) {
    menutest::MenuWindow w;
    XMenu* dull = w.menu(QStringLiteral("&Dull"), QStringLiteral("dull"));
    dull->AddItem({});
    dull->AddItem({QStringLiteral("&Off"), w.act(QStringLiteral("off")), 0, true});
    dull->AddItem({});
    XMenu* empty = w.menu(QStringLiteral("&Empty"), QStringLiteral("empty"));
    XMenu* offSub = w.menu(QStringLiteral("&Sub"), QStringLiteral("sub"));
    offSub->AddItem({QStringLiteral("&Deep")});
    dull->AddItem({offSub, {}, 0, true});  // a disabled sub-menu item
    auto* bar = new XMenuBar(w.dialog());
    bar->addItem(QList<XMenu*>{dull, empty});
    bar->SetMenuPresParam();

    const QList<int> keys = {key::Down, key::Up,   key::Enter, key::AltA + 3, key::AltA + 14, key::AltA + 18,
                             key::Down, key::Left, key::Up,    key::Right,    key::Down,      key::Enter};
    for (int title : {1, 2}) {
        SCOPED_TRACE(title);
        // Alt with the title's letter opens it and marks nothing.
        w.key(title == 1 ? key::AltA + 3 : key::AltA + 4);
        ASSERT_EQ(bar->nActive, title);
        XMenu* m = bar->getItem(title);
        for (int k : keys) {
            if (!bar->lActive) bar->switchActive(title);
            w.key(k);
            EXPECT_EQ(marked(m), 0) << k;
        }
        EXPECT_FALSE(offSub->isOpen());
        bar->deactivate();
    }
    EXPECT_FALSE(w.log.contains(QStringLiteral("run off")));

    // The mouse may rest on the disabled sub-menu item: Right does not enter
    // its (closed) sub-menu but opens the next title.
    bar->switchActive(1);
    dull->ItemMarked(dull->itemStatic(4));
    EXPECT_EQ(marked(dull), 4);
    w.key(key::Right);
    EXPECT_EQ(bar->nActive, 2);
    EXPECT_EQ(bar->oActive, empty);
    EXPECT_FALSE(offSub->isOpen());
    bar->destroy();
}

TEST(MenuBarKeys, RealKeyPressesTravelThroughTheWindow) {
    TwoLevelBar w;
    QWidget* window = w.shown.window();
    guitest::pressKey(guitest::keyTarget(window), Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(w.bar->nActive, 1);
    guitest::pressKey(guitest::keyTarget(window), Qt::Key_Down);
    EXPECT_EQ(marked(w.alpha), 1);
    guitest::pressKey(guitest::keyTarget(window), Qt::Key_Escape);
    EXPECT_FALSE(w.bar->lActive);
    guitest::pressKey(guitest::keyTarget(window), Qt::Key_Escape);
    EXPECT_EQ(w.takeHandled(), (QList<int>{key::Down, key::Esc}));
}

TEST(MenuBarKeys, KeysAfterDestroyAreDropped) {
    menutest::MenuWindow w;
    auto* bar = new XMenuBar(w.dialog());
    bar->destroy();
    w.key('M');
    w.key(key::Esc);
    EXPECT_TRUE(w.takeHandled().isEmpty());
}
