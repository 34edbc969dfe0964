// The picker under a document field over a real firm: opened by F1 and by the
// load icon, its columns, place and buttons, the record it hands back (the
// physical record number, whatever order and filter the grid shows), the
// budget payment kinds of the typed IBAN, and a picker whose editor goes.

#include <algorithm>

#include "NomenclatureTestSupport.h"
#include "editor/FieldIcon.h"
#include "nomenclature/PickerPlacement.h"
#include "platform/text/Cp1251.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

using namespace nomtest;

namespace {

const QString kNap = QStringLiteral("BG40BUIB98888592829700");
const QString kZov = QStringLiteral("BG19BUIB98888692829900");

QString field(DocumentEditor* editor, const QString& name) {
    return text::rTrim(editor->editField(name)->get->value.toText());
}

// The absolute place of a field's entry field, as the picker reckons it.
QPointF absolutePos(DocumentEditor* editor, XbpGet* get) {
    QPointF at(get->currentPos());
    for (const xb::Part* p :
         {static_cast<const xb::Part*>(editor->DrawArea()),
          static_cast<const xb::Part*>(editor->ScrollCanvas()),
          static_cast<const xb::Part*>(editor->drawingArea()), static_cast<const xb::Part*>(editor)})
        at += QPointF(p->currentPos());
    return at + QPointF(3, 0);
}

}  // namespace

class Picker : public NomenclatureFixture {
  protected:
    // F1 in a field of an editor; the picker it opened, or nullptr.
    NomEditor* f1(DocumentEditor* editor, const QString& name) {
        const int before = nomWindows();
        pressIn(editor->editField(name)->get, xb::key::F1);
        if (nomWindows() == before) return nullptr;
        // Under a window manager the picker becomes active a little later.
        guitest::waitActive(newestWindow()->widget());
        return newestWindow();
    }
    dbf::WorkArea* areaOf(NomEditor* picker) const { return world.engine.tables().area(picker->alias()); }
    // The physical numbers of the records the picker's table shows, in its order.
    QList<qint64> shownRecords(NomEditor* picker) {
        QList<qint64> records;
        dbf::WorkArea* a = areaOf(picker);
        const qint64 at = a->recNo();
        for (a->goTop(); !a->eof(); a->skip()) records << a->recNo();
        a->goTo(at);
        return records;
    }
};

TEST_F(Picker, TheContractorPickerOfACreditTransferShowsItsFourColumnsAcrossTheWorkArea) {
    guitest::FixedDesktop desktop;
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNKP()"));
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("ИМЕ"), Value(QStringLiteral("Въведено")));
    const auto before = fieldValues(*editor);
    NomEditor* picker = f1(editor, QStringLiteral("ИМЕ"));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isPicker());
    EXPECT_FALSE(picker->taskList());
    EXPECT_EQ(picker->title(), QStringLiteral("Номенклатура: контрагенти"));
    EXPECT_EQ(headings(picker->Browser), (QStringList{QStringLiteral("Име"), QStringLiteral("IBAN"),
                                                      QStringLiteral("Банка"), QStringLiteral("BIC")}));
    EXPECT_EQ(captions(picker), (QStringList{QStringLiteral("ОК"), QStringLiteral("Подредба")}));
    EXPECT_EQ(picker->Browser->sbType, SuperBrowse::RowGrid);
    // More than three columns: the whole width of the work area.
    EXPECT_EQ(picker->placedPos().x(), 0);
    EXPECT_EQ(picker->placedSize(), QSizeF(1024, 320));
    // The editor is disabled while the picker is open.
    EXPECT_FALSE(editor->isEnabled());

    // Esc gives everything back and loads nothing.
    picker->Browser->setFocus();
    settle();
    apptest::pressKey(picker, xb::key::Esc);
    settle();
    flushDeletes();
    EXPECT_EQ(nomWindows(), 0);
    EXPECT_TRUE(editor->isEnabled());
    XbpGet* name = editor->editField(QStringLiteral("ИМЕ"))->get;
    EXPECT_TRUE(QTest::qWaitFor([name] { return name->hasInputFocus(); }));
    EXPECT_EQ(fieldValues(*editor), before);
    EXPECT_FALSE(firmTableOpen());
}

