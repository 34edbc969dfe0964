// The journal window over a firm in a temporary folder: opening it from the
// menu command, the date fields and the type chooser, the delete mark, the
// preview, and which ways out open the editor.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "StoredDocuments.h"
#include "common/GuiTestSupport.h"
#include "editor/EditorTestSupport.h"
#include "editor/EditorWorld.h"
#include "editor/FieldValueText.h"
#include "nomenclature/OpenDocument.h"
#include "report/ReportEngineDocument.h"
#include "ui/XbpModComboBox.h"

using editortest::EditorWorld;
using namespace journaltest;

namespace {

const QString kTitle = QStringLiteral("Отваряне на документ");

class Journal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.ready) << world.error.toStdString();
        const QString order =
            fieldValueLine(QStringLiteral("ИМЕ"), vars::Value(QStringLiteral("Иван Петров"))) +
            fieldValueLine(QStringLiteral("ОСНОВАНИЕ"), vars::Value(QStringLiteral("Наем")));
        ASSERT_TRUE(appendDocuments(world.firm, {
                                                    {"11", QDate(2024, 5, 4), "pnkp", "Наем", false, order},
                                                    {"12", QDate(2024, 5, 14), "pnvb", ""},
                                                    {"13", QDate(2024, 6, 4), "pnvbm", "Данък"},
                                                    {"14", QDate(2024, 7, 1), "vb", ""},
                                                }));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<OpenDocument*>(xb::Part::ofWidget(w)); j && !j->isDestroyed())
                j->Destroy();
        guitest::settle();
        guitest::flushDeletes();
    }

    OpenDocument* open() {
        expr::evaluate(QStringLiteral("OpenDoc()"), expr::commandContext());
        guitest::settle();
        const QList<xb::Part*> queue = world.app->windowQueue();
        return queue.isEmpty() ? nullptr : qobject_cast<OpenDocument*>(queue.last());
    }

    static QStringList items(OpenDocument* j) {
        QStringList texts;
        for (int p = 1; p <= j->oList->numItems(); ++p) texts.append(j->oList->getItem(p));
        return texts;
    }
    static QStringList ids(OpenDocument* j) {
        QStringList list;
        for (int i = 0; i < j->Listed().size(); ++i) list.append(j->Listed().at(i).id);
        return list;
    }

    static QPoint itemCentre(OpenDocument* j, int position) {
        return j->oList->listView()
            ->visualRect(j->oList->listView()->model()->index(position - 1, 0))
            .center();
    }
    static void click(OpenDocument* j, int position) {
        QTest::mouseClick(j->oList->listView()->viewport(), Qt::LeftButton, {}, itemCentre(j, position));
        guitest::settle();
    }

    static void type(OpenDocument* j, const QString& keys) {
        for (QChar c : keys) {
            QWidget* target = guitest::keyTarget(j->widget());
            if (c == u'\b')
                guitest::pressKey(target, Qt::Key_Backspace);
            else
                guitest::pressKey(target, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A,
                                  Qt::NoModifier, QString(c));
        }
        guitest::settle();
    }

    // Editors that are open (not destroyed) anywhere.
    static QList<DocumentEditor*> editors() {
        QList<DocumentEditor*> list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<DocumentEditor*>(xb::Part::ofWidget(w)); e && !e->isDestroyed())
                list.append(e);
        return list;
    }

    EditorWorld world;
};

}  // namespace

TEST_F(Journal, OpenDocShowsTheJournalWithEveryDocumentNewestFirst) {
    OpenDocument* j = open();
    ASSERT_TRUE(j);
    EXPECT_TRUE(j->lRun);
    EXPECT_TRUE(j->widget()->isVisible());
    EXPECT_EQ(j->title(), kTitle);
    EXPECT_EQ(j->drawingArea()->currentSize(), QSize(792, 372));
    EXPECT_TRUE(j->oDay->hasInputFocus());
    // The focus order: type, day, month, year, list, the three buttons.
    j->oType->setFocus();
    for (xb::Part* next : QList<xb::Part*>{j->oDay, j->oMonth, j->oYear, j->oList, j->OKButton(),
                                           j->DeleteButton(), j->CancelButton(), j->oType}) {
        j->oType->focusNextTabStop(true);
        EXPECT_TRUE(next->hasInputFocus()) << next->className().toStdString();
    }
    EXPECT_EQ(
        items(j),
        (QStringList{QStringLiteral("Вносна бележка от 01.07.2024г."),
                     QStringLiteral("Пр.нар./вн.бел. за пл. към бюджета(многоредово) \"Данък\" от "
                                    "04.06.2024г."),
                     QStringLiteral("Пр. нареждане/вн.бележка за плащане към бюджета от 14.05.2024г."),
                     QStringLiteral("Преводно нареждане за кредитен превод \"Наем\" от 04.05.2024г.")}));
    EXPECT_EQ(j->oType->numItems(), 8);
    EXPECT_EQ(j->oType->getItem(1), QString());
    EXPECT_TRUE(j->oList->getData().isEmpty());
    // Nothing marked: the preview area has no size.
    EXPECT_EQ(j->PreviewArea()->currentSize(), QSize(0, 0));
}

