#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include "UiTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/expr/Registry.h"
#include "platform/os/HelpFile.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/os/RegistryStore.h"
#include "platform/os/WebLink.h"
#include "ui/ButtonsBox.h"
#include "ui/ToolkitEntries.h"
#include "ui/WindowsServices.h"

namespace {

using uitest::settle;

const QString kInstallKey = QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи");

// Points the global registry store at a file in its own temporary folder for one test, and points
// it back at the default file when it goes out of scope, so that values written by the test never
// reach the default file.
struct PrivateRegistry {
    QTemporaryDir dir;
    PrivateRegistry() { os::RegistryStore::setGlobalFile(dir.filePath(QStringLiteral("registry.ini"))); }
    ~PrivateRegistry() { os::RegistryStore::setGlobalFile(os::RegistryStore::defaultFileName()); }
};

TEST(RegistryCallsTest, QueryRegistryReturnsTheDataWithoutItsLastByte) {
    PrivateRegistry registry;
    os::RegistryStore& store = os::RegistryStore::global();
    ASSERT_TRUE(store.setString(os::kHKeyLocalMachine, kInstallKey, QStringLiteral("Data"),
                                QStringLiteral("/home/user/НУВ данни")));
    // 92 bytes whose last is 'Z', so dropping the last byte leaves 91 'x' characters and no 'Z' in
    // the result.
    QByteArray binary(92, 'x');
    binary[91] = 'Z';
    ASSERT_TRUE(store.setBinary(os::kHKeyCurrentUser, QStringLiteral("Control Panel"), QStringLiteral("Bin"),
                                binary));
    ASSERT_TRUE(
        store.setBinary(os::kHKeyCurrentUser, QStringLiteral("Control Panel"), QStringLiteral("Empty"), {}));

    // The value was stored under kHKeyLocalMachine and is read back with 2147483650u, so that
    // number reaches the same root; 2147483649u likewise reaches kHKeyCurrentUser.
    EXPECT_EQ(QUERYREGISTRY(2147483650u, kInstallKey, QStringLiteral("Data")),
              QStringLiteral("/home/user/НУВ данни"));
    EXPECT_EQ(QUERYREGISTRY(2147483649u, QStringLiteral("Control Panel"), QStringLiteral("Bin")),
              QString(91, 'x'));
    // An empty value, a missing value and a missing key all give an empty string rather than an
    // error.
    EXPECT_EQ(QUERYREGISTRY(2147483649u, QStringLiteral("Control Panel"), QStringLiteral("Empty")),
              QString());
    EXPECT_EQ(QUERYREGISTRY(2147483649u, QStringLiteral("Control Panel"), QStringLiteral("Missing")),
              QString());
    EXPECT_EQ(QUERYREGISTRY(2147483650u, kInstallKey + QStringLiteral("\\Nothing"), QStringLiteral("Data")),
              QString());
    EXPECT_EQ(openRegistryKeys(), 0);  // no key is left open
}

TEST(RegistryCallsTest, WrappersGiveTheWindowsResultCodes) {
    PrivateRegistry registry;
    ASSERT_TRUE(os::RegistryStore::global().setString(os::kHKeyLocalMachine, kInstallKey,
                                                      QStringLiteral("Program"), QStringLiteral("abc")));
    unsigned handle = 0;
    EXPECT_EQ(
        REGOPENKEYEXA(os::kHKeyLocalMachine, QStringLiteral("Software\\Nobody"), 0, kKeyQueryValue, handle),
        kErrorFileNotFound);
    ASSERT_EQ(REGOPENKEYEXA(os::kHKeyLocalMachine, kInstallKey, 0, kKeyQueryValue, handle), kErrorSuccess);
    unsigned type = 0;
    unsigned size = 0;
    QByteArray buffer;
    // With an empty buffer the first query fails with the more-data code but reports the size
    // needed, 4; the second query uses that size and succeeds.
    EXPECT_EQ(REGQUERYVALUEEXA(handle, QStringLiteral("Program"), 0, type, buffer, size), kErrorMoreData);
    EXPECT_EQ(size, 4u);  // "abc" and its zero byte
    EXPECT_EQ(REGQUERYVALUEEXA(handle, QStringLiteral("Program"), 0, type, buffer, size), kErrorSuccess);
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(buffer, QByteArray("abc\0", 4));
    EXPECT_EQ(REGQUERYVALUEEXA(handle, QStringLiteral("Other"), 0, type, buffer, size), kErrorFileNotFound);
    EXPECT_EQ(REGCLOSEKEY(handle), kErrorSuccess);
    // A handle that has been closed stays invalid: closing it again, or querying through it, gives
    // the invalid-handle code.
    EXPECT_EQ(REGCLOSEKEY(handle), kErrorInvalidHandle);
    EXPECT_EQ(REGQUERYVALUEEXA(handle, QStringLiteral("Program"), 0, type, buffer, size),
              kErrorInvalidHandle);
}

TEST(WebLinkCallTest, OnlyHttpAndHttpsAreOpenedAndHttpsKeepsItsScheme) {
    QList<QUrl> opened;
    os::setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    // A bare host name is opened with http added; the javascript and file links never reach the
    // opener, even though one of them contains an http address.
    UseHyperLink(QStringLiteral("www.tiveron.bg"));
    UseHyperLink(QStringLiteral("https://www.tiveron.bg"));
    UseHyperLink(QStringLiteral("http://www.tiveron.bg"));
    UseHyperLink(QStringLiteral("javascript:alert('http://x')"));
    UseHyperLink(QStringLiteral("file:///etc/passwd"));
    // Clears the opener so that later tests never call the lambda, which captures a local list.
    os::setUrlOpener({});
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("http://www.tiveron.bg")),
                                   QUrl(QStringLiteral("https://www.tiveron.bg")),
                                   QUrl(QStringLiteral("http://www.tiveron.bg"))}));
}

