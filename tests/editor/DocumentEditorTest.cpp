// The editor window over a real firm: the seven documents opened from the
// menu with their defaults, the entry fields over their template fields, the
// refusal of a document that cannot be shown, scrolling, the field icons and
// the document as the rules of its type see it.

#include <QPainter>
#include <QWheelEvent>
#include <functional>

#include "EditorTestSupport.h"
#include "editor/DocumentCommands.h"
#include "editor/EditorHooks.h"
#include "editor/FieldIcon.h"
#include "editor/FieldPicture.h"
#include "editor/PagePicture.h"
#include "platform/expr/Registry.h"
#include "report/ReportEngineElement.h"
#include "ui/Bitmaps.h"
#include "ui/ColorArithmetic.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

using namespace editortest;

namespace {

const QString kFirmName = text::padR(QStringLiteral("Тест ООД"), 26);
const QString kBulstat = text::padR(QStringLiteral("831642181"), 13);

int fieldElementCount(DocumentEditor& editor) {
    int n = 0;
    for (const auto& [name, element] : editor.Document().GetElements())
        if (name.contains(QStringLiteral("%FIELD:"))) ++n;
    return n;
}

// Sends the window system's wheel event for `notches` (positive: away from the user).
void turnWheel(xb::Part* part, int notches) {
    QWidget* w = part->widget();
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

}  // namespace

class Editor : public EditorFixture {};

TEST_F(Editor, EachDocumentOpensFromTheMenuWithItsDefaults) {
    const struct {
        const char* command;
        const char* type;
        const char16_t* title;
        QList<std::pair<QString, QString>> defaults;
    } cases[] = {
        {"VB()", "vb", u"Вносна бележка", {{QStringLiteral("ИМЕ"), kFirmName}}},
        {"NR()", "nr", u"Нареждане разписка", {{QStringLiteral("ИМЕ"), kFirmName}}},
        {"PNKP()",
         "pnkp",
         u"Преводно нареждане за кредитен превод",
         {{QStringLiteral("НАРЕДИТЕЛ"), kFirmName}}},
        {"PNDD()",
         "pndd",
         u"Преводно нареждане за директен дебит",
         {{QStringLiteral("ПОЛУЧАТЕЛ"), kFirmName}, {QStringLiteral("ОСН1"), kBulstat}}},
        {"SDD()", "sdd", u"Съгласие за директен дебит", {{QStringLiteral("ПЛАТЕЦ"), kFirmName}}},
        {"PNVB()",
         "pnvb",
         u"Пр. нареждане/вн.бележка за плащане към бюджета",
         {{QStringLiteral("БУЛСТАТ"), kBulstat}, {QStringLiteral("НАРЕДИТЕЛ"), kFirmName}}},
        {"PNVBM()",
         "pnvbm",
         u"Пр.нар./вн.бел. за пл. към бюджета(многоредово)",
         {{QStringLiteral("БУЛСТАТ"), kBulstat}, {QStringLiteral("НАРЕДИТЕЛ"), kFirmName}}},
    };
    world.setVariable("N_PrintPreview", Value(false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        DocumentEditor* editor = world.fromMenu(QLatin1String(c.command));
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->title(), QString::fromUtf16(c.title) + u'*');
        EXPECT_EQ(editor->DocType(), QLatin1String(c.type));
        EXPECT_TRUE(editor->DocID().isEmpty());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(editor->PreviewCB()->selection());
        EXPECT_EQ(world.app->windowQueue().last(), editor);

        // One entry per field element, in element order, each over its field.
        const int fields = fieldElementCount(*editor);
        ASSERT_EQ(editor->EditFields().size(), fields);
        int n = 0;
        for (const auto& [name, element] : editor->Document().GetElements()) {
            if (!name.contains(QStringLiteral("%FIELD:"))) continue;
            const DocumentEditor::EditField& e = editor->EditFields().at(n++);
            EXPECT_EQ(e.name, name.mid(7, 10));
            EXPECT_EQ(e.get->cargo, Value(n));
            EXPECT_EQ(e.length, name.section(u':', 6, 6).chopped(1).toInt()) << name;
            EXPECT_EQ(e.get->parentPart(), editor->DrawArea());
        }
        EXPECT_EQ(xb::focusPart(), editor->EditFields().first().get.data());

        // Today in "ДАТА", the firm's values where the type puts them, and
        // every other field empty.
        for (const DocumentEditor::EditField& e : editor->EditFields()) {
            const QString field = text::rTrim(e.name);
            const QString type = editor->Document().GetFieldProperties(field).Type.value_or(QString());
            Value expected = type == u"N" ? Value(0) : type == u"D" ? Value(QDate()) : Value(QString());
            if (field == u"ДАТА") expected = Value(QDate::currentDate());
            for (const auto& [name, value] : c.defaults)
                if (field == name) expected = Value(value);
            EXPECT_EQ(e.get->value, expected) << field;
        }
        EXPECT_EQ(editor->TypedText(QStringLiteral("ДАТА")), text::dtoc(QDate::currentDate()));

        // Esc closes the window without a question and it leaves the queue.
        apptest::pressKey(editor, xb::key::Esc);
        settle();
        EXPECT_FALSE(world.app->CheckWindow(editor));
    }
}

TEST_F(Editor, EntryFieldsLieOverTheirFieldsWithTheirLookAndIcons) {
    world.setVariable("N_PrintPreview", Value(true));
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->PreviewCB()->selection());
    const double s = editor->SCALE_FACTOR();
    const int dialogBackground = GetColor(QStringLiteral("Static"));
    auto near = [](QPoint p, QPointF q) {
        return std::abs(p.x() - q.x()) <= 1 && std::abs(p.y() - q.y()) <= 1;
    };