TEST_F(Journal, DateKeysNarrowTheListAndARefusedKeyLeavesItAlone) {
    OpenDocument* j = open();
    ASSERT_TRUE(j);
    type(j, QStringLiteral("4"));
    EXPECT_EQ(ids(j), (QStringList{"13", "11"}));
    EXPECT_TRUE(j->oDay->hasInputFocus());
    // A rebuild takes the selection away; a refused key does not rebuild.
    click(j, 1);
    ASSERT_EQ(j->oList->getData(), QList<int>{1});
    j->oDay->setFocus();
    j->oDay->setMarked(2, 2);
    type(j, QStringLiteral("5x"));
    EXPECT_EQ(j->oDay->editBuffer(), QStringLiteral("4"));
    EXPECT_TRUE(j->oDay->hasInputFocus());
    EXPECT_EQ(j->oList->getData(), QList<int>{1});
    // "04" fills the day: the focus moves on to the month.
    type(j, QStringLiteral("\b04"));
    EXPECT_EQ(j->oDay->editBuffer(), QStringLiteral("04"));
    EXPECT_TRUE(j->oMonth->hasInputFocus());
    EXPECT_TRUE(j->oList->getData().isEmpty());
    type(j, QStringLiteral("06"));
    EXPECT_EQ(ids(j), QStringList{"13"});
    EXPECT_TRUE(j->oYear->hasInputFocus());
    type(j, QStringLiteral("2023"));
    EXPECT_EQ(ids(j), QStringList());
    EXPECT_TRUE(j->oYear->hasInputFocus());
    // Backspace that empties the year goes back to the month.
    type(j, QStringLiteral("\b\b\b\b"));
    EXPECT_TRUE(j->oMonth->hasInputFocus());
    EXPECT_EQ(ids(j), QStringList{"13"});
    // Text pasted without a key (the mouse's paste) is weighed as well.
    click(j, 1);
    j->oYear->lineEdit()->insert(QStringLiteral("1=1"));
    guitest::settle();
    EXPECT_EQ(j->oYear->editBuffer(), QString());
    EXPECT_EQ(j->oList->getData(), QList<int>{1});
    j->oYear->lineEdit()->insert(QStringLiteral("2024"));
    guitest::settle();
    EXPECT_EQ(j->oYear->editBuffer(), QStringLiteral("2024"));
    EXPECT_EQ(ids(j), QStringList{"13"});
    EXPECT_TRUE(j->oList->getData().isEmpty());
    // A digit typed over one of the full day's digits moves on as well.
    j->oDay->setFocus();
    j->oDay->setMarked(1, 2);
    type(j, QStringLiteral("1"));
    EXPECT_EQ(j->oDay->editBuffer(), QStringLiteral("14"));
    EXPECT_TRUE(j->oMonth->hasInputFocus());
    EXPECT_EQ(ids(j), QStringList());
}

TEST_F(Journal, TheTypeChooserListsOneTypeExactly) {
    OpenDocument* j = open();
    ASSERT_TRUE(j);
    const int pnvb = docFileOf(j->DocFiles(), u"pnvb") + 2;
    ASSERT_EQ(j->oType->getItem(pnvb), QStringLiteral("Пр. нареждане/вн.бележка за плащане към бюджета"));
    j->oType->setData({pnvb});
    j->oType->itemSelected();
    EXPECT_EQ(ids(j), QStringList{"12"});
    j->oType->setData({1});
    j->oType->itemSelected();
    EXPECT_EQ(ids(j).size(), 4);
}