// Input as the window system delivers it: a click in the contractor's name,
// F1 and Esc on the keyboard, then typing without a click goes into the name.
TEST_F(Picker, AfterEscInAnEmptyOrAFilledPickerTheKeyboardTypesIntoTheFieldAgain) {
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "empty");
        if (filled)
            addRecord(QStringLiteral("CONTRACTOR"),
                      {{QStringLiteral("CONTR_NAME"), QStringLiteral("Бета ЕООД")}});
        DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
        ASSERT_TRUE(editor);
        ASSERT_TRUE(guitest::waitActive(editor->widget()));
        editor->SetEntryValue(QStringLiteral("ИМЕ"), Value(QString()));
        XbpGet* name = editor->editField(QStringLiteral("ИМЕ"))->get;
        guitest::clickThroughWindow(name->widget());
        ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasInputFocus(); }));

        guitest::keyboardKey(editor->widget(), Qt::Key_F1);
        NomEditor* picker = newestWindow();
        ASSERT_TRUE(picker && picker->isPicker());
        ASSERT_TRUE(guitest::waitActive(picker->widget()));
        EXPECT_EQ(shownRecords(picker).size(), filled ? 1 : 0);
        guitest::keyboardKey(picker->widget(), Qt::Key_Escape);
        flushDeletes();
        EXPECT_EQ(nomWindows(), 0);
        EXPECT_TRUE(QTest::qWaitFor([name] { return name->hasInputFocus(); }));
        guitest::keyboardType(editor->widget(), "Beta");
        EXPECT_EQ(text::rTrim(name->editBuffer()), QStringLiteral("Beta"));
        editor->Destroy();
        settle();
        flushDeletes();
    }
}

