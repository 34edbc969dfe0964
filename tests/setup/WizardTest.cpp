// The wizard's state machine and the frame every page shares.

#include <QPointer>

#include "setup/SetupApplication.h"
#include "setup/SetupPage.h"
#include "setup/SetupTestSupport.h"
#include "ui/Controller.h"

using namespace setuptest;

namespace {

// A page that writes every hook call into a shared log.
class RecordingPage : public SetupPage {
  public:
    // log_ points at the fixture's list. That list outlives the pages, because TearDown destroys
    // the wizard first.
    RecordingPage(SetupApplication* setup, QString name, QStringList* log)
        : SetupPage(setup), name_(std::move(name)), log_(log) {}
    // Each hook appends "<name>.<hook>", so the log reads as the order in which the wizard called
    // them.
    void PrepareToShow() override { *log_ << name_ + QStringLiteral(".show"); }
    void PrepareToHide() override { *log_ << name_ + QStringLiteral(".hide"); }
    void Prepare() override { *log_ << name_ + QStringLiteral(".prepare"); }

  private:
    QString name_;
    QStringList* log_;
};

// Builds a wizard of three recording pages A, B and C, added in that order, with A as start and C
// as final. There are no links, so each test adds its own.
class Wizard : public ::testing::Test {
  protected:
    void SetUp() override {
        startInstaller();
        make();
    }
    // The page list and log are cleared, so a wizard rebuilt mid-test starts with fresh records.
    void make() {
        pages.clear();
        log.clear();
        setup = new SetupApplication();
        // The wizard is created before its pages, because each page is made with it as its parent.
        setup->Create(QStringLiteral("НУВ Документи"), QStringLiteral("Тиверон ООД"));
        for (const char* n : {"A", "B", "C"}) {
            auto* page = new RecordingPage(setup, QLatin1String(n), &log);
            page->Create();
            pages << page;
            setup->AddState(page);
        }
        setup->SetStart(pages[0]);
        setup->SetFinal(pages[2]);
    }
    void TearDown() override {
        // The wizard is destroyed only if it is still there; a test that ended it leaves the
        // QPointer null or the wizard already destroyed.
        if (setup && !setup->isDestroyed()) setup->Destroy();
        flushDeletes();
    }
    // Starts the wizard as Run() does, without its event loop.
    void start() {
        // The start page is set before PreRun, which shows it. settle then lets the show events
        // run.
        setup->SetState(pages[0]);
        setup->PreRun();
        settle();
    }

    guitest::FixedDesktop desktop;
    // Held so that a wizard that went (and was deleted) reads as null.
    QPointer<SetupApplication> setup;
    QList<QPointer<SetupPage>> pages;
    QStringList log;
};

}  // namespace

// Names match exactly and case-sensitively. "Value" set twice stays one entry and "value" adds a
// second, giving a count of 2. "Value " with a trailing blank reads as unset, like a name never
// set.
TEST(WizardValues, NamesAreExactAndStoredOnce) {
    SetupApplication setup;
    EXPECT_TRUE(setup.GetGlobalVar(QStringLiteral("ProgramDir")).isNil());
    setup.SetGlobalVar(QStringLiteral("Value"), 1);
    setup.SetGlobalVar(QStringLiteral("Value"), 2);
    setup.SetGlobalVar(QStringLiteral("value"), QStringLiteral("other"));
    EXPECT_EQ(setup.valueCount(), 2);
    EXPECT_EQ(setup.GetGlobalVar(QStringLiteral("Value")).toNumber(), 2);
    EXPECT_EQ(setup.GetGlobalVar(QStringLiteral("value")).toText(), QStringLiteral("other"));
    EXPECT_TRUE(setup.GetGlobalVar(QStringLiteral("Value ")).isNil());
}

TEST_F(Wizard, TheStartPageIsShownAndPreparedBeforeTheWindowShows) {
    setup->AddLink(pages[0], pages[1]);
    setup->SetState(pages[0]);
    EXPECT_EQ(setup->CurrentState, pages[0]);
    EXPECT_FALSE(setup->isVisible());
    setup->PreRun();
    settle();
    // The start page's show hook runs first, then every page's prepare in the order the pages were
    // added; the window shows only after PreRun.
    EXPECT_EQ(log, (QStringList{"A.show", "A.prepare", "B.prepare", "C.prepare"}));
    EXPECT_TRUE(setup->isVisible());
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_TRUE(pages[0]->NextButton->hasInputFocus());
}

TEST_F(Wizard, NextAndBackFollowTheFirstLinkAndHideTheOldPageAfterShowingTheNew) {
    setup->AddLink(pages[0], pages[1]);
    // Next from A takes the A→B link added first; Back from C goes to A, because A→C was added
    // before B→C.
    setup->AddLink(pages[0], pages[2]);  // a second link from A is never taken
    setup->AddLink(pages[1], pages[2]);
    start();
    log.clear();
    click(pages[0]->NextButton);
    EXPECT_EQ(setup->CurrentState, pages[1]);
    // A's hide hook runs before B's show hook. The input focus goes to Next after Next, and to
    // Prev after Back.
    EXPECT_EQ(log, (QStringList{"A.hide", "B.show"}));
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_TRUE(pages[1]->NextButton->hasInputFocus());
    click(pages[1]->NextButton);
    EXPECT_EQ(setup->CurrentState, pages[2]);
    // Back takes the first link that arrives at C: the one from A.
    click(pages[2]->PrevButton);
    EXPECT_EQ(setup->CurrentState, pages[0]);
    EXPECT_TRUE(pages[0]->PrevButton->hasInputFocus());
}