TEST_F(Journal, DeleteTwiceTogglesTheMarkAndKeepsTheSelection) {
    OpenDocument* j = open();
    ASSERT_TRUE(j);
    click(j, 3);
    const QString item = j->oList->getItem(3);
    j->DeleteButton()->activate();
    guitest::settle();
    EXPECT_EQ(j->oList->getItem(3), QStringLiteral("(ИЗТРИТ) ") + item);
    EXPECT_EQ(j->oList->getData(), QList<int>{3});
    EXPECT_TRUE(j->oList->hasInputFocus());
    EXPECT_TRUE(j->Listed().at(2).deleted);
    j->DeleteButton()->activate();
    guitest::settle();
    EXPECT_EQ(j->oList->getItem(3), item);
    EXPECT_EQ(j->oList->getData(), QList<int>{3});
    EXPECT_FALSE(j->Listed().at(2).deleted);
    // Without a selection "Изтриване" does nothing.
    j->oList->setData({});
    j->DeleteButton()->activate();
    EXPECT_EQ(items(j).join(u'|').count(QStringLiteral("ИЗТРИТ")), 0);
}

TEST_F(Journal, MarkingShowsTheFilledFormAndClicksZoomIt) {
    OpenDocument* j = open();
    ASSERT_TRUE(j);
    click(j, 4);
    EXPECT_EQ(j->Result(), QStringLiteral("11"));
    ReportEngineDocument* form = j->ShownDocument();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetProperty(QStringLiteral("Type")),
              QStringLiteral("Преводно нареждане за кредитен превод"));
    EXPECT_EQ(form->GetField(QStringLiteral("ИМЕ"))->Text, text::padR(QStringLiteral("Иван Петров"), 35));
    EXPECT_EQ(j->PreviewArea()->currentSize(), QSize(278, 252));
    EXPECT_EQ(j->PreviewArea()->currentPos(), QPoint(41, 20));
    // The form is drawn: the area holds white paper and dark ink.
    const QImage shot = j->PreviewFrame()->widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(180, 146), QColor(Qt::white));
    int ink = 0;
    for (int y = 20; y < 272; ++y)
        for (int x = 41; x < 319; ++x) ink += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(ink, 500);

    QWidget* area = j->PreviewArea()->widget();
    for (int i = 0; i < 10; ++i) QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(j->zoomTenths(), 20);
    EXPECT_EQ(j->PreviewArea()->currentSize(), QSize(556, 505));
    EXPECT_EQ(j->PreviewArea()->currentPos(), QPoint(-98, -107));
    QTest::mouseClick(j->PreviewArea()->widget(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(j->zoomTenths(), 19);
    // Another document starts again at zoom 1.
    click(j, 1);
    EXPECT_EQ(j->zoomTenths(), 10);
    EXPECT_EQ(j->ShownDocument()->GetProperty(QStringLiteral("Type")), QStringLiteral("Вносна бележка"));
}

TEST_F(Journal, EscAfterMarkingOpensNothing) {
    OpenDocument* j = open();
    ASSERT_TRUE(j);
    click(j, 2);
    EXPECT_EQ(j->Result(), QStringLiteral("13"));
    QPointer<OpenDocument> alive(j);
    guitest::pressKey(guitest::keyTarget(j->widget()), Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    guitest::settle();
    EXPECT_TRUE(!alive || alive->isDestroyed());
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_TRUE(world.app->windowQueue().isEmpty());
}

TEST_F(Journal, TheCloseBoxAndExitOpenNothing) {
    for (int way = 0; way < 2; ++way) {
        QPointer<OpenDocument> j = open();
        ASSERT_TRUE(j);
        click(j, 1);
        if (way == 0)
            j->close();
        else
            j->CancelButton()->activate();
        guitest::settle();
        EXPECT_TRUE(!j || j->Result().isEmpty());
        guitest::flushDeletes();
        EXPECT_FALSE(j);  // closed and deleted
        EXPECT_TRUE(editors().isEmpty());
    }
}

TEST_F(Journal, ADoubleClickOpensTheEditorOnThatDocument) {
    QPointer<OpenDocument> j = open();
    ASSERT_TRUE(j);
    // The window system sends a double click as a click and a second press.
    QWidget* viewport = j->oList->listView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, itemCentre(j, 4));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, itemCentre(j, 4));
    guitest::settle();
    guitest::flushDeletes();
    EXPECT_FALSE(j);
    const QList<DocumentEditor*> open = editors();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->DocID(), QStringLiteral("11"));
    EXPECT_EQ(open[0]->DocType(), QStringLiteral("pnkp"));
    EXPECT_EQ(world.app->windowQueue(), QList<xb::Part*>{open[0]});
    open[0]->Destroy();
}