TEST_F(Picker, F1InTheBranchOfADepositSlipPicksABankUnderTheBankAndFillsItsGroup) {
    guitest::FixedDesktop desktop;
    addRecord(QStringLiteral("BANK"), {{QStringLiteral("BANK_NAME"), QStringLiteral("Стара банка")},
                                       {QStringLiteral("BANK_BRNCH"), QStringLiteral("Стар клон")}});
    const qint64 dsk = addRecord(QStringLiteral("BANK"),
                                 {{QStringLiteral("BANK_NAME"), QStringLiteral("Банка ДСК")},
                                  {QStringLiteral("BANK_ADDRS"), QStringLiteral("ул. Московска 19")},
                                  {QStringLiteral("BANK_TOWN"), QStringLiteral("София")},
                                  {QStringLiteral("BANK_IBAN"), QStringLiteral("BG80BNBG96611020345678")},
                                  {QStringLiteral("BANK_CURR"), QStringLiteral("EUR")},
                                  {QStringLiteral("BANK_TYPE"), QStringLiteral("ДДС")}});
    ASSERT_EQ(dsk, 2);
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Клон от преди")));

    NomEditor* picker = f1(editor, QStringLiteral("КЛОН"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->DocField.trimmed(), QStringLiteral("ДО БАНКА")) << "the group's key field";
    // The slip's columns of the bank, each once, and the kind of bank last, read-only.
    EXPECT_EQ(headings(picker->Browser),
              (QStringList{QStringLiteral("Банка"), QStringLiteral("Клон"), QStringLiteral("Адрес"),
                           QStringLiteral("Град"), QStringLiteral("IBAN"), QStringLiteral("Вал"),
                           QStringLiteral("Вид")}));
    EXPECT_FALSE(picker->Browser->Columns.last().isEditable());
    // At the key field, not at the field where F1 was pressed.
    XbpGet* key = editor->editField(QStringLiteral("ДО БАНКА"))->get;
    const PickerPlacement expected = pickerPlacement(absolutePos(editor, key), QSizeF(key->currentSize()), 6,
                                                     DESKTOPPOS(), DESKTOPSIZE(), 80);
    EXPECT_EQ(picker->placedPos(), expected.pos);
    EXPECT_EQ(picker->placedSize(), expected.size);

    // The name order puts "Банка ДСК" (record 2) first: choosing the first
    // row hands back record 2.
    EXPECT_EQ(columnTexts(picker->Browser, 1).mid(0, 2),
              (QStringList{QStringLiteral("Банка ДСК"), QStringLiteral("Стара банка")}));
    picker->Browser->setFocus();
    settle();
    gridKey(picker->Browser, xb::key::Enter);
    flushDeletes();
    EXPECT_EQ(nomWindows(), 0);
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(field(editor, QStringLiteral("ДО БАНКА")), QStringLiteral("Банка ДСК"));
    EXPECT_EQ(field(editor, QStringLiteral("КЛОН")), QStringLiteral("Клон от преди")) << "a blank column";
    EXPECT_EQ(field(editor, QStringLiteral("АДРЕС")), QStringLiteral("ул. Московска 19"));
    EXPECT_EQ(field(editor, QStringLiteral("МЯСТО")), QStringLiteral("София"));
    EXPECT_EQ(field(editor, QStringLiteral("IBAN")), QStringLiteral("BG80BNBG96611020345678"));
    EXPECT_EQ(field(editor, QStringLiteral("ПРИ БАНКА")), QStringLiteral("Банка ДСК"));
    EXPECT_EQ(field(editor, QStringLiteral("ВИД ВАЛУТА")), QStringLiteral("EUR"));
    XbpGet* branch = editor->editField(QStringLiteral("КЛОН"))->get;
    EXPECT_TRUE(QTest::qWaitFor([branch] { return branch->hasInputFocus(); })) << "back where F1 was pressed";
    EXPECT_FALSE(firmTableOpen());

    // The load icon of the key field opens the same picker; "ОК" hands back
    // the current record and the focus goes to the key field.
    ASSERT_FALSE(editor->fieldIcons().isEmpty());
    editortest::clickIcon(editor, editor->fieldIcons().first());
    settle();
    picker = newestWindow();
    ASSERT_TRUE(picker);
    guitest::waitActive(picker->widget());
    EXPECT_EQ(headings(picker->Browser).size(), 7);
    chooseWithOk(picker, 1);
    EXPECT_EQ(field(editor, QStringLiteral("ДО БАНКА")), QStringLiteral("Стара банка"));
    EXPECT_EQ(field(editor, QStringLiteral("КЛОН")), QStringLiteral("Стар клон"));
    EXPECT_EQ(field(editor, QStringLiteral("МЯСТО")), QStringLiteral("София")) << "kept: blank in record 1";
    EXPECT_TRUE(QTest::qWaitFor([key] { return key->hasInputFocus(); }));
}

TEST_F(Picker, ThePickerMovesWithItsEditor) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    NomEditor* picker = f1(editor, QStringLiteral("ДО БАНКА"));
    ASSERT_TRUE(picker);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker->widget()));
    const QPoint editorAt = editor->widget()->pos();
    const QPoint pickerAt = picker->widget()->pos();
    editor->setPos(editor->currentPos() + QPoint(40, -30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->widget()->pos() != editorAt; }));
    const QPoint moved = editor->widget()->pos() - editorAt;
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->widget()->pos() == pickerAt + moved; }))
        << "the editor moved by " << moved.x() << ", " << moved.y() << ", the picker by "
        << (picker->widget()->pos() - pickerAt).x() << ", " << (picker->widget()->pos() - pickerAt).y();
    picker->close();
    settle();
    flushDeletes();
}

