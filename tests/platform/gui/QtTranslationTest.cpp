// Qt's own texts in Bulgarian: the application object installs the translation
// of Qt's dialogs; without the translation file Qt stays in English silently.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "platform/gui/Application.h"
#include "platform/gui/QtTranslation.h"

namespace {

int argc = 1;
char name[] = "test";
char* argv[] = {name, nullptr};

// The caption Qt gives its standard "Cancel" button in a dialog it draws.
QString cancelCaption() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

QString cancelText() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

// Messages Qt writes meanwhile.
QStringList& messages() {
    static QStringList list;
    return list;
}

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    messages() << text;
}

const QString kQtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);

TEST(QtTranslation, TheApplicationObjectPutsQtsDialogsIntoBulgarian) {
    ASSERT_TRUE(QFile::exists(kQtFolder + QStringLiteral("/qtbase_bg.qm")))
        << "the package qt6-translations-l10n is not installed";
    {
        QApplication plain(argc, argv);
        EXPECT_EQ(cancelCaption(), QStringLiteral("Cancel"));
    }
    xb::Application app(argc, argv);
    EXPECT_EQ(cancelText(), QStringLiteral("Отказ"));
    EXPECT_EQ(cancelCaption(), QStringLiteral("Отказ"));
}

TEST(QtTranslation, WithoutTheFileQtStaysInEnglishAndNothingIsSaid) {
    QApplication app(argc, argv);
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    messages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    EXPECT_FALSE(xb::installQtTranslation(empty.path()));
    EXPECT_FALSE(xb::installQtTranslation(empty.path() + QStringLiteral("/no such folder")));
    qInstallMessageHandler(previous);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
    EXPECT_EQ(app.findChildren<QTranslator*>().size(), 0);  // none left behind

    // The file in another folder is taken from there.
    ASSERT_TRUE(QFile::copy(kQtFolder + QStringLiteral("/qtbase_bg.qm"), empty.filePath("qtbase_bg.qm")));
    EXPECT_TRUE(xb::installQtTranslation(empty.path()));
    EXPECT_EQ(cancelText(), QStringLiteral("Отказ"));
}

TEST(QtTranslation, WithoutAnApplicationObjectNothingHappens) {
    ASSERT_FALSE(QCoreApplication::instance());
    EXPECT_FALSE(xb::installQtTranslation());
}

}  // namespace