    // "ДО БАНКА": box at 2.5, 9.3 cm, 5.0 x 0.85 cm, character height 0.3 cm,
    // a nomenclature field, so green-tinted and shortened for its two icons.
    XbpGet* bank = editor->editField(QStringLiteral("ДО БАНКА"))->get;
    const double h = std::min(0.85 * s - 2, 0.3 * s + 8);
    EXPECT_TRUE(near(bank->currentPos(), {2.5 * s + 1, 9.3 * s + 1})) << bank->currentPos().x();
    EXPECT_TRUE(
        near(QPoint(bank->currentSize().width(), bank->currentSize().height()), {5.0 * s - 2 - 40, h}));
    EXPECT_EQ(bank->colorBG(), BLENDCOLOR(dialogBackground, RGB(128, 255, 128), 0.8, 0.2));
    const QList<FieldIcon*> icons = editor->fieldIcons();
    ASSERT_GE(icons.size(), 2);
    const QPoint right(bank->currentPos().x() + bank->currentSize().width(), bank->currentPos().y());
    const double iconY = bank->currentPos().y() + (bank->currentSize().height() - 20) / 2.0;
    EXPECT_TRUE(near(icons[0]->currentPos(), {double(right.x()), iconY}));
    EXPECT_TRUE(near(icons[1]->currentPos(), {right.x() + 20.0, iconY}));
    EXPECT_EQ(icons[0]->currentSize(), QSize(20, 20));
    // No window lies where the icons are, so nothing there takes the focus:
    // the icons are no tab stops.
    for (const FieldIcon* icon : icons.mid(0, 2))
        EXPECT_EQ(editor->DrawArea()->widget()->childAt(iconCentre(editor, icon)), nullptr);

    // "КЛОН": the same box 0.85 cm lower, a plain text field.
    XbpGet* branch = editor->editField(QStringLiteral("КЛОН"))->get;
    EXPECT_TRUE(near(branch->currentPos(), {2.5 * s + 1, 8.45 * s + 1}));
    EXPECT_TRUE(
        near(QPoint(branch->currentSize().width(), branch->currentSize().height()), {5.0 * s - 2, h}));
    EXPECT_EQ(branch->colorBG(), dialogBackground);
    EXPECT_EQ(branch->align(), xb::EntryField::AlignLeft);
    EXPECT_EQ(editor->editField(QStringLiteral("ЛЕВА"))->get->align(), xb::EntryField::AlignRight);
    EXPECT_EQ(branch->picture(), QString(30, u'X'));
    EXPECT_EQ(editor->editField(QStringLiteral("ДАТА"))->get->picture(), QStringLiteral("@D"));

    // The page sits at the top of its canvas and is drawn at SCALE_FACTOR.
    EXPECT_EQ(editor->DrawArea()->currentSize(), QSize(qRound(15 * s), qRound(10.35 * s)));
    EXPECT_EQ(editor->DrawArea()->currentPos().y() + editor->DrawArea()->currentSize().height(),
              editor->ScrollCanvas()->currentSize().height());
}

