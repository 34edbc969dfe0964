#pragma once
// Fixtures of the menu tests: a shown main window with a key handler that
// records the keys it gets, a menu bar with two levels of menus, and a log of
// every callback in the order they ran.

#include <gtest/gtest.h>

#include <QStringList>

#include "common/QtPrinters.h"
#include "common/GuiTestSupport.h"
#include "ui/XMenu.h"
#include "ui/XMenuBar.h"

namespace menutest {

using guitest::settle;

// A window whose drawing area has a key handler before the bar takes over.
struct MenuWindow {
    guitest::FixedDesktop desktop;
    guitest::ShownDialog shown{QSizeF(500, 360)};
    QList<int> handled;  // the keys that reached the window's own handler
    QStringList log;     // callbacks and actions, in order

    MenuWindow() {
        shown.area()->onKeyboard = [this](int key, xb::Part* area) {
            EXPECT_EQ(area, shown.area());
            handled << key;
        };
    }
    xb::Dialog* dialog() const { return shown.dialog; }
    xb::DrawingArea* area() const { return shown.area(); }

    // A created menu on the window, recording its marks and choices.
    XMenu* menu(const QString& title, const QString& name) {
        auto* m = new XMenu(dialog());
        m->Title = title;
        m->Create();
        m->ItemMarkedBlock = [this, name](int index, XMenu*) {
            log << QStringLiteral("mark %1 %2").arg(name).arg(index);
        };
        m->ItemSelectedBlock = [this, name](int index, XMenu*) {
            log << QStringLiteral("select %1 %2").arg(name).arg(index);
        };
        return m;
    }
    std::function<void()> act(const QString& what) {
        return [this, what] { log << QStringLiteral("run ") + what; };
    }
    // Sends a key to the drawing area the way the toolkit delivers it.
    void key(int code) { shown.area()->handleEvent(xb::event::Keyboard, vars::Value(code)); }
    QStringList takeLog() {
        QStringList out = log;
        log.clear();
        return out;
    }
    QList<int> takeHandled() {
        QList<int> out = handled;
        handled.clear();
        return out;
    }
};

// The marked item of a menu (0 when none) and whether it shows hilited.
inline int marked(const XMenu* menu) {
    return menu->indexOf(menu->LastItem);
}
inline bool showsHilited(const XMenu* menu, int n) {
    const xb::Static* s = menu->itemStatic(n);
    return s && !menu->HilitedBitmaps.value(n - 1).isNull() &&
           s->picture() == menu->HilitedBitmaps.value(n - 1).drawableImage();
}

// The two-level bar of the keyboard tests:
//   "&Alpha": 1 "&Open<Tab>Ctrl+O" (icon), 2 separator, 3 "&Print" disabled,
//             4 sub-menu "&More", 5 "E&xit"
//   "&More":  1 "&Zoom", 2 "&Fit" disabled, 3 separator, 4 "&Reset"
//   "&Gamma": 1 "&Вход" (a Cyrillic letter after "&"), 2 "&bold", 3 "&Count"
struct TwoLevelBar : MenuWindow {
    XMenu* alpha;
    XMenu* more;
    XMenu* gamma;
    XMenuBar* bar;

    TwoLevelBar() {
        more = menu(QStringLiteral("&More"), QStringLiteral("more"));
        more->AddItem({QStringLiteral("&Zoom"), act(QStringLiteral("zoom"))});
        more->AddItem({QStringLiteral("&Fit"), act(QStringLiteral("fit")), 0, true});
        more->AddItem({});
        more->AddItem({QStringLiteral("&Reset"), act(QStringLiteral("reset"))});

        alpha = menu(QStringLiteral("&Alpha"), QStringLiteral("alpha"));
        alpha->AddItem({QStringLiteral("&Open\tCtrl+O"), act(QStringLiteral("open")), 10101});
        alpha->AddItem({});
        alpha->AddItem({QStringLiteral("&Print"), act(QStringLiteral("print")), 0, true});
        alpha->AddItem({more});
        alpha->AddItem({QStringLiteral("E&xit"), act(QStringLiteral("exit"))});

        gamma = menu(QStringLiteral("&Gamma"), QStringLiteral("gamma"));
        gamma->AddItem({QStringLiteral("&\u0412ход"), act(QStringLiteral("cyrillic"))});
        gamma->AddItem({QStringLiteral("&bold"), act(QStringLiteral("bold"))});
        gamma->AddItem({QStringLiteral("&Count"), act(QStringLiteral("count"))});

        bar = new XMenuBar(dialog(), std::nullopt, std::nullopt, true);
        bar->addItem(QList<XMenu*>{alpha, gamma});
        bar->ItemMarked = [this](int title, XMenuBar*) { log << QStringLiteral("title %1").arg(title); };
        bar->EndMenu = [this](XMenuBar*) { log << QStringLiteral("end"); };
        bar->SetMenuPresParam();
        settle();
    }
    ~TwoLevelBar() {
        bar->destroy();
        guitest::flushDeletes();
    }
};

}  // namespace menutest