TEST_F(Wizard, APageWithoutALinkStaysWhereItIs) {
    start();
    click(pages[0]->NextButton);
    // With no link, Next leaves the state unchanged and the wizard keeps running.
    EXPECT_EQ(setup->CurrentState, pages[0]);
    EXPECT_TRUE(setup->isRunning());
}

TEST_F(Wizard, EachWayOutEndsTheWizardAtOnce) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Next on the final page",
         [&] {
             setup->SetState(pages[2]);
             click(pages[2]->NextButton);
         }},
        {"Back on the start page", [&] { click(pages[0]->PrevButton); }},
        {"Exit", [&] { click(pages[1]->ExitButton); }},
        {"Esc on a page", [&] { key(pages[0]->NextButton, Qt::Key_Escape); }},
        {"the close box", [&] { setup->widget()->close(); }},
    };
    for (const auto& [name, way] : ways) {
        // The first way uses the wizard from SetUp; each later way builds a new one, because the
        // previous way deleted it.
        if (!setup) make();
        start();
        way();
        settle();
        // setup may already read null here, deleted while settling.
        EXPECT_TRUE(!setup || !setup->isRunning()) << name;
        flushDeletes();
        EXPECT_FALSE(setup) << name;  // destroyed and deleted, its pages with it
        for (const QPointer<SetupPage>& p : pages) EXPECT_FALSE(p) << name;
    }
}

// The page is 600×444 plus {8, 25}, giving 608×469. Its position is half the wizard minus half the
// page: 512−304 = 208 and 369−235 = 134, with 469/2 rounded up to 235. Moving the page, either
// through setPos or through its widget, lands it back there.
TEST_F(Wizard, PagesArePinnedOnTheHalvesOfTheWholeWizard) {
    start();
    const QSize wizard = setup->currentSize();
    EXPECT_EQ(wizard, QSize(1024, 738));
    SetupPage* page = pages[0];
    // 600 x 444 enlarged by the frame allowance {8, 25}.
    EXPECT_EQ(page->currentSize(), QSize(608, 469));
    const QPoint pinned(1024 / 2 - 304, 738 / 2 - 235);
    EXPECT_EQ(page->currentPos(), pinned);
    page->setPos(QPointF(5, 7));
    settle();
    EXPECT_EQ(page->currentPos(), pinned);
    page->widget()->move(0, 0);
    settle();
    EXPECT_EQ(page->currentPos(), pinned);
}

TEST_F(Wizard, EveryPageHasItsCommonControlsOnce) {
    start();
    SetupPage* page = pages[1];
    const int w = page->drawingArea()->currentSize().width();
    ASSERT_EQ(w, 608);
    // With w = 608, Next sits at x 512, Prev at 416 and Exit at 16, all at y 16; Exit is left out
    // of the tab order.
    EXPECT_EQ(page->NextButton->currentPos(), QPoint(w - 96, 16));
    EXPECT_EQ(page->PrevButton->currentPos(), QPoint(w - 192, 16));
    EXPECT_EQ(page->ExitButton->currentPos(), QPoint(16, 16));
    EXPECT_EQ(page->NextButton->caption(), QStringLiteral("Напред >>"));
    EXPECT_EQ(page->PrevButton->caption(), QStringLiteral("<< Назад"));
    EXPECT_EQ(page->ExitButton->caption(), QStringLiteral("Изход"));
    EXPECT_TRUE(page->NextButton->tabStop());
    EXPECT_TRUE(page->PrevButton->tabStop());
    EXPECT_FALSE(page->ExitButton->tabStop());
    int pictures = 0, buttons = 0;
    for (xb::Part* p : page->drawingArea()->childList()) {
        if (auto* s = qobject_cast<xb::Static*>(p); s && s->type() == xb::Static::Bitmap) {
            ++pictures;
            EXPECT_EQ(s->currentPos(), QPoint(8, 64));
            EXPECT_EQ(s->picture().size(), QSize(128, 400));
        }
        if (qobject_cast<xb::PushButton*>(p)) ++buttons;
    }
    // Exactly one bitmap, 128×400 at (8, 64), and exactly three push buttons on the page.
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(buttons, 3);
}

TEST_F(Wizard, TheBackgroundIsMadeForTheDrawingArea) {
    const QSize area = setup->drawingArea()->currentSize();
    // The background picture is one pixel larger than the drawing area in each direction.
    EXPECT_EQ(setup->drawingArea()->backgroundPicture().size(), area + QSize(1, 1));
}