TEST_F(Editor, AFieldElementOfTheSameBoxWithAFillGivesItsColourAndTheOriginMovesTheRest) {
    auto fill = std::make_shared<ReportEngineElement>();
    fill->Type = ELEMENT_RECTANGLE;
    fill->OffsetX = 2;
    fill->OffsetY = 4;
    fill->Width = 5;
    fill->Height = 1;
    fill->ColorBG = RGB(255, 255, 0);
    auto other = std::make_shared<ReportEngineElement>(*fill);
    other->ColorBG = RGB(0, 255, 255);
    ASSERT_TRUE(writeTemplate(QStringLiteral("boxes"), QStringLiteral("Кутии"),
                              {{u"ЖЪЛТО", "C", "Replicate(\"X\",10)", 10, 2, 4, 5, 1},
                               {u"ЗЕЛЕНО", "T", "Replicate(\"X\",10)", 10, 2, 6, 5, 1, "BANK"},
                               {u"НУЛА", "C", "Replicate(\"X\",10)", 10, 0, 2, 5, 1}},
                              {{QStringLiteral("фон 1"), fill}, {QStringLiteral("фон 2"), other}},
                              QStringLiteral("15"), QStringLiteral("1")));
    DocumentEditor* editor = OpenNewDocument(QStringLiteral("boxes"));
    ASSERT_TRUE(editor);
    const double s = editor->SCALE_FACTOR();
    // The origin 1 cm to the right moves every element but one standing at 0
    // (the fills move with the field, which still shares their box).
    XbpGet* yellow = editor->editField(QStringLiteral("ЖЪЛТО"))->get;
    EXPECT_NEAR(yellow->currentPos().x(), 1 * s + 1, 1);
    EXPECT_NEAR(editor->editField(QStringLiteral("НУЛА"))->get->currentPos().x(), 1, 1);
    EXPECT_EQ(yellow->colorBG(), RGB(0, 255, 255)) << "the last fill of the same box wins";
    const int area = GetColor(QStringLiteral("Static"));
    EXPECT_EQ(editor->editField(QStringLiteral("ЗЕЛЕНО"))->get->colorBG(),
              BLENDCOLOR(area, RGB(128, 255, 128), 0.8, 0.2));
}