// Where a window manager draws the frames: the picker's frame stands where
// the placement puts it for the field as the field stands on the screen (its
// distance from the lower-left corner of the editor's drawing area, from the
// lower-left corner of the editor's frame), below a field in the upper half
// of the work area and above one in the lower half.
TEST_F(Picker, UnderAWindowManagerItsFrameStandsWhereThePlacementPutsIt) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    QWidget* window = editor->widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    if (xb::drawnFrame(window).isNull()) GTEST_SKIP() << "no window manager frames the windows";
    const int screenHeight = xb::screenSize().height();
    // A rectangle on the screen in the toolkit's terms: lower-left corner, size.
    const auto placed = [screenHeight](const QRect& r) {
        return QRectF(r.x(), screenHeight - r.y() - r.height(), r.width(), r.height());
    };
    const QRectF frame = placed(window->frameGeometry());
    const QRectF client = placed(window->geometry());
    for (const auto& [name, columns] : {std::pair{"ДО БАНКА", 6}, std::pair{"ВНОСИТЕЛ", 3}}) {
        SCOPED_TRACE(name);
        XbpGet* get = editor->editField(QString::fromUtf8(name))->get;
        const QRectF field = placed(QRect(get->widget()->mapToGlobal(QPoint(0, 0)), get->widget()->size()));
        const QPointF at = frame.topLeft() + (field.topLeft() - client.topLeft()) + QPointF(3, 0);
        const PickerPlacement p =
            pickerPlacement(at, field.size(), columns, DESKTOPPOS(), DESKTOPSIZE(), ButtonSize().width());
        const QRectF expected(p.pos, p.size);
        NomEditor* picker = f1(editor, QString::fromUtf8(name));
        ASSERT_TRUE(picker);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker->widget()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return placed(picker->widget()->frameGeometry()) == expected; }))
            << "the frame at " << placed(picker->widget()->frameGeometry()).x() << ", "
            << placed(picker->widget()->frameGeometry()).y() << " of "
            << picker->widget()->frameGeometry().width() << " x "
            << picker->widget()->frameGeometry().height() << ", placed at " << expected.x() << ", "
            << expected.y() << " of " << expected.width() << " x " << expected.height();
        picker->close();
        settle();
        flushDeletes();
    }
}

TEST_F(Picker, ABudgetOrderListsThePaymentKindsOfItsIbanAndHandsBackThePhysicalRecord) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNVB()"));
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("IBAN"), Value(kZov));
    // The stand-alone window has the table open already: the picker's alias
    // is another, and the filter is there all the same.
    expr::evaluate(QStringLiteral("NomEdit(\"PAYMENT\")"), expr::commandContext());
    settle();
    ASSERT_EQ(nomWindows(), 1);
    // The user goes back to the editor once the window has come up.
    guitest::waitActive(newestWindow()->widget());
    // The reason of the order is filled from the payment kind's text too,
    // but its own first row is the reason's: F1 in the kind's code.
    NomEditor* picker = f1(editor, QStringLiteral("ВИД_ПЛАЩ1"));
    ASSERT_TRUE(picker);
    EXPECT_NE(picker->alias(), QStringLiteral("PAYMENT"));

    // The records of that IBAN, in the index order of IBAN and text.
    QList<std::pair<QByteArray, qint64>> zov;
    {
        dbf::Engine& e = dbf::Engine::global();
        const int selected = e.selected();
        dbf::OpenOptions o;
        o.readOnly = true;
        dbf::WorkArea* a = e.use(world.firm + QStringLiteral("payment.dbf"), o);
        ASSERT_TRUE(a);
        for (a->goTop(); !a->eof(); a->skip())
            if (text::rTrim(a->value(QStringLiteral("PAY_IBAN")).toText()) == kZov)
                zov.append({text::toCp1251(a->value(QStringLiteral("PAY_TEXT")).toText()), a->recNo()});
        e.closeArea(a->number());
        e.select(selected);
    }
    std::stable_sort(zov.begin(), zov.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    ASSERT_GE(zov.size(), 2);
    QList<qint64> expected;
    for (const auto& [key, record] : zov) expected << record;
    EXPECT_EQ(shownRecords(picker), expected);
    ASSERT_NE(expected[1], 2) << "the second row is not the second record";

    chooseWithOk(picker, 1);
    EXPECT_EQ(nomWindows(), 1);
    dbf::Engine& e = dbf::Engine::global();
    dbf::OpenOptions o;
    o.readOnly = true;
    const int selected = e.selected();
    dbf::WorkArea* a = e.use(world.firm + QStringLiteral("payment.dbf"), o);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->goTo(expected[1]));
    EXPECT_EQ(field(editor, QStringLiteral("ВИД_ПЛАЩ1")),
              text::rTrim(a->value(QStringLiteral("PAY_CODE")).toText()));
    EXPECT_EQ(field(editor, QStringLiteral("ОСНОВАНИЕ")).left(20),
              text::rTrim(a->value(QStringLiteral("PAY_TEXT")).toText()).left(20));
    e.closeArea(a->number());
    e.select(selected);
}