TEST_F(Journal, OpenWithoutASelectionDoesNothingAndWithOneOpensIt) {
    QPointer<OpenDocument> j = open();
    ASSERT_TRUE(j);
    j->OKButton()->activate();
    guitest::settle();
    ASSERT_TRUE(j);
    EXPECT_FALSE(j->isDestroyed());
    click(j, 1);
    j->OKButton()->activate();
    guitest::settle();
    guitest::flushDeletes();
    EXPECT_FALSE(j);
    const QList<DocumentEditor*> open = editors();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->DocID(), QStringLiteral("14"));
    open[0]->Destroy();
}

TEST_F(Journal, ClosingTheProgramWithADocumentMarkedOpensNothing) {
    QPointer<OpenDocument> j = open();
    ASSERT_TRUE(j);
    click(j, 1);
    ASSERT_EQ(j->Result(), QStringLiteral("14"));
    guitest::ShowWatch editorShown(QStringLiteral("Вносна бележка (14)"));
    world.app->Destroy();
    guitest::settle();
    guitest::flushDeletes();
    EXPECT_FALSE(j);
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_FALSE(editorShown.shown);
}

// The firm folder taken away under the running program (a share that went
// away): the journal says which table could not be opened and why, and does
// not stand with an empty list as if there were no documents.
TEST_F(Journal, AFirmFolderThatWentAwayIsToldAndNoEmptyListIsShown) {
    const QString folder = QDir::cleanPath(world.firm);
    const QString away = folder + QStringLiteral("-away");
    ASSERT_TRUE(QDir().rename(folder, away));
    apptest::Script script;
    editortest::Seen seen;
    editortest::answer(script, QStringLiteral("Внимание!"), QStringLiteral("ОК"), &seen);
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(seen.texts.size(), 1);
    EXPECT_TRUE(seen.texts[0].startsWith(
        QStringLiteral("Таблицата с документи не може да бъде отворена!#Таблицата \"")))
        << seen.texts[0].toStdString();
    EXPECT_TRUE(seen.texts[0].endsWith(QStringLiteral("vudi.dbf\" не съществува.")))
        << seen.texts[0].toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<OpenDocument*>(xb::Part::ofWidget(w)))
            EXPECT_TRUE(j->isDestroyed() || !w->isVisible());
    ASSERT_TRUE(QDir().rename(away, folder));
}