// A field's picture comes from the template file: it holds literals and the
// pure built-ins and makes texts of up to 4 KiB, so a picture that names one
// of the program's commands or a variable, or makes a longer text, is refused
// with its reason, the field has no picture and the command is not run.
TEST_F(Editor, APictureNamingACommandOrAVariableIsRefusedAndNothingRuns) {
    int ran = 0;
    expr::Registry::global().add(QStringLiteral("TestCommand"), [&ran](QList<Value>&) {
        ++ran;
        return expr::Result::success(Value(QStringLiteral("XXXX")));
    });
    ASSERT_TRUE(writeTemplate(QStringLiteral("pictures"), QStringLiteral("Формати"),
                              {{u"ДОБЪР", "C", "Replicate(\"X\",10)", 10, 1, 1, 5, 1},
                               {u"КОМАНДА", "C", "TestCommand(10)", 10, 1, 3, 5, 1},
                               {u"СКРИТА", "C", "Left(\"XXXX\", 4) + TestCommand()", 10, 1, 5, 5, 1}}));
    DocumentEditor* editor = OpenNewDocument(QStringLiteral("pictures"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->editField(QStringLiteral("ДОБЪР"))->get->picture(), QString(10, u'X'));
    EXPECT_FALSE(editor->editField(QStringLiteral("КОМАНДА"))->get->picture());
    EXPECT_FALSE(editor->editField(QStringLiteral("СКРИТА"))->get->picture());
    EXPECT_EQ(ran, 0);

    const struct {
        const char* expression;
        const char* picture;  // nullptr: refused
        const char* why;
    } cases[] = {
        {"\"@D\"", "@D", ""},
        {"TestCommand(10)", nullptr, "TestCommand is not a built-in function"},
        {".F. .AND. TestCommand()", nullptr, "TestCommand is not a built-in function"},
        {"Replicate(\"X\",", nullptr, "picture \"Replicate(\"X\",\""},
        {"30", nullptr, "the value is not a text"},
        {"Replicate(\"X\",Len(N_DefaultPrinter))", nullptr, "it reads N_DefaultPrinter"},
        {".F. .AND. BANK->BANK_NAME = \"\"", nullptr, "it reads BANK->BANK_NAME"},
        {"Replicate(\"X\",4097)", nullptr, "text too long"},
        {"Left(Replicate(\"X\",4096),3)", "XXX", ""},
    };
    for (const auto& c : cases) {
        QString why;
        const std::optional<QString> picture = fieldPicture(QString::fromUtf8(c.expression), &why);
        if (c.picture)
            EXPECT_EQ(picture, QString::fromUtf8(c.picture)) << c.expression;
        else
            EXPECT_FALSE(picture) << c.expression;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << c.expression << ": " << why.toStdString();
    }
    EXPECT_EQ(ran, 0);
    expr::Registry::global().remove(QStringLiteral("TestCommand"));
}

TEST_F(Editor, ADocumentThatCannotBeShownIsRefusedWithAMessageAndTheProgramGoesOn) {
    ASSERT_TRUE(writeTemplate(QStringLiteral("flat"), QStringLiteral("Плосък"), {}, {}, QStringLiteral("0")));
    ASSERT_TRUE(
        addVudiRecord(world.firm, {QStringLiteral("111122223333444455556666"), QDate(2024, 1, 2),
                                   QStringLiteral("flat"), QString(), QStringLiteral("Стар"), false}));
    ASSERT_TRUE(addVudiRecord(world.firm, {QStringLiteral("999922223333444455556666"), QDate(2024, 1, 2),
                                           QStringLiteral("..\\vb"), QString(), QString(), false}));
    const struct {
        std::function<DocumentEditor*()> open;
        const char16_t* text;
    } cases[] = {
        {[] { return OpenNewDocument(QStringLiteral("flat")); },
         u"Документ от вид \"flat\" не може да бъде отворен:#шаблонът му \"red\\flat.red\" липсва или няма "
         u"размери."},
        {[] { return OpenNewDocument(QStringLiteral("missing")); },
         u"Документ от вид \"missing\" не може да бъде отворен:#шаблонът му \"red\\missing.red\" липсва или "
         u"няма "
         u"размери."},
        {[] { return OpenStoredDocument(QStringLiteral("111122223333444455556666")); },
         u"Документ с идентификатор 111122223333444455556666 не може да бъде отворен:#шаблонът на вид "
         u"\"flat\" "
         u"липсва или няма размери."},
        {[] { return OpenStoredDocument(QStringLiteral("000000000000000000000000")); },
         u"Документ с идентификатор 000000000000000000000000 не може да бъде отворен:#в таблицата с "
         u"документи "
         u"няма такъв запис."},
        // A type read from the table never leads out of the folder "red".
        {[] { return OpenStoredDocument(QStringLiteral("999922223333444455556666")); },
         u"Документ с идентификатор 999922223333444455556666 не може да бъде отворен:#шаблонът на вид "
         u"\"..\\vb\" "
         u"липсва или няма размери."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        Script script;
        Seen seen;
        bool ran = false;
        answer(script, QStringLiteral("Грешка!"), QStringLiteral("ОК"), &seen, &ran);
        EXPECT_EQ(c.open(), nullptr);
        EXPECT_TRUE(ran);
        EXPECT_EQ(seen.texts, QStringList{QString::fromUtf16(c.text)});
        EXPECT_TRUE(world.app->windowQueue().isEmpty());
    }
    // The program goes on: a good document opens.
    EXPECT_TRUE(world.fromMenu(QStringLiteral("NR()")));
}

TEST_F(Editor, TheWheelAndTheScrollBarMoveATallPageTwentyPixelsAUnit) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNVBM()"));
    ASSERT_TRUE(editor);
    const EditorLayout& l = editor->layout();
    ASSERT_FALSE(l.fits) << "the multi-line order is taller than any usual screen's free height";
    xb::Static* page = editor->DrawArea();
    const int top = page->currentPos().y();
    EXPECT_EQ(top, qRound(l.pageY(0)));
    EXPECT_TRUE(editor->Scroller()->isEnabled());
    EXPECT_EQ(editor->Scroller()->maximum(), l.scrollMax);

    // One notch towards the user shows a lower part of the page: one unit,
    // once, wherever the mouse is (an entry field does not scroll it again).
    turnWheel(editor->EditFields().first().get, -1);
    EXPECT_EQ(editor->Scroller()->getData(), 1);
    EXPECT_EQ(page->currentPos().y(), top + 20);
    turnWheel(editor->PrintBtn(), -2);
    EXPECT_EQ(editor->Scroller()->getData(), 3);
    turnWheel(editor->drawingArea(), 1);
    EXPECT_EQ(editor->Scroller()->getData(), 2);

    // At the largest value the page's bottom stands on the canvas's bottom.
    editor->scrollTo(l.scrollMax + 5);
    EXPECT_EQ(editor->Scroller()->getData(), l.scrollMax);
    EXPECT_EQ(page->currentPos().y(), 0);
    editor->scrollTo(0);
    EXPECT_EQ(page->currentPos().y(), top);
}

TEST_F(Editor, APageThatFitsDoesNotScroll) {
    ASSERT_TRUE(writeTemplate(QStringLiteral("low"), QStringLiteral("Нисък"),
                              {{u"ПОЛЕ", "C", "Replicate(\"X\",10)", 10, 1, 1, 5, 1}}, {},
                              QStringLiteral("40")));
    DocumentEditor* editor = OpenNewDocument(QStringLiteral("low"));  // 40 x 10 cm: a wide, low page
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->layout().fits);
    EXPECT_FALSE(editor->Scroller()->isEnabled());
    const QPoint before = editor->DrawArea()->currentPos();
    turnWheel(editor->EditFields().first().get, -3);
    EXPECT_EQ(editor->Scroller()->getData(), 0);
    EXPECT_EQ(editor->DrawArea()->currentPos(), before);
}