TEST(KeyboardLayoutCallTest, OnlyExactCodesSwitchTheLayout) {
    QList<int> locked;
    // The backend reports the groups us,bg, so "bg" locks group 1 and "en" locks group 0; "BG"
    // with capitals and "de" lock nothing.
    os::setKeyboardBackend({[] { return QStringLiteral("layout:     us,bg\n"); },
                            [&](int g) {
                                locked << g;
                                return true;
                            }});
    LOADKEYBOARDLAYOUT(QStringLiteral("BG"));
    LOADKEYBOARDLAYOUT(QStringLiteral("de"));
    EXPECT_TRUE(locked.isEmpty());
    LOADKEYBOARDLAYOUT(QStringLiteral("bg"));
    LOADKEYBOARDLAYOUT(QStringLiteral("en"));
    EXPECT_EQ(locked, (QList<int>{1, 0}));
    // The A variant returns the code it was given as a number when it succeeds, and 0 when it does
    // not.
    EXPECT_EQ(LOADKEYBOARDLAYOUTA(QStringLiteral("00000402"), 259), 0x402u);
    EXPECT_EQ(LOADKEYBOARDLAYOUTA(QStringLiteral("00000419"), 259), 0u);
    os::setKeyboardBackend({});
}

TEST(WindowStyleCallTest, TransparencySetsTheLayeredBitOnce) {
    QWidget window;
    SETWINDOWTRANSPARENCY(&window, 50, true);
    // A second call must not change the style again; the check below expects the layered bit
    // alone.
    SETWINDOWTRANSPARENCY(&window, 50, true);
    EXPECT_EQ(GETWINDOWLONGA(&window, kGwlExStyle), kWsExLayered);
    // 50 gives about half opacity, near 128 of 255.
    EXPECT_NEAR(window.windowOpacity(), 128 / 255.0, 0.01);
    // Returns the old style and adds bit 8, which switching transparency off has to keep.
    EXPECT_EQ(SETWINDOWLONGA(&window, kGwlExStyle, kWsExLayered | 8), kWsExLayered);
    SETWINDOWTRANSPARENCY(&window, 0, false);
    EXPECT_EQ(GETWINDOWLONGA(&window, kGwlExStyle), 8u);
    EXPECT_EQ(window.windowOpacity(), 1.0);
    // After transparency is switched off the window is no longer layered, so setting its
    // attributes fails with 0.
    EXPECT_EQ(SETLAYEREDWINDOWATTRIBUTES(&window, 0, 10, kLwaAlpha), 0);  // not layered
}

TEST(HelpTest, TheMenuCommandShowsTheContentsPageOverTheMainWindow) {
    uitest::StandAlone standAlone;
    QTemporaryDir programFolder;
    // The help resource is copied into a temporary program folder under the name the help code
    // looks for.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEST_HELP_RCC), programFolder.filePath(QStringLiteral("NUV_VUDI.rcc"))));
    os::setProgramFolder(programFolder.path());
    uitest::FakeApp app;
    app.main = uitest::showDialog();
    // The Help entry finds the application through D_TheApp, and the help window must be parented
    // to that application's main window.
    vars::Store::global().declare(QStringLiteral("D_TheApp"), theAppValue(&app));
    expr::Registry registry;
    registerToolkitEntries(registry);
    ASSERT_TRUE(registry.call(QStringLiteral("Help")).ok());
    settle();
    xb::HelpWindow* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<xb::HelpWindow*>(w); h && h->isVisible()) help = h;
    ASSERT_TRUE(help);
    EXPECT_EQ(help->parentWidget(), app.main->widget());
    EXPECT_TRUE(help->currentPage().path().endsWith(QStringLiteral("/html/contents.html")));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("НУВ Документи - Съдържание"));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Съдържание")));
    help->close();
    app.main->destroy();
    settle();
    uitest::flushDeletes();
    os::setProgramFolder(QString());
}

TEST(HelpTest, AMissingHelpFileIsReported) {
    uitest::StandAlone standAlone;
    QTemporaryDir emptyFolder;
    os::setProgramFolder(emptyFolder.path());
    QString shown;
    // The timer has to run before Help() returns, because shown is checked straight after it; it
    // reads the message box's text and destroys the box.
    QTimer::singleShot(0, [&] {
        settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<ButtonsBox*>(xb::Part::ofWidget(w)); box && w->isVisible()) {
                shown = box->text();
                box->Destroy();
            }
    });
    Help();
    EXPECT_TRUE(shown.contains(QStringLiteral("NUV_VUDI.rcc")));
    settle();
    uitest::flushDeletes();
    os::setProgramFolder(QString());
}

TEST(EventQueueTest, ClearEventQueueDropsPendingKeysOnly) {
    xb::Dialog* dialog = uitest::showDialog();
    QStringList log;
    dialog->drawingArea()->onKeyboard = [&](int key, xb::Part*) { log << QString::number(key); };
    dialog->onClose = [&](xb::Part*) { log << QStringLiteral("close"); };
    xb::postAppEvent(xb::event::Keyboard, 65, {}, dialog->drawingArea());
    xb::postAppEvent(xb::event::Close, {}, {}, dialog);
    // Both events are queued but not yet handled; clearing must drop the key and keep the close,
    // so only "close" is logged.
    CLEAREVENTQUEUE();
    settle();
    EXPECT_EQ(log, QStringList{QStringLiteral("close")});
    dialog->destroy();
    uitest::flushDeletes();
}

}  // namespace
