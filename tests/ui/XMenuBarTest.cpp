// The menu bar: its place and titles, the mouse, colours and its end.

#include <QMouseEvent>

#include "MenuTestSupport.h"
#include "ui/ColorArithmetic.h"
#include "ui/SharedColors.h"

using menutest::MenuWindow;
using menutest::TwoLevelBar;

namespace {

void click(xb::Part* part) {
    QTest::mouseClick(part->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

void moveOver(xb::Part* part) {
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), part->widget()->mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(part->widget(), &move);
}

std::optional<int> fg(const xb::Part* p) {
    return p->colorFG();
}
std::optional<int> bg(const xb::Part* p) {
    return p->colorBG();
}

}  // namespace

TEST(MenuBar, PlaceAndTitles) {
    MenuWindow w;
    XMenu* a = w.menu(QStringLiteral("First"), QStringLiteral("a"));
    XMenu* b = w.menu(QStringLiteral("Second"), QStringLiteral("b"));
    XMenu* c = w.menu(QStringLiteral("Third"), QStringLiteral("c"));
    // A line of text in the window's font.
    auto* probe = new xb::Static(w.dialog()->drawingArea(), nullptr, QPointF(0, 0), QSizeF(0, 0));
    probe->setCaption(QStringLiteral("Test"));
    probe->create();
    const int h = probe->textSize().height();
    probe->destroy();
    auto* bar = new XMenuBar(w.dialog(), std::nullopt, std::nullopt, true);

    EXPECT_EQ(bar->currentSize(), QSize(500, h + 6));
    EXPECT_EQ(bar->currentPos(), QPoint(0, 360 - h - 6));
    EXPECT_TRUE(bar->lHasLine);
    EXPECT_EQ(bar->childList().first()->currentSize(), QSize(500, 2));

    bar->addItem(QList<XMenu*>{a, b, c});
    ASSERT_EQ(bar->numItems(), 3);
    int x = 0;
    for (int i = 1; i <= 3; ++i) {
        xb::Static* t = bar->aStatics[i - 1];
        EXPECT_EQ(t->caption(), QStringLiteral(" ") + bar->getItem(i)->Title + QStringLiteral(" "));
        EXPECT_EQ(t->currentPos(), QPoint(x, 2));  // titles abut
        EXPECT_EQ(t->currentSize().height(), t->textSize().height() + 4);
        x += t->currentSize().width();
    }
    EXPECT_EQ(bar->nLastPos, x);
    EXPECT_EQ(bar->totalSize(), QSize(x, 3 * (h + 4)));

    // After delItem(2) the third title stands where the second began and
    // opens its own menu as title 2.
    const int secondX = bar->aStatics[1]->currentPos().x();
    bar->delItem(2);
    bar->delItem(7);  // beyond the titles: nothing
    ASSERT_EQ(bar->numItems(), 2);
    EXPECT_EQ(bar->aStatics[1]->currentPos().x(), secondX);
    click(bar->aStatics[1]);
    EXPECT_EQ(bar->nActive, 2);
    EXPECT_TRUE(c->isOpen());
    bar->deactivate();

    // enableItem and disableItem move a title to VertDist - 1 and VertDist.
    bar->disableItem(1);
    EXPECT_EQ(bar->aStatics[0]->currentPos().y(), 3);
    EXPECT_FALSE(bar->aStatics[0]->isEnabled());
    bar->enableItem(1);
    EXPECT_EQ(bar->aStatics[0]->currentPos().y(), 2);
    EXPECT_TRUE(bar->aStatics[0]->isEnabled());

    // After clear the next title goes to x 0.
    bar->clear();
    bar->addItem(b);
    EXPECT_EQ(bar->aStatics[0]->currentPos().x(), 0);
    bar->destroy();
    c->Destroy();
}

TEST(MenuBar, MouseOpensSwitchesAndCloses) {
    TwoLevelBar w;
    xb::Static* first = w.bar->aStatics[0];
    xb::Static* second = w.bar->aStatics[1];
    // Moving over titles does nothing while no menu is open.
    moveOver(second);
    EXPECT_FALSE(w.bar->lActive);
    click(first);
    EXPECT_TRUE(w.alpha->isOpen());
    EXPECT_EQ(w.bar->oActive, w.alpha);
    moveOver(second);
    EXPECT_EQ(w.bar->nActive, 2);
    EXPECT_FALSE(w.alpha->isOpen());
    click(first);  // another title: switch, no end
    EXPECT_EQ(w.bar->nActive, 1);
    click(first);  // the open title: close
    EXPECT_FALSE(w.bar->lActive);
    EXPECT_EQ(w.takeLog(), (QStringList{"title 1", "title 2", "title 1", "end"}));

    // An item under the mouse is marked, and a click on it chooses it.
    click(first);
    moveOver(w.alpha->itemStatic(5));
    click(w.alpha->itemStatic(5));
    EXPECT_EQ(w.takeLog(), (QStringList{"title 1", "mark alpha 5", "end", "select alpha 5", "run exit"}));
}

TEST(MenuBar, ClicksOutsideAndFocusLossCloseAndGiveCallbacksBack) {
    QStringList seen;  // outlives the window, whose callbacks write to it
    TwoLevelBar w;
    w.dialog()->onLbDown = [&seen](QPoint, xb::Part*) { seen << "dialog"; };
    w.area()->onLbDown = [&seen](QPoint, xb::Part*) { seen << "area"; };
    w.dialog()->onKillDisplayFocus = [&seen](xb::Part*) { seen << "focus"; };

    // The bare drawing area, the empty bar, the dialog losing the focus.
    const std::function<void()> closers[] = {
        [&] { w.area()->lbDown(QPoint(10, 10)); },
        [&] { click(w.bar); },
        [&] { w.dialog()->killDisplayFocus(); },
        [&] { w.dialog()->lbDown(QPoint(1, 1)); },
    };
    for (const auto& close : closers) {
        w.bar->switchActive(2);
        ASSERT_TRUE(w.gamma->isOpen());
        close();
        EXPECT_FALSE(w.bar->lActive);
        EXPECT_FALSE(w.gamma->isOpen());
    }
    EXPECT_TRUE(seen.isEmpty());
    // The callbacks from before are back.
    w.area()->lbDown(QPoint(10, 10));
    w.dialog()->lbDown(QPoint(1, 1));
    w.dialog()->killDisplayFocus();
    EXPECT_EQ(seen, (QStringList{"area", "dialog", "focus"}));
    EXPECT_EQ(w.takeLog().count(QStringLiteral("end")), 4);
}

TEST(MenuBar, SharedStaticColours) {
    TwoLevelBar w;
    XMenu* deep = w.menu(QStringLiteral("Deep"), QStringLiteral("deep"));
    deep->AddItem({QStringLiteral("x")});
    w.more->AddItem({deep});
    w.bar->SetMenuPresParam();
    for (XMenu* m : {w.alpha, w.more, deep}) EXPECT_FALSE(m->Prepared);
    const int f = GetColor(QStringLiteral("Static"), false);
    const int b = GetColor(QStringLiteral("Static"), true);
    ASSERT_NE(f, b);
    for (xb::Static* t : std::as_const(w.bar->aStatics)) {
        EXPECT_EQ(fg(t), f);
        EXPECT_EQ(bg(t), b);
        EXPECT_EQ(t->presParams().color(xb::pp::DisabledForeground), f);
    }
    w.bar->switchActive(1);
    EXPECT_EQ(fg(w.bar->aStatics[0]), b);
    EXPECT_EQ(bg(w.bar->aStatics[0]), f);
    w.bar->deactivate();
    EXPECT_EQ(fg(w.bar->aStatics[0]), f);
    for (XMenu* m : {w.alpha, w.more, deep}) {
        EXPECT_EQ(m->ColorHiFG, b);
        EXPECT_EQ(m->ColorHiBG, f);
        EXPECT_EQ(m->ColorSepDark, DISABLEDCOLOR(b));
        EXPECT_EQ(m->ColorBaseDark, gfx::rgb(255, 0, 0));
        // The frames keep the colours they were created with.
        EXPECT_EQ(bg(m->LowerBaseDark), gfx::SysShadow);
        EXPECT_EQ(bg(m->LowerBaseLight), gfx::SysLightEdge);
    }
}

TEST(MenuBar, DestroyTakesTheMenusAlong) {
    MenuWindow w;
    QPointer<XMenu> sub = w.menu(QStringLiteral("Sub"), QStringLiteral("sub"));
    QPointer<XMenu> top = w.menu(QStringLiteral("Top"), QStringLiteral("top"));
    top->AddItem({sub.data()});
    QPointer<XMenuBar> bar = new XMenuBar(w.dialog());
    bar->addItem(top.data());
    EXPECT_EQ(w.area()->cargo.objectAs<XMenuBar>(), bar.data());
    bar->destroy();
    EXPECT_TRUE(w.area()->cargo.isNil());
    guitest::flushDeletes();
    EXPECT_TRUE(bar.isNull());
    EXPECT_TRUE(top.isNull());
    EXPECT_TRUE(sub.isNull());
}