TEST_F(Editor, AFormWithoutFieldsGivesTheFocusToTheWindow) {
    ASSERT_TRUE(writeTemplate(QStringLiteral("empty"), QStringLiteral("Празен"), {}));
    DocumentEditor* editor = OpenNewDocument(QStringLiteral("empty"));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->EditFields().isEmpty());
    settle();
    EXPECT_TRUE(editor->widget()->isActiveWindow());
}

TEST_F(Editor, FieldIconsLightUpUnderTheMouseWithoutHoldingBackOtherEvents) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    ASSERT_FALSE(editor->fieldIcons().isEmpty());
    FieldIcon* load = editor->fieldIcons().first();
    QWidget* page = editor->DrawArea()->widget();
    const QImage normal = ::Bitmap(10, RGB(255, 0, 255)).drawableImage();
    const QImage hover = ::Bitmap(11, RGB(255, 0, 255)).drawableImage();
    ASSERT_FALSE(normal.isNull());
    ASSERT_NE(normal, hover);
    EXPECT_EQ(load->picture(), normal);
    // What the page shows at the icon: the icon's background and its picture.
    const QRect at = load->qtRect(page->height());
    auto shown = [&] {
        settle();
        return page->grab(at).toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto look = [&](const QImage& picture, int background) {
        QImage image(at.size(), QImage::Format_RGB32);
        image.fill(xb::qColorOf(background));
        QPainter(&image).drawImage(0, 0, picture);
        return image;
    };
    EXPECT_EQ(shown(), look(normal, 0));

    moveMouse(page, iconCentre(editor, load));
    EXPECT_TRUE(load->highlighted());
    EXPECT_EQ(load->picture(), hover);
    EXPECT_EQ(load->colorBG(), RGB(204, 204, 255));
    EXPECT_EQ(shown(), look(hover, RGB(204, 204, 255)));

    // While the mouse is on the icon, every other window is served as usual:
    // a key for another window and a close event both arrive.
    auto* other = new xb::Dialog(nullptr, nullptr, QPointF(10, 10), QSizeF(200, 100));
    other->create();
    int keys = 0;
    other->drawingArea()->onKeyboard = [&keys](int, xb::Part*) { ++keys; };
    xb::postAppEvent(xb::event::Keyboard, Value(xb::key::F2), {}, other->drawingArea());
    bool closed = false;
    other->onClose = [&closed](xb::Part* d) {
        closed = true;
        static_cast<xb::Dialog*>(d)->destroy();
    };
    xb::postAppEvent(xb::event::Close, {}, {}, other);
    settle();
    EXPECT_EQ(keys, 1);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(load->highlighted());

    // The mouse leaves the icon for the page, for the entry field beside it,
    // or for another window: the normal look each time.
    XbpGet* bank = editor->editField(QStringLiteral("ДО БАНКА"))->get;
    const struct {
        const char* to;
        std::function<void()> leave;
    } leaves[] = {
        {"the page", [&] { moveMouse(page, at.topLeft() - QPoint(0, 8)); }},
        {"the entry field", [&] { moveMouse(bank->widget(), QPoint(5, 5)); }},
        {"another window",
         [&] {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(page, &leave);
         }},
    };
    for (const auto& l : leaves) {
        SCOPED_TRACE(l.to);
        moveMouse(page, iconCentre(editor, load));
        ASSERT_TRUE(load->highlighted());
        l.leave();
        EXPECT_FALSE(load->highlighted());
        EXPECT_EQ(load->picture(), normal);
        EXPECT_EQ(load->colorBG(), 0);
        EXPECT_EQ(shown(), look(normal, 0));
    }

    // A click opens the picker of the field's table under the field (through
    // the hook the application installs) and shows the normal look again,
    // until the mouse comes onto the icon anew.
    QString table, field;
    setPickerHook([&](DocumentEditor& e, const QString& t, const QString& f, XbpGet* focus) {
        EXPECT_EQ(&e, editor);
        EXPECT_EQ(focus, nullptr);
        table = t;
        field = f;
    });
    moveMouse(page, iconCentre(editor, load));
    clickIcon(editor, load);
    setPickerHook({});
    EXPECT_EQ(table, QStringLiteral("BANK"));
    EXPECT_EQ(text::rTrim(field), QStringLiteral("ДО БАНКА"));
    EXPECT_FALSE(load->highlighted());
    EXPECT_EQ(shown(), look(normal, 0));
    moveMouse(page, iconCentre(editor, load) + QPoint(1, 1));
    EXPECT_FALSE(load->highlighted()) << "still on it since the click";
    moveMouse(page, at.topLeft() - QPoint(0, 8));
    moveMouse(page, iconCentre(editor, load));
    EXPECT_TRUE(load->highlighted());

    // A press on the icon let go elsewhere is no click.
    table.clear();
    setPickerHook([&](DocumentEditor&, const QString& t, const QString&, XbpGet*) { table = t; });
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(iconCentre(editor, load)),
                     QPointF(page->mapToGlobal(iconCentre(editor, load))), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(page, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at.topLeft() - QPoint(0, 8)),
                   QPointF(page->mapToGlobal(at.topLeft() - QPoint(0, 8))), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(page, &up);
    setPickerHook({});
    EXPECT_TRUE(table.isEmpty());
}