TEST_F(Picker, ThePaymentFilterIsAComparisonWithTheTypedIbanNeverAnExpression) {
    const struct {
        const char* type;
        const char* field;
        QString iban;
        bool filtered;
        int shown;  // -1: every record
    } cases[] = {
        {"PNVB", "ВИД_ПЛАЩ1", kNap, true, 19},
        {"PNVBM", "ОСН2", kNap, true, 19},
        {"PNVB", "ВИД_ПЛАЩ1", QString(), false, -1},
        // Typed text that would widen an expression filter matches nothing.
        {"PNVB", "ВИД_ПЛАЩ1", QStringLiteral("X\" .OR. .T. .OR. \"X"), true, 0},
        {"PNDD", "ОСН2", kNap, false, -1},
    };
    const qint64 all = recordCount(QStringLiteral("PAYMENT"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.iban.toStdString());
        DocumentEditor* editor = world.fromMenu(QLatin1String(c.type) + QStringLiteral("()"));
        ASSERT_TRUE(editor);
        editor->SetEntryValue(QStringLiteral("IBAN"), Value(c.iban));
        NomEditor* picker = f1(editor, QString::fromUtf8(c.field));
        ASSERT_TRUE(picker);
        EXPECT_EQ(areaOf(picker)->hasFilter(), c.filtered);
        EXPECT_EQ(shownRecords(picker).size(), c.shown < 0 ? all : c.shown);
        if (c.shown == 0) {
            // "ОК" over an empty grid names no record: nothing changes.
            const auto before = fieldValues(*editor);
            press(picker->buttons().first());
            settle();
            EXPECT_EQ(fieldValues(*editor), before);
        } else {
            picker->close();
            settle();
        }
        flushDeletes();
        EXPECT_FALSE(firmTableOpen());
        editor->Destroy();
        settle();
    }
}

TEST_F(Picker, APickerWhoseEditorIsGoneClosesAndLoadsNothing) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(f1(editor, QStringLiteral("ДО БАНКА")));
    editor->Destroy();
    settle();
    flushDeletes();
    EXPECT_EQ(nomWindows(), 0);
    EXPECT_FALSE(firmTableOpen());

    // At the end of the program the queue takes the picker and its editor down.
    editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(f1(editor, QStringLiteral("ВНОСИТЕЛ")));
    world.app->Destroy();
    settle();
    flushDeletes();
    EXPECT_FALSE(firmTableOpen());
    EXPECT_TRUE(world.engine.registrations().isEmpty());
}

TEST_F(Picker, RowsNamingATableOrAColumnThatDoesNotExistAreLeftOut) {
    // Row 2: the slip's branch in a table nobody registered; row 49: the
    // credit transfer's contractor bank in a column the table does not have.
    editDocumentFieldTable(world.program, {{2, "DN_NFILE", QStringLiteral("NOSUCH")},
                                           {49, "DN_NFIELD", QStringLiteral("CONTR_NOPE")}});
    DocumentEditor* slip = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(slip);
    EXPECT_EQ(f1(slip, QStringLiteral("КЛОН")), nullptr) << "the branch has no row of a known table";
    NomEditor* picker = f1(slip, QStringLiteral("ДО БАНКА"));
    ASSERT_TRUE(picker);
    EXPECT_FALSE(headings(picker->Browser).contains(QStringLiteral("Клон")));
    picker->close();
    settle();

    addRecord(QStringLiteral("CONTRACTOR"), {{QStringLiteral("CONTR_NAME"), QStringLiteral("Агро ЕООД")},
                                             {QStringLiteral("CONTR_BANK"), QStringLiteral("Банка ДСК")}});
    DocumentEditor* transfer = world.fromMenu(QStringLiteral("PNKP()"));
    ASSERT_TRUE(transfer);
    picker = f1(transfer, QStringLiteral("ИМЕ"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(headings(picker->Browser),
              (QStringList{QStringLiteral("Име"), QStringLiteral("IBAN"), QStringLiteral("BIC")}));
    press(picker->buttons().first());
    settle();
    EXPECT_EQ(field(transfer, QStringLiteral("ИМЕ")), QStringLiteral("Агро ЕООД"));
    EXPECT_EQ(field(transfer, QStringLiteral("ПРИ БАНКА")), QString());
}
