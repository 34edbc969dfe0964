#include "platform/os/WebLink.h"

#include <gtest/gtest.h>

#include "common/QtPrinters.h"

namespace {

TEST(WebLinkTest, OnlyHttpAndHttpsAddressesAreAccepted) {
    struct Case {
        const char* address;
        const char* opened;  // "" = refused
    };
    const Case cases[] = {
        {"www.tiveron.bg", "http://www.tiveron.bg"},
        {"  www.tiveron.bg/a?b=1 ", "http://www.tiveron.bg/a?b=1"},
        {"http://www.tiveron.bg", "http://www.tiveron.bg"},
        {"https://www.tiveron.bg", "https://www.tiveron.bg"},  // no "http://" put in front
        {"HTTPS://Example.BG/x", "https://example.bg/x"},
        {"example.bg:8080/p", "http://example.bg:8080/p"},
        {"ftp://example.bg", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:office@example.bg", ""},
        {"http://", ""},
        {"", ""},
        {"http://example.bg/a b", ""},
        {"x; rm -rf ~", ""},
        {"`reboot`.bg\n", ""},
    };
    for (const Case& c : cases) {
        const QUrl url = os::webLinkUrl(QString::fromUtf8(c.address));
        // A refused address gives an empty QUrl, whose text matches the case's empty string.
        EXPECT_EQ(url.toString(), QString::fromUtf8(c.opened)) << c.address;
    }
}

TEST(WebLinkTest, OpensThroughTheOpenerAndNeverWhenRefused) {
    QList<QUrl> opened;
    os::setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    EXPECT_TRUE(os::openWebLink(QStringLiteral("www.tiveron.bg")));
    EXPECT_FALSE(os::openWebLink(QStringLiteral("file:///etc/passwd")));
    // The opener captures opened by reference, so it is cleared before that list goes out of
    // scope.
    os::setUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0), QUrl(QStringLiteral("http://www.tiveron.bg")));
}

}  // namespace