TEST_F(Editor, TheDataLinkFetchesAndStoresTheEntrysValue) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("NR()"));
    ASSERT_TRUE(editor);
    DocumentEditor::EditField& e = *editor->editField(QStringLiteral("КЛОН"));
    e.value = Value(QStringLiteral("Пловдив"));
    Value fetched;
    EXPECT_EQ(editor->DataDispatcher(e.get, fetched), Value(QStringLiteral("Пловдив")));
    EXPECT_EQ(fetched, Value(QStringLiteral("Пловдив")));
    Value stored(QStringLiteral("Варна"));
    EXPECT_EQ(editor->DataDispatcher(e.get, stored), Value(QStringLiteral("Варна")));
    EXPECT_EQ(e.value, Value(QStringLiteral("Варна")));
    Value nothing;
    editor->DataDispatcher(e.get, nothing, true);  // forced: even no value is stored
    EXPECT_TRUE(e.value.isNil());
}

TEST_F(Editor, TheRulesSeeTypedTextsAndSetValuesThatASaveTakes) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    DocumentFields& fields = *editor;
    EXPECT_EQ(fields.DocType(), QStringLiteral("vb"));
    typeInto(editor->editField(QStringLiteral("КЛОН"))->get, QStringLiteral("Централен"));
    EXPECT_EQ(fields.TypedText(QStringLiteral("КЛОН")), text::padR(QStringLiteral("Централен"), 30));
    fields.SetEntryValue(QStringLiteral("ЛЕВА"), Value(1250.0, 0));
    EXPECT_EQ(text::allTrim(fields.TypedText(QStringLiteral("ЛЕВА"))), QStringLiteral("1250"));
    fields.SetEntryValue(QStringLiteral("НЯМА ТАКОВА"), Value(1));
    EXPECT_EQ(fields.TypedText(QStringLiteral("НЯМА ТАКОВА")), QString());
    EXPECT_EQ(&fields.Document(), &editor->Document());
}

