/*
 * Checks three things: reading the layout list from a query's text output, mapping Windows layout
 * identifiers to xkb names, and locking the keyboard to a layout's group. The locking goes through
 * a backend that the test replaces with two lambdas.
 */
#include "platform/os/KeyboardLayout.h"

#include <gtest/gtest.h>

#include "common/QtPrinters.h"

namespace {

// Restores the default backend on scope exit, so the fake lambdas, which capture locals, are not
// left installed.
struct BackendGuard {
    ~BackendGuard() { os::setKeyboardBackend({}); }
};

TEST(KeyboardLayoutTest, ParsesTheLayoutsOfTheQuery) {
    // Only the layout line counts, and a variant in parentheses is dropped, so bg(phonetic) reads
    // as bg.
    EXPECT_EQ(os::parseXkbLayouts(
                  QStringLiteral("rules:      evdev\nmodel:      pc105\nlayout:     us,bg(phonetic)\n"
                                 "variant:    ,phonetic\noptions:    grp:alt_shift_toggle\n")),
              (QStringList{QStringLiteral("us"), QStringLiteral("bg")}));
    EXPECT_EQ(os::parseXkbLayouts(QStringLiteral("layout:     bg\n")), QStringList{QStringLiteral("bg")});
    EXPECT_TRUE(os::parseXkbLayouts(QString()).isEmpty());
    EXPECT_EQ(os::xkbLayoutOf(QStringLiteral("00000402")), QStringLiteral("bg"));
    EXPECT_EQ(os::xkbLayoutOf(QStringLiteral("00000409")), QStringLiteral("us"));
    EXPECT_EQ(os::xkbLayoutOf(QStringLiteral("00000419")), QString());
}

TEST(KeyboardLayoutTest, LocksTheGroupOfTheLayoutOnlyWhenTheMapHasOne) {
    BackendGuard guard;
    int locked = -1;
    QString output = QStringLiteral("layout:     us,bg\n");
    os::setKeyboardBackend({[&] { return output; },
                            [&](int g) {
                                locked = g;
                                return true;
                            }});
    EXPECT_TRUE(os::lockKeyboardLayout(QStringLiteral("bg")));
    // The group is the layout's index in the list: us,bg puts bg at 1 and us at 0.
    EXPECT_EQ(locked, 1);
    EXPECT_TRUE(os::lockKeyboardLayout(QStringLiteral("us")));
    EXPECT_EQ(locked, 0);

    locked = -1;
    output = QStringLiteral("layout:     us,de\n");
    EXPECT_FALSE(os::lockKeyboardLayout(QStringLiteral("bg")));
    output.clear();  // no X display or no setxkbmap
    EXPECT_FALSE(os::lockKeyboardLayout(QStringLiteral("bg")));
    EXPECT_FALSE(os::lockKeyboardLayout(QString()));
    // locked is still -1, so the lock function was not called when the layout was absent, the
    // query gave nothing, or the name was empty.
    EXPECT_EQ(locked, -1);
}

}  // namespace