// The documents go away under a journal that is open: the firm folder renamed
// away (a share that went away), or the document table replaced by one that
// cannot be read. Choosing a type or typing a day rebuilds the list; the
// user is told which table and why while the journal is on the screen, the
// program goes on, and the journal lists nothing that it no longer holds.
// With the documents back, the same choice narrows the list again.
TEST_F(Journal, DocumentsThatGoAwayUnderAnOpenJournalAreToldAndNoStaleRowIsShown) {
    const QString folder = QDir::cleanPath(world.firm);
    const QString away = folder + QStringLiteral("-away");
    const QString table = world.firm + QStringLiteral("vudi.dbf");
    QByteArray tableBytes;
    {
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        tableBytes = f.readAll();
    }
    const auto replaceTable = [&table](const QByteArray& bytes) {
        QFile f(table);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    enum Change { FolderAway, TableUnreadable };
    enum Input { TypeChosen, DayTyped };
    const struct {
        const char* name;
        Change change;
        Input input;
        const char16_t* why;  // how the box ends
    } rows[] = {
        {"folder away, a type chosen", FolderAway, TypeChosen, u"vudi.dbf\" не съществува."},
        {"folder away, a day typed", FolderAway, DayTyped, u"vudi.dbf\" не съществува."},
        {"table unreadable, a type chosen", TableUnreadable, TypeChosen,
         u"vudi.dbf\" е повредена или не може да бъде прочетена."},
        {"table unreadable, a day typed", TableUnreadable, DayTyped,
         u"vudi.dbf\" е повредена или не може да бъде прочетена."},
    };
    // The input as the keyboard gives it to the journal's window: End in the
    // type chooser chooses its last type, "Съгласие за директен дебит"; a day
    // digit goes into the day field.
    const auto give = [](OpenDocument* j, Input input) {
        if (input == TypeChosen) {
            j->oType->setFocus();
            guitest::keyboardKey(j->widget(), Qt::Key_End);
        } else {
            j->oDay->setFocus();
            guitest::keyboardType(j->widget(), "1");
        }
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QPointer<OpenDocument> j = open();
        ASSERT_TRUE(j);
        guitest::activateWindow(j->widget());
        ASSERT_EQ(items(j).size(), 4);
        if (r.change == FolderAway)
            ASSERT_TRUE(QDir().rename(folder, away));
        else
            ASSERT_TRUE(replaceTable(QByteArrayLiteral("no table here")));

        apptest::Script script;
        editortest::Seen seen;
        QStringList listedUnderTheBox;
        bool ran = false;
        script.when(
            QStringLiteral("Внимание!"),
            [&](xb::Dialog* d) {
                if (auto* box = qobject_cast<ButtonsBox*>(d)) seen.texts << box->text();
                // The journal stands under the box, painted by the box's event loop: what it lists then.
                if (j) listedUnderTheBox = items(j);
                editortest::press(d, QStringLiteral("ОК"));
            },
            &ran);
        give(j, r.input);
        EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran; }, 10000)) << "the journal told why";
        guitest::settle();

        ASSERT_EQ(seen.texts.size(), 1);
        EXPECT_TRUE(
            seen.texts[0].startsWith(QStringLiteral("Таблицата с документи не може да бъде отворена!#")))
            << seen.texts[0].toStdString();
        EXPECT_TRUE(seen.texts[0].endsWith(QString::fromUtf16(r.why))) << seen.texts[0].toStdString();
        EXPECT_EQ(listedUnderTheBox, QStringList()) << "no row the journal no longer holds";
        ASSERT_TRUE(j);
        EXPECT_FALSE(j->isDestroyed());
        EXPECT_EQ(items(j), QStringList());
        EXPECT_EQ(j->Listed().size(), 0);

        // The documents are back, and the user goes back to the journal: it
        // goes on from its fields.
        if (r.change == FolderAway)
            ASSERT_TRUE(QDir().rename(away, folder));
        else
            ASSERT_TRUE(replaceTable(tableBytes));
        guitest::activateWindow(j->widget());
        if (r.input == TypeChosen) {
            EXPECT_EQ(j->oType->editBuffer(), QStringLiteral("Съгласие за директен дебит"));
            guitest::keyboardKey(j->widget(), Qt::Key_Up);
            EXPECT_EQ(ids(j), QStringList{"11"});
        } else {
            guitest::keyboardType(j->widget(), "4");
            EXPECT_EQ(j->oDay->editBuffer(), QStringLiteral("14"));
            EXPECT_EQ(ids(j), QStringList{"12"});
        }
        j->Destroy();
        guitest::settle();
        guitest::flushDeletes();
    }
}

// Control: with the documents in place, the same keys narrow the open list.
TEST_F(Journal, TheTypeChooserAndTheDayNarrowTheListFromTheKeyboard) {
    OpenDocument* j = open();
    ASSERT_TRUE(j);
    guitest::activateWindow(j->widget());
    j->oType->setFocus();
    guitest::keyboardKey(j->widget(), Qt::Key_End);
    EXPECT_EQ(j->oType->editBuffer(), QStringLiteral("Съгласие за директен дебит"));
    EXPECT_EQ(ids(j), QStringList());
    guitest::keyboardKey(j->widget(), Qt::Key_Up);
    EXPECT_EQ(ids(j), QStringList{"11"});
    guitest::keyboardKey(j->widget(), Qt::Key_Home);
    EXPECT_EQ(ids(j).size(), 4);
    j->oDay->setFocus();
    guitest::keyboardType(j->widget(), "1");
    EXPECT_EQ(ids(j), QStringList{"14"});
    guitest::keyboardType(j->widget(), "4");
    EXPECT_EQ(ids(j), QStringList{"12"});
}