TEST_F(Editor, PrintingFillsTheTemplateRunsTheRulesAndHandsItToThePreview) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("NR()"));
    ASSERT_TRUE(editor);
    int previews = 0;
    bool printOnly = false;
    setPreviewHook([&](DocumentEditor& e, bool only) {
        EXPECT_EQ(&e, editor);
        ++previews;
        printOnly = only;
    });
    editor->SetEntryValue(QStringLiteral("ЛЕВА"), Value(1250.0, 0));
    editor->SetEntryValue(QStringLiteral("IBAN"), Value(QStringLiteral("BG80BNBG96611020345679")));

    // A document the rules refuse is not handed on; their box says why.
    {
        Script script;
        bool boxed = false;
        answer(script, QStringLiteral("Грешка!"), QStringLiteral("ОК"), nullptr, &boxed);
        press(editor->PrintBtn());
        settle();
        EXPECT_TRUE(boxed);
        EXPECT_EQ(previews, 0);
    }
    // Without validation it goes to the preview: shown when the box is ticked.
    world.setVariable("N_Validation", Value(false));
    editor->PreviewCB()->setData(true);
    press(editor->PrintBtn());
    settle();
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(printOnly);
    editor->PreviewCB()->setData(false);
    press(editor->PrintBtn());
    settle();
    setPreviewHook({});
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(printOnly);
    // The field elements hold the printed texts of the entry values (the
    // rules have protected the amount).
    EXPECT_EQ(editor->Document().GetField(QStringLiteral("ДАТА"))->Text, text::dtoc(QDate::currentDate()));
    EXPECT_EQ(editor->Document().GetField(QStringLiteral("ЛЕВА"))->Text, QStringLiteral("<<<<<<1250"));
    EXPECT_EQ(editor->Document().GetField(QStringLiteral("IBAN"))->Text,
              QStringLiteral("BG80BNBG96611020345679"));
}

// A date typed into "ДАТА" that is no calendar date would print empty; the
// rules refuse it in their box.
TEST_F(Editor, AnImpossibleDocumentDateIsRefusedWhenPrinting) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    int previews = 0;
    setPreviewHook([&](DocumentEditor&, bool) { ++previews; });
    XbpGet* date = editor->editField(QStringLiteral("ДАТА"))->get;
    typeInto(date, QStringLiteral("31022026"));
    EXPECT_EQ(static_cast<DocumentFields&>(*editor).TypedText(QStringLiteral("ДАТА")),
              QStringLiteral("31.02.2026"));
    {
        Script script;
        Seen seen;
        answer(script, QStringLiteral("Грешка!"), QStringLiteral("ОК"), &seen);
        press(editor->PrintBtn());
        settle();
        EXPECT_EQ(seen.texts, QStringList{QStringLiteral("Данните съдържат следните грешки:#"
                                                         "Невалидна дата в поле 'Дата'#")});
        EXPECT_EQ(previews, 0);
    }
    // A real date prints.
    editor->SetEntryValue(QStringLiteral("ДАТА"), Value(QDate(2026, 2, 28)));
    EXPECT_EQ(static_cast<DocumentFields&>(*editor).TypedText(QStringLiteral("ДАТА")),
              QStringLiteral("28.02.2026"));
    press(editor->PrintBtn());
    settle();
    setPreviewHook({});
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(editor->Document().GetField(QStringLiteral("ДАТА"))->Text, QStringLiteral("28.02.2026"));
}

TEST_F(Editor, AChangedTemplateFileIsReadAgainAndThePageIsDrawnWithoutFieldTexts) {
    const QList<TestField> fields = {{u"ПОЛЕ", "C", "Replicate(\"X\",10)", 10, 1, 1, 5, 1}};
    ASSERT_TRUE(writeTemplate(QStringLiteral("again"), QStringLiteral("Първи"), fields));
    DocumentEditor* first = OpenNewDocument(QStringLiteral("again"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), QStringLiteral("Първи*"));
    const QImage page = first->DrawArea()->picture();
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), first->layout().page.width(), 1);
    EXPECT_NEAR(page.height(), first->layout().page.height(), 1);

    // A stored value does not change the page: the field's text is not drawn
    // (its entry field lies over it).
    ASSERT_TRUE(addVudiRecord(
        world.firm, {QStringLiteral("111122223333444455556666"), QDate(2024, 1, 2), QStringLiteral("again"),
                     QStringLiteral("[FIELD:ПОЛЕ      ]ЖЖЖЖЖЖЖЖЖЖ\r\n"), QString(), false}));
    DocumentEditor* stored = OpenStoredDocument(QStringLiteral("111122223333444455556666"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->editField(QStringLiteral("ПОЛЕ"))->get->value, Value(QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ")));
    EXPECT_EQ(stored->DrawArea()->picture(), page);

    // The template rewritten between two openings: the next window has the new one.
    ASSERT_TRUE(writeTemplate(QStringLiteral("again"), QStringLiteral("Втори"), fields));
    DocumentEditor* second = OpenNewDocument(QStringLiteral("again"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title(), QStringLiteral("Втори*"));
    EXPECT_EQ(first->title(), QStringLiteral("Първи*"));
}

TEST(PagePicture, FieldTextsAreLeftOutOfTheDrawingAndKept) {
    auto doc = GENERATEEMPTYDOCUMENT(6, 3);
    EDITFIELD(*doc, QStringLiteral("ПОЛЕ"), QStringLiteral("Replicate(\"X\",10)"), 10, QPointF(0.5, 0.5),
              QSizeF(5, 1), ALIGN_LEFT, 0.5);
    auto caption = std::make_shared<ReportEngineElement>();
    caption->Type = ELEMENT_TEXT;
    caption->OffsetX = 0.5;
    caption->OffsetY = 2;
    caption->Width = 5;
    caption->Height = 0.8;
    caption->FontSize = 0.5;
    caption->FontFace = QStringLiteral("Arial");
    caption->ColorFG = RGB(0, 0, 0);
    caption->HorizontalAlign = ALIGN_LEFT;
    caption->VerticalAlign = ALIGN_BOTTOM;
    caption->Text = QStringLiteral("Надпис");
    doc->SetElement(QStringLiteral("надпис"), caption);

    const QImage empty = pagePicture(*doc, QString(), 6, 3, 40).image();
    doc->GetField(QStringLiteral("ПОЛЕ"))->Text = QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ");
    const QImage filled = pagePicture(*doc, QString(), 6, 3, 40).image();
    EXPECT_EQ(filled, empty);
    EXPECT_EQ(doc->GetField(QStringLiteral("ПОЛЕ"))->Text, QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ"));
    EXPECT_EQ(empty.size(), QSize(240, 120));
    // The caption is drawn: the page is not blank.
    int dark = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x) dark += qGray(empty.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
}

TEST_F(Editor, AtSixtyPixelsACentimetreTheSlipsFieldsStandWhereTheirBoxesAre) {
    // A work area that gives the deposit slip 60 pixels a centimetre without
    // fitting its height: (width - 48 - scroll bar) / 15 = 60, ratio 100 x 60 x 10.35 / 456.
    const int sb = VSCROLLBARSIZE().width();
    guitest::FixedDesktop desktop(QRect(0, 0, 948 + sb, 600));
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    EXPECT_DOUBLE_EQ(editor->SCALE_FACTOR(), 60);
    EXPECT_FALSE(editor->layout().fits);

    XbpGet* bank = editor->editField(QStringLiteral("ДО БАНКА"))->get;
    EXPECT_EQ(bank->currentPos(), QPoint(151, 559));
    EXPECT_EQ(bank->currentSize(), QSize(258, 26));
    QList<QPoint> icons;
    for (const FieldIcon* icon : editor->fieldIcons()) icons << icon->currentPos();
    ASSERT_GE(icons.size(), 2);
    EXPECT_EQ(icons[0], QPoint(409, 562));
    EXPECT_EQ(icons[1], QPoint(429, 562));
    XbpGet* branch = editor->editField(QStringLiteral("КЛОН"))->get;
    EXPECT_EQ(branch->currentPos(), QPoint(151, 508));
    EXPECT_EQ(branch->currentSize(), QSize(298, 26));
}

TEST_F(Editor, OnASmallScreenTheSlipIsFittedToTheFreeHeightAndDoesNotScroll) {
    guitest::FixedDesktop desktop;  // work area 1024 x 738
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    const int sb = VSCROLLBARSIZE().width();
    EXPECT_NEAR(editor->SCALE_FACTOR(), 594 / 10.35, 1e-9);
    EXPECT_EQ(editor->drawingArea()->currentSize(), QSize(qRound(16 + 15 * 594 / 10.35 + 16 + sb), 666));
    EXPECT_EQ(editor->ScrollCanvas()->currentSize(), QSize(qRound(15 * 594 / 10.35), 594));
    EXPECT_FALSE(editor->Scroller()->isEnabled());
    // The buttons are centred along the bottom, 10 pixels apart; the check box
    // stands level with their middle.
    const int dw = editor->drawingArea()->currentSize().width();
    EXPECT_EQ(editor->PrintBtn()->currentPos(), QPoint(qRound(dw / 2.0 - 130), 16));
    EXPECT_EQ(editor->SaveBtn()->currentPos(), QPoint(qRound(dw / 2.0 - 40), 16));
    EXPECT_EQ(editor->CancelBtn()->currentPos(), QPoint(qRound(dw / 2.0 + 50), 16));
    EXPECT_EQ(editor->PreviewCB()->currentPos(), QPoint(8, 18));
}
