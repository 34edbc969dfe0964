// One test group per kind of control: its construction protocol (nothing on
// screen before create, settings applied by create), its lower-left position
// after the parent grows, and the callbacks it runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <functional>
#include <vector>

#include "common/GuiTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/gfx/Color.h"

namespace {

using guitest::pressKey;
using guitest::settle;

// Grows the dialog's drawing area by 60 pixels and checks that the part kept
// its distance from the bottom (its Qt top moves down by 60).
void expectKeepsBottomDistance(guitest::ShownDialog& d, xb::Part* part) {
    const QRect before = part->widget()->geometry();
    const QPoint pos = part->currentPos();
    const QSize area = d.area()->currentSize();
    const QSize frame = d.dialog->frameSize();
    // setSize takes the outer size, so the frame is added back on top of the drawing area. Only
    // the height grows, by 60 pixels. A part placed from the bottom must therefore keep its width
    // and lower-left position, while its Qt top, counted from the top, moves down by exactly 60.
    d.dialog->setSize(QSizeF(area.width() + frame.width(), area.height() + 60 + frame.height()));
    settle();
    EXPECT_EQ(part->widget()->geometry(), before.translated(0, 60));
    EXPECT_EQ(part->currentPos(), pos);
}

// Keys in these tests go to the widget guitest::keyTarget picks for the dialog's window, not to
// the part's widget. Each call follows setFocus and settle, so the focus change must have been
// processed before any key is pressed.
QWidget* focused(guitest::ShownDialog& d) {
    return guitest::keyTarget(d.window());
}

TEST(PushButtonTest, ProtocolPositionAndCallbacks) {
    guitest::ShownDialog d;
    auto* button = new xb::PushButton(d.area(), nullptr, QPointF(16, 16), QSizeF(80, 24));
    // Until create there is no widget to show. The caption, tab stop and cargo set before create
    // must be carried over by it, as the text check after create confirms.
    EXPECT_FALSE(button->isCreated());
    button->setCaption(QStringLiteral("ОК"));
    button->setTabStop(true);
    button->cargo = true;
    button->create();
    auto* qb = qobject_cast<QPushButton*>(button->widget());
    ASSERT_TRUE(qb);
    EXPECT_EQ(qb->text(), QStringLiteral("ОК"));
    // Positions are counted from the bottom of a drawing area 300 pixels high. A y of 16 and a
    // height of 24 give a Qt top of 300 - 16 - 24 = 260.
    EXPECT_EQ(qb->geometry(), QRect(16, 300 - 16 - 24, 80, 24));
    EXPECT_EQ(button->className(), QStringLiteral("XbpPushButton"));

    QStringList log;
    button->onActivate = [&](xb::Part*) { log << QStringLiteral("activate"); };
    button->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("button %1").arg(key); };
    d.area()->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("area %1").arg(key); };
    QTest::mouseClick(qb, Qt::LeftButton);
    EXPECT_EQ(log, QStringList{QStringLiteral("activate")});

    log.clear();
    button->setFocus();
    settle();
    // Space reaches onKeyboard first, as 32, and then activates the button. It is not passed on to
    // the drawing area.
    pressKey(focused(d), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(log, (QStringList{QStringLiteral("button 32"), QStringLiteral("activate")}));

    // Enter and Esc are not the button's: they go on to the drawing area.
    log.clear();
    pressKey(focused(d), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    pressKey(focused(d), Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_EQ(log, (QStringList{QStringLiteral("button 13"), QStringLiteral("area 13"),
                                QStringLiteral("button 27"), QStringLiteral("area 27")}));

    log.clear();
    // postAppEvent only queues the event. settle has to run before the log is checked, or
    // onActivate would not yet have been called.
    xb::postAppEvent(xb::event::Activate, {}, {}, button);
    settle();
    EXPECT_EQ(log, QStringList{QStringLiteral("activate")});

    // A mouse callback may keep the click from the button's own handling.
    log.clear();
    // consumeEvent inside onLbDown keeps the press from the button's own handling, so the click
    // that follows never activates it.
    button->onLbDown = [&](QPoint, xb::Part* self) { self->consumeEvent(); };
    QTest::mouseClick(qb, Qt::LeftButton);
    EXPECT_TRUE(log.isEmpty());
    // Removing the handler restores normal clicks for whatever runs later in this test.
    button->onLbDown = nullptr;
    expectKeepsBottomDistance(d, button);
}

TEST(StaticTest, AutomaticSizeAndMouseCallbacksInLowerLeftCoordinates) {
    guitest::ShownDialog d;
    auto* label = new xb::Static(d.area(), nullptr, QPointF(16, 56), QSizeF(10, 10));
    label->setCaption(QStringLiteral("Първи ред\r\nВтори, по-дълъг ред"));
    // With WordBreak and automatic sizing, create measures the caption. The CRLF splits it into
    // two lines, so the label is as wide as the longer line and two line heights tall.
    label->setOptions(xb::Static::WordBreak);
    label->setAutoSize(true);
    label->create();
    const QFontMetricsF fm(label->widget()->font());
    // Both measures are rounded up to whole pixels, the same rounding the label must use for the
    // equality to hold.
    const QSize expected(int(std::ceil(fm.horizontalAdvance(QStringLiteral("Втори, по-дълъг ред")))),
                         2 * int(std::ceil(fm.height())));
    EXPECT_EQ(label->currentSize(), expected);
    // Sizing keeps the lower-left corner.
    EXPECT_EQ(label->widget()->geometry(), QRect(QPoint(16, 300 - 56 - expected.height()), expected));
    // Doubling the font size makes the label size itself again while its lower-left corner stays
    // at (16, 56). Going back to the application font must restore exactly the first size, so the
    // size depends only on the text and the font.
    QFont bigger = label->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    label->setFont(bigger);
    EXPECT_GT(label->currentSize().height(), expected.height());  // sized again for the new font
    EXPECT_EQ(label->currentPos(), QPoint(16, 56));
    label->setFont(QApplication::font());
    EXPECT_EQ(label->currentSize(), expected);

    QStringList log;
    // Mouse callbacks get positions inside the label with y counted up from its bottom row.
    label->onLbDown = [&](QPoint p, xb::Part*) { log << QStringLiteral("down %1,%2").arg(p.x()).arg(p.y()); };
    label->onLbUp = [&](QPoint p, xb::Part*) { log << QStringLiteral("up %1,%2").arg(p.x()).arg(p.y()); };
    label->onLbClick = [&](QPoint p, xb::Part*) {
        log << QStringLiteral("click %1,%2").arg(p.x()).arg(p.y());
    };
    label->onMotion = [&](QPoint p, xb::Part*) {
        log << QStringLiteral("motion %1,%2").arg(p.x()).arg(p.y());
    };
    int areaDowns = 0;
    d.area()->onLbDown = [&](QPoint, xb::Part*) { ++areaDowns; };
    const int h = label->widget()->height();
    // The press at Qt y = h - 1 - 3 is reported as y 3, because the y is flipped as h - 1 - y. The
    // move to Qt y 0 therefore reports h - 1.
    QTest::mouseClick(label->widget(), Qt::LeftButton, {}, QPoint(5, h - 1 - 3));
    QTest::mouseMove(label->widget(), QPoint(7, 0));
    EXPECT_EQ(log, (QStringList{QStringLiteral("down 5,3"), QStringLiteral("up 5,3"),
                                QStringLiteral("click 5,3"), QStringLiteral("motion 7,%1").arg(h - 1)}));
    EXPECT_EQ(areaDowns, 0);  // the static's click is not the area's
    // A click on an empty spot of the drawing area reaches the area's own onLbDown exactly once.
    QTest::mouseClick(d.area()->widget(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(areaDowns, 1);
    expectKeepsBottomDistance(d, label);
}

TEST(StaticTest, PictureLinesAndBoxes) {
    guitest::ShownDialog d;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Only the picture's bottom-left pixel is red, so the grab shows where the picture is
    // anchored.
    picture.setPixel(0, 2, qRgb(255, 0, 0));  // bottom-left pixel
    auto* bitmap = new xb::Static(d.area(), nullptr, QPointF(10, 10), QSizeF(20, 20));
    bitmap->setType(xb::Static::Bitmap);
    bitmap->setPicture(picture);
    bitmap->create();
    auto* line = new xb::Static(d.area(), nullptr, QPointF(10, 40), QSizeF(50, 2));
    line->setType(xb::Static::RecessedLine);
    line->create();
    // The box is filled from the Background value in its presentation parameters. The pixel check
    // further down expects that value to paint (255, 0, 0).
    auto* box = new xb::Static(d.area(), nullptr, QPointF(10, 50), QSizeF(50, 20),
                               xb::PresParams{{xb::pp::Background, xb::Value(16777216 + 255)}});
    box->setType(xb::Static::RaisedBox);
    box->create();
    settle();
    // The 4 x 3 picture in a 20 x 20 static is not scaled. Its three rows land on Qt rows 17 to
    // 19, so (0, 19) is the red pixel and (1, 17) is still blue.
    const QImage shot = bitmap->widget()->grab().toImage();
    EXPECT_EQ(shot.pixel(0, 19), qRgb(255, 0, 0));  // drawn from the lower-left corner
    EXPECT_EQ(shot.pixel(1, 17), qRgb(0, 0, 255));
    const QImage lineShot = line->widget()->grab().toImage();
    const QPalette pal = line->widget()->palette();
    // A recessed line two pixels high shows the palette's Dark colour on its top row and Light on
    // the row below.
    EXPECT_EQ(lineShot.pixel(20, 0), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(lineShot.pixel(20, 1), pal.color(QPalette::Light).rgb());
    const QImage boxShot = box->widget()->grab().toImage();
    EXPECT_EQ(boxShot.pixel(25, 10), qRgb(255, 0, 0));  // filled with its background colour
}

// A picture under opaque children of its own (a page under its entry fields)
// is painted around them a rectangle at a time; every pixel of it is there.
TEST(StaticTest, APictureShowsWholeAroundItsOpaqueChildren) {
    guitest::ShownDialog d;
    QImage picture(200, 150, QImage::Format_RGB32);
    // Each pixel gets a colour from its own x and y, so a rectangle of the picture that is missing
    // or shifted changes at least one compared pixel.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x, y, (x * y) % 256));
    auto* page = new xb::Static(d.area(), nullptr, QPointF(10, 10), QSizeF(200, 150));
    page->setType(xb::Static::Bitmap);
    page->setPicture(picture);
    page->create();
    // The expected image is the picture with every child's rectangle filled in that child's
    // colour. Anything of the picture left out, or any gap around a child, makes the whole-image
    // comparison fail.
    QImage expected = picture;
    QPainter painter(&expected);
    const struct {
        QPointF pos;
        QSizeF size;
        int color;
    } children[] = {{{5, 5}, {40, 20}, gfx::rgb(255, 0, 0)},
                    {{60, 5}, {120, 20}, gfx::rgb(0, 255, 0)},
                    {{20, 70}, {20, 60}, gfx::rgb(0, 0, 255)},
                    {{30, 100}, {150, 12}, gfx::rgb(255, 255, 0)},
                    {{190, 140}, {10, 10}, gfx::rgb(0, 255, 255)}};
    // The children overlap one another and reach the page's edges. The last one, at (190, 140) and
    // 10 x 10, covers the top-right corner of the 200 x 150 page.
    for (const auto& c : children) {
        auto* child = new xb::Static(page, nullptr, c.pos, c.size,
                                     xb::PresParams{{xb::pp::Background, xb::Value(c.color)}});
        child->create();
        // The child's Qt geometry already has the lower-left position turned into top-left
        // coordinates, so the painter needs no conversion.
        painter.fillRect(child->widget()->geometry(), xb::qColorOf(c.color));
    }
    painter.end();
    settle();
    // The grab is converted to the picture's format so that only the pixel values are compared.
    EXPECT_EQ(page->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

TEST(StaticTest, AnOverlongLineShowsItsBeginningWhateverItsAlignment) {
    guitest::ShownDialog d;
    const QString text = QStringLiteral("Програмни функции за поддръжка на базата данни и настройки");
    const int options[] = {xb::Static::Left, xb::Static::Centred, xb::Static::Right};
    for (const int align : options) {
        SCOPED_TRACE(align);
        auto* pane = new xb::Static(d.area(), nullptr, QPointF(10, 10), QSizeF(120, 16));
        // VCentred is combined with each horizontal alignment in turn, and the comparison
        // reference below uses it as well.
        pane->setOptions(align | xb::Static::VCentred);
        pane->setCaption(text);
        pane->create();
        // What is drawn is what a left-aligned static shows of the beginning cut with "…".
        const QString expected = QFontMetrics(pane->font()).elidedText(text, Qt::ElideRight, 120);
        // The guard makes sure the caption really overflows 120 pixels. Otherwise the comparisons
        // would not test elision at all.
        ASSERT_TRUE(expected.startsWith(QStringLiteral("Програмни")) && expected.endsWith(u'…'));
        auto* reference = new xb::Static(d.area(), nullptr, QPointF(10, 40), QSizeF(120, 16));
        reference->setOptions(xb::Static::Left | xb::Static::VCentred);
        reference->setCaption(expected);
        reference->create();
        settle();
        EXPECT_EQ(pane->shownText(), expected);
        // The pixels must match a left-aligned static showing the already elided text. Centred and
        // right alignment therefore must not move a text that has been cut.
        EXPECT_EQ(pane->widget()->grab().toImage(), reference->widget()->grab().toImage());
        // Both statics are destroyed each round, so the next alignment is drawn at the same place
        // without the earlier ones.
        pane->destroy();
        reference->destroy();
    }
    // A text that fits keeps its alignment and is not touched.
    auto* fits = new xb::Static(d.area(), nullptr, QPointF(10, 70), QSizeF(300, 16));
    fits->setOptions(xb::Static::Right);
    fits->setCaption(QStringLiteral("кратко"));
    fits->create();
    EXPECT_EQ(fits->shownText(), QStringLiteral("кратко"));
    // elidedText returns a text unchanged when it fits in the given width, whatever the elide
    // mode.
    EXPECT_EQ(fits->elidedText(QStringLiteral("кратко"), 300, Qt::ElideMiddle), QStringLiteral("кратко"));
}

TEST(EntryFieldTest, ProtocolDataLinkAndEditing) {
    guitest::ShownDialog d;
    QString bound = QStringLiteral("Фирма");
    auto* field = new xb::EntryField(d.area(), nullptr, QPointF(16, 100), QSizeF(150, 20));
    // The buffer length turns into the line edit's maximum length of 8 characters.
    field->setBufferLength(8);
    field->setAlign(xb::EntryField::AlignRight);
    field->setTabStop(true);
    // The field is bound to the local string. setData with no argument copies the bound value in
    // and leaves the field unchanged.
    field->dataLink = xb::bindTo(bound);
    field->create();
    field->setData();
    QLineEdit* e = field->lineEdit();
    EXPECT_EQ(e->maxLength(), 8);
    EXPECT_TRUE(e->alignment() & Qt::AlignRight);
    EXPECT_EQ(e->text(), QStringLiteral("Фирма"));
    EXPECT_FALSE(field->isChanged());

    QStringList log;
    field->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("field %1").arg(key); };
    field->onChanged = [&](xb::Part*) { log << QStringLiteral("changed"); };
    field->onKeyTaken = [&](int key, xb::Part*) {
        log << QStringLiteral("taken %1 %2").arg(key).arg(e->text());
    };
    d.area()->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("area %1").arg(key); };
    field->setFocus();
    settle();
    // The caret stands after the five letters of "Фирма", so typing appends. The result of seven
    // characters stays within the limit of 8.
    e->setCursorPosition(5);
    pressKey(focused(d), 0x41E, Qt::ShiftModifier, QStringLiteral("О"));
    pressKey(focused(d), Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    pressKey(focused(d), Qt::Key_F1);
    pressKey(focused(d), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // F1 and Enter add no text. Only the two typed letters changed the buffer.
    EXPECT_EQ(e->text(), QStringLiteral("ФирмаОd"));
    EXPECT_TRUE(field->isChanged());
    // Typed characters are the field's; F1 and Enter go on to the drawing area.
    // Every key is seen before the field takes it and again afterwards.
    EXPECT_EQ(log, (QStringList{QStringLiteral("field 206"), QStringLiteral("changed"),
                                QStringLiteral("taken 206 ФирмаО"), QStringLiteral("field 100"),
                                QStringLiteral("changed"), QStringLiteral("taken 100 ФирмаОd"),
                                QStringLiteral("field 65648"), QStringLiteral("area 65648"),
                                QStringLiteral("taken 65648 ФирмаОd"), QStringLiteral("field 13"),
                                QStringLiteral("area 13"), QStringLiteral("taken 13 ФирмаОd")}));
    // getData reads the buffer, writes it through the data link into the bound string and clears
    // the changed flag, as the next two checks show.
    EXPECT_EQ(field->getData().toText(), QStringLiteral("ФирмаОd"));
    EXPECT_EQ(bound, QStringLiteral("ФирмаОd"));
    EXPECT_FALSE(field->isChanged());
    expectKeepsBottomDistance(d, field);
}

TEST(EntryFieldTest, FocusCallbacksMarkedRangeAndFirstVisibleCharacter) {
    guitest::ShownDialog d;
    auto* field = new xb::EntryField(d.area(), nullptr, QPointF(16, 100), QSizeF(60, 20));
    field->setTabStop(true);
    field->setEditBuffer(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
    field->create();
    auto* other = new xb::EntryField(d.area(), nullptr, QPointF(16, 70), QSizeF(60, 20));
    other->setTabStop(true);
    other->create();
    QStringList log;
    // Each focus change runs exactly one callback: gained when the field gets the focus, and lost
    // when the other field takes it.
    field->onSetInputFocus = [&](xb::Part*) { log << QStringLiteral("gained"); };
    field->onKillInputFocus = [&](xb::Part*) { log << QStringLiteral("lost"); };
    field->setFocus();
    settle();
    other->setFocus();
    settle();
    EXPECT_EQ(log, (QStringList{QStringLiteral("gained"), QStringLiteral("lost")}));

    // Marks are given as one-based positions. From 2 to 5 covers characters 2 to 4, which is
    // "bcd".
    field->setMarked(2, 5);
    EXPECT_EQ(field->queryMarked(), QPoint(2, 5));
    EXPECT_EQ(field->lineEdit()->selectedText(), QStringLiteral("bcd"));
    field->setMarked(5, 2);  // marked leftwards: the caret stands at 2
    // queryMarked returns the two ends in the order they were given. Qt's zero-based cursor
    // position 1 is the one-based position 2.
    EXPECT_EQ(field->queryMarked(), QPoint(5, 2));
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 1);
    // Two equal ends mark nothing; they only place the caret.
    field->setMarked(7, 7);
    EXPECT_EQ(field->queryMarked(), QPoint(7, 7));
    EXPECT_FALSE(field->lineEdit()->hasSelectedText());

    EXPECT_GT(field->firstChar(), 1);  // setting the text left the caret at its end
    // firstChar is one-based, so 1 shows the text from its first character and 20 scrolls the view
    // to character 20.
    field->setFirstChar(1);
    EXPECT_EQ(field->firstChar(), 1);
    field->setFirstChar(20);
    EXPECT_EQ(field->firstChar(), 20);
}

// Text that comes into a field that takes it as typed (by the clipboard keys
// through the window, by a drop, by pasteMarked) comes in as typing would give
// it: breaks become blanks, what no key types is left out and a tone says so.
// A text that keys could type comes in as it is, without a tone; a field that
// does not take text as typed keeps what Qt gives it.
TEST(EntryFieldTest, PastedAndDroppedTextComesInAsTyped) {
    using Give = std::function<void(guitest::ShownDialog&, xb::EntryField*, const QString&)>;
    // Three of the four ways put the text on the clipboard first. Ctrl+V and Shift+Insert then
    // press the key at the window, and pasteMarked takes it directly.
    const Give ctrlV = [](guitest::ShownDialog& d, xb::EntryField*, const QString& t) {
        QApplication::clipboard()->setText(t);
        guitest::keyboardKey(d.window(), Qt::Key_V, Qt::ControlModifier);
    };
    const Give shiftInsert = [](guitest::ShownDialog& d, xb::EntryField*, const QString& t) {
        QApplication::clipboard()->setText(t);
        guitest::keyboardKey(d.window(), Qt::Key_Insert, Qt::ShiftModifier);
    };
    const Give drop = [](guitest::ShownDialog&, xb::EntryField* f, const QString& t) {
        EXPECT_TRUE(guitest::dropThroughWindow(f->widget(), t));
    };
    // pasteMarked is the program's own paste and takes the same text path as the keys.
    const Give pasteMarked = [](guitest::ShownDialog&, xb::EntryField* f, const QString& t) {
        QApplication::clipboard()->setText(t);
        f->pasteMarked();
    };
    const struct {
        const char* name;
        Give give;
    } ways[] = {
        {"Ctrl+V", ctrlV}, {"Shift+Insert", shiftInsert}, {"a drop", drop}, {"pasteMarked", pasteMarked}};
    // The mixed text holds characters no key of the field types, a tab and three kinds of line
    // break. The plain text has only typable characters, including typographic quotes.
    const QString mixed = QStringLiteral("Име 😀中文—€\tTAB\nLF\r\nCRLF");
    const QString plain = QStringLiteral("Иван Петров, ул. „Роза“ № 1");
    const struct {
        bool asTyped;
        QString given;
        QString shown;
        int tones;
    } cases[] = {
        {true, mixed, QStringLiteral("Име —€ TAB LF CRLF"), 1},
        {true, plain, plain, 0},
        // Letters written with a combining mark come in as the letters.
        {true, QStringLiteral("\u0418\u0306ордан \u0418\u0306овев"), QStringLiteral("Йордан Йовев"), 0},
        {false, mixed, mixed, 0},
    };
    for (const auto& w : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.name) + (c.asTyped ? " as typed: " : " as it is: ") +
                         c.given.toStdString());
            // Every way and case gets a new dialog and field, so neither buffer contents nor focus
            // carry over.
            guitest::ShownDialog d;
            auto* field = new xb::EntryField(d.area(), nullptr, QPointF(16, 100), QSizeF(300, 20));
            field->setBufferLength(50);
            field->setPasteAsTyped(c.asTyped);
            field->create();
            field->setFocus();
            settle();
            // The tone counter only grows. The difference counts the tones of this one delivery:
            // the mixed text gives one tone although several characters are left out.
            const int tones = xb::tonesSounded();
            w.give(d, field, c.given);
            settle();
            // As typed, "Име 😀中文—€\tTAB\nLF\r\nCRLF" becomes "Име —€ TAB LF CRLF". The emoji and
            // the two CJK letters are left out, and the tab, LF and CRLF each become one blank.
            EXPECT_EQ(field->editBuffer(), c.shown);
            EXPECT_EQ(xb::tonesSounded() - tones, c.tones);
            EXPECT_TRUE(field->isChanged());
        }
    }
}

// Dropped text goes where it is dropped, and pasted text over what is marked;
// the buffer length counts what typing gives.
TEST(EntryFieldTest, TextAsTypedGoesWhereQtWouldPutItAndTheBufferLengthHolds) {
    guitest::ShownDialog d;
    auto* field = new xb::EntryField(d.area(), nullptr, QPointF(16, 100), QSizeF(300, 20));
    field->setBufferLength(10);
    field->setPasteAsTyped(true);
    field->setEditBuffer(QStringLiteral("abcdef"));
    field->create();
    field->setFocus();
    settle();
    QLineEdit* e = field->lineEdit();
    // Dropped between "abc" and "def".
    const QPoint between(e->contentsRect().left() + e->textMargins().left() + 2 +
                             e->fontMetrics().horizontalAdvance(QStringLiteral("abc")),
                         e->height() / 2);
    // The drop point is the left of the text plus a 2-pixel allowance plus the width of "abc".
    // "1\t2" comes in as "1 2" at that place, giving the 9 characters "abc1 2def".
    EXPECT_TRUE(guitest::dropThroughWindow(e, QStringLiteral("1\t2"), between));
    EXPECT_EQ(field->editBuffer(), QStringLiteral("abc1 2def"));
    // Positions 1 to 4 mark "abc". The paste replaces them.
    field->setMarked(1, 4);
    QApplication::clipboard()->setText(QStringLiteral("😀😀\r\nXYZ"));
    // The emojis are left out and the CRLF becomes a blank, so " XYZ" replaces "abc". The result,
    // " XYZ1 2def", is exactly the buffer length of 10.
    guitest::keyboardKey(d.window(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->editBuffer(), QStringLiteral(" XYZ1 2def"));
    // Everything left out of a drop: nothing is dropped.
    const int tones = xb::tonesSounded();
    // When nothing of a drop can be typed, the drop is refused, the buffer stays as it is and one
    // tone sounds.
    EXPECT_FALSE(guitest::dropThroughWindow(e, QStringLiteral("中文")));
    EXPECT_EQ(field->editBuffer(), QStringLiteral(" XYZ1 2def"));
    EXPECT_EQ(xb::tonesSounded(), tones + 1);
}

// A field that takes text as typed refuses what a key or an input method
// would type outside the code page, with a tone, as the document's entry
// fields do; what the code page holds comes in, composed. A field that takes
// text as it is keeps everything. Keys go to the window, as a desktop sends
// them; an input method sends its text to the focus object.
TEST(EntryFieldTest, KeysAndInputMethodTextOutsideTheCodePageAreRefusedWithATone) {
    enum class Way { Key, InputMethod };
    const struct {
        const char* what;
        bool asTyped;
        Way way;
        QString given;
        QString shown;
        int tones;
    } rows[] = {
        {"an emoji key", true, Way::Key, QStringLiteral("😀"), QString(), 1},
        {"a letter of another script", true, Way::Key, QStringLiteral("中"), QString(), 1},
        {"a letter of the code page", true, Way::Key, QStringLiteral("б"), QStringLiteral("б"), 0},
        {"an emoji picked among letters", true, Way::InputMethod, QStringLiteral("a😀б"), QStringLiteral("aб"),
         1},
        {"a composed letter", true, Way::InputMethod, QStringLiteral("«\u0418\u0306»"), QStringLiteral("«Й»"),
         0},
        {"an emoji key, as it is", false, Way::Key, QStringLiteral("😀"), QStringLiteral("😀"), 0},
        {"an emoji picked, as it is", false, Way::InputMethod, QStringLiteral("a😀б"), QStringLiteral("a😀б"),
         0},
    };
    // Each row gets a fresh field, so the tones and the buffer contents are counted for that row
    // alone.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        guitest::ShownDialog d;
        auto* field = new xb::EntryField(d.area(), nullptr, QPointF(16, 100), QSizeF(300, 20));
        field->setBufferLength(50);
        field->setPasteAsTyped(r.asTyped);
        field->create();
        field->setFocus();
        settle();
        // Key events sent before the field can take keyboard input would be lost, so the row stops
        // if it never gets there.
        ASSERT_TRUE(guitest::waitForKeyboard(field->widget()));
        const int tones = xb::tonesSounded();
        if (r.way == Way::Key) {
            // Only the code-page letter is sent with a key code. The other rows carry just their
            // text with Key_unknown.
            const Qt::Key key = r.given == u"б" ? Qt::Key(0x0411) : Qt::Key_unknown;
            // The key goes to the focus window, as a desktop would send it, not to the line edit
            // directly.
            QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), key, r.given, Qt::NoModifier);
        } else {
            // An input method's commit is a QInputMethodEvent sent to the focus object. A field
            // that takes text as typed filters it like typed keys.
            QInputMethodEvent commit;
            commit.setCommitString(r.given);
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
        }
        settle();
        EXPECT_EQ(field->editBuffer(), r.shown);
        EXPECT_EQ(xb::tonesSounded() - tones, r.tones);
    }
}

TEST(ComboBoxTest, ProtocolPositionItemsAndKeys) {
    guitest::ShownDialog d;
    auto* combo = new xb::ComboBox(d.area(), nullptr, QPointF(16, 16), QSizeF(150, 120));
    combo->setType(xb::ComboBox::DropDownList);
    combo->setTabStop(true);
    // addItem returns the new item's one-based position, both before and after create.
    EXPECT_EQ(combo->addItem(QStringLiteral("2023")), 1);
    EXPECT_EQ(combo->addItem(QStringLiteral("2024")), 2);
    // The selection given before create takes effect when the box is built. Items added after
    // create reach the Qt box as well, giving the count of 3.
    combo->setData({1});
    combo->create();
    combo->addItem(QStringLiteral("2025"));
    QComboBox* c = combo->comboBox();
    EXPECT_FALSE(c->isEditable());
    EXPECT_EQ(c->count(), 3);
    EXPECT_EQ(combo->className(), QStringLiteral("XbpComboBox"));
    // The closed box stands at the top of the rectangle that includes the list.
    EXPECT_EQ(c->geometry(), QRect(16, 300 - 16 - 120, 150, combo->editHeight()));
    // getData is the list of one-based positions of the selected items.
    EXPECT_EQ(combo->getData(), QList<int>{1});
    EXPECT_EQ(combo->getItem(3), QStringLiteral("2025"));

    QStringList log;
    combo->onItemSelected = [&](xb::Part*) {
        log << QStringLiteral("selected %1").arg(combo->getData().value(0));
    };
    combo->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("combo %1").arg(key); };
    d.area()->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("area %1").arg(key); };
    combo->setData({3});  // by the program: no callback
    EXPECT_TRUE(log.isEmpty());
    combo->setFocus();
    settle();
    // Up moves the selection from item 3 to item 2. onKeyboard runs first, then onItemSelected
    // once with the new selection. Return and Left reach only the combo's callback.
    pressKey(focused(d), Qt::Key_Up);
    pressKey(focused(d), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    pressKey(focused(d), Qt::Key_Left);
    // The combo box keeps every key to itself.
    EXPECT_EQ(log, (QStringList{QStringLiteral("combo 65574"), QStringLiteral("selected 2"),
                                QStringLiteral("combo 13"), QStringLiteral("combo 65573")}));
    EXPECT_EQ(combo->getData(), QList<int>{2});
    // Deleting the first item moves the selected item 2 down to position 1.
    combo->delItem(1);
    EXPECT_EQ(combo->getData(), QList<int>{1});
    // clear leaves no selection, so getData returns an empty list.
    combo->clear();
    EXPECT_TRUE(combo->getData().isEmpty());
    expectKeepsBottomDistance(d, combo);
}

// Whether the focus is in a part: on its widget or, for a combo box, on its
// open list.
TEST(ComboBoxTest, TheFocusIsInsideWhileOnTheBoxOrItsDroppedList) {
    guitest::ShownDialog d;
    auto* field = new xb::EntryField(d.area(), nullptr, QPointF(16, 200), QSizeF(150, 24));
    field->create();
    auto* combo = new xb::ComboBox(d.area(), nullptr, QPointF(16, 16), QSizeF(150, 120));
    combo->setType(xb::ComboBox::DropDown);
    combo->create();
    combo->addItem(QStringLiteral("2024"));
    combo->addItem(QStringLiteral("2025"));

    field->setFocus();
    settle();
    EXPECT_TRUE(field->containsFocus());
    EXPECT_FALSE(combo->containsFocus());

    combo->setFocus();
    settle();
    EXPECT_TRUE(combo->containsFocus());
    EXPECT_FALSE(field->containsFocus());

    // The open list is a separate popup widget. The focus on it still counts as inside the combo
    // box and not inside the field.
    combo->comboBox()->showPopup();
    settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(combo->containsFocus());
    EXPECT_FALSE(field->containsFocus());
    combo->comboBox()->hidePopup();
    settle();
    field->setFocus();
    settle();
    EXPECT_FALSE(combo->containsFocus());
}

TEST(SpinButtonTest, LimitsKeysAndMarking) {
    guitest::ShownDialog d;
    int bound = 2024;
    auto* spin = new xb::SpinButton(d.area(), nullptr, QPointF(16, 52), QSizeF(60, 20));
    // The limits become the spin box's minimum and maximum.
    spin->setNumLimits(2000, 2100);
    spin->setFastSpin(true);
    spin->setTabStop(true);
    spin->dataLink = xb::bindTo(bound);
    spin->create();
    // setData with no argument copies the bound 2024 into the spin button.
    spin->setData();
    EXPECT_EQ(spin->spinBox()->minimum(), 2000);
    EXPECT_EQ(spin->spinBox()->maximum(), 2100);
    EXPECT_EQ(spin->value(), 2024);

    QStringList log;
    spin->onChanged = [&](xb::Part*) { log << QStringLiteral("changed %1").arg(spin->value()); };
    d.area()->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("area %1").arg(key); };
    spin->setFocus();
    settle();
    pressKey(focused(d), Qt::Key_Up);
    // Up changes the value to 2025 and runs onChanged once. Left stays with the spin button, so
    // the area logs nothing.
    pressKey(focused(d), Qt::Key_Left);  // the spin button's own
    EXPECT_EQ(log, QStringList{QStringLiteral("changed 2025")});
    spin->setMarked(1, 5);
    EXPECT_EQ(spin->queryMarked(), QPoint(1, 5));
    EXPECT_EQ(spin->getData(), 2025);
    EXPECT_EQ(bound, 2025);
    // A value beyond the upper limit is clamped, so 3000 becomes 2100.
    spin->setData(3000);
    EXPECT_EQ(spin->value(), 2100);
    expectKeepsBottomDistance(d, spin);
}

TEST(ListBoxTest, MarkingChoosingAndKeysGoingOn) {
    guitest::ShownDialog d;
    auto* list = new xb::ListBox(d.area(), nullptr, QPointF(16, 50), QSizeF(150, 120));
    list->setTabStop(true);
    list->addItem(QStringLiteral("Банки"));
    list->addItem(QStringLiteral("Валути"));
    list->create();
    // Items added after create reach the model, giving 3 rows.
    list->addItem(QStringLiteral("Основания"));
    EXPECT_EQ(list->listView()->model()->rowCount(), 3);
    QStringList log;
    list->onItemMarked = [&](xb::Part*) { log << QStringLiteral("marked %1").arg(list->getData().value(0)); };
    list->onItemSelected = [&](xb::Part*) {
        log << QStringLiteral("selected %1").arg(list->getData().value(0));
    };
    d.area()->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("area %1").arg(key); };
    // Marking by the program runs no callback.
    list->setData({1});
    EXPECT_TRUE(log.isEmpty());
    list->setFocus();
    settle();
    // Down marks item 2 and runs onItemMarked. Return selects it and runs onItemSelected. Escape
    // goes on to the drawing area.
    pressKey(focused(d), Qt::Key_Down);
    pressKey(focused(d), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    pressKey(focused(d), Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_EQ(log, (QStringList{QStringLiteral("marked 2"), QStringLiteral("selected 2"),
                                QStringLiteral("area 27")}));
    log.clear();
    const QRect third = list->listView()->visualRect(list->listView()->model()->index(2, 0));
    // A single click marks the third row but does not select it.
    QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(log, QStringList{QStringLiteral("marked 3")});
    // Deleting item 1 moves the marked item 3 down to position 2.
    list->delItem(1);
    EXPECT_EQ(list->getData(), QList<int>{2});
    expectKeepsBottomDistance(d, list);
}

TEST(ListBoxTest, ALongListAsksOnlyForTheItemsItShows) {
    guitest::ShownDialog d;
    auto* list = new xb::ListBox(d.area(), nullptr, QPointF(16, 50), QSizeF(150, 120));
    list->create();
    QSet<int> asked;
    // The list is filled with repainting turned off and painted only after it is turned on.
    list->setRepainting(false);
    // The item function is called with one-based positions and only for rows actually needed.
    list->setItems(100000, [&](int p) {
        asked.insert(p);
        return QStringLiteral("Документ %1").arg(p);
    });
    list->setRepainting(true);
    settle();
    (void)list->widget()->grab();
    EXPECT_EQ(list->numItems(), 100000);
    EXPECT_EQ(list->listView()->model()->rowCount(), 100000);
    EXPECT_FALSE(asked.isEmpty());
    // A paint of a 120-pixel-high list asks for fewer than 100 of the 100000 items. getItem then
    // asks for any single item directly.
    EXPECT_LT(asked.size(), 100);
    EXPECT_EQ(list->getItem(70000), QStringLiteral("Документ 70000"));

    // The marked item and the top item are independent: marking 70000 and then setting the top to
    // 69990 keeps both.
    list->setData({70000});
    list->setTopItem(69990);
    EXPECT_EQ(list->topItem(), 69990);
    EXPECT_EQ(list->getData(), QList<int>{70000});
    // Changing one item turns the list into plain texts; a new fill marks nothing.
    list->setItem(2, QStringLiteral("друг"));
    EXPECT_EQ(list->getItem(2), QStringLiteral("друг"));
    EXPECT_EQ(list->getItem(3), QStringLiteral("Документ 3"));
    // A new fill of 2 items drops the earlier marking, and the items come from the new function.
    list->setItems(2, [](int p) { return QString::number(p); });
    EXPECT_TRUE(list->getData().isEmpty());
    EXPECT_EQ(list->getItem(2), QStringLiteral("2"));
    list->clear();
    EXPECT_EQ(list->numItems(), 0);
}

// The rows behind an item function shrank before the list was given its new
// count (a box shown half-way through a refill paints the list): the items
// the function no longer has are shown empty, and nothing escapes the paint.
TEST(ListBoxTest, AnItemTheFunctionNoLongerHasIsEmpty) {
    guitest::ShownDialog d;
    auto* list = new xb::ListBox(d.area(), nullptr, QPointF(16, 50), QSizeF(150, 120));
    list->create();
    std::vector<QString> rows{QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в")};
    // The function reads rows with at(), which throws std::out_of_range for any position past the
    // vector's end.
    list->setItems(int(rows.size()), [&rows](int p) { return rows.at(size_t(p - 1)); });
    settle();
    // After the shrink the list still counts 3 rows but the function holds only one, so painting
    // rows 2 and 3 would go past the end.
    rows.resize(1);
    list->widget()->update();
    settle();
    (void)list->widget()->grab();
    EXPECT_EQ(list->numItems(), 3);
    EXPECT_EQ(list->getItem(1), QStringLiteral("а"));
    // A row the function no longer has reads as an empty string, both through getItem and through
    // the model.
    EXPECT_EQ(list->getItem(3), QString());
    EXPECT_EQ(list->listView()->model()->index(2, 0).data().toString(), QString());
    // Given its new count, the list is whole again.
    list->setItems(int(rows.size()), [&rows](int p) { return rows.at(size_t(p - 1)); });
    EXPECT_EQ(list->numItems(), 1);
    EXPECT_EQ(list->getItem(1), QStringLiteral("а"));
}

TEST(CheckBoxTest, TheUserTogglingRunsSelectedWithTheNewState) {
    guitest::ShownDialog d;
    bool bound = false;
    auto* box = new xb::CheckBox(d.area(), nullptr, QPointF(16, 100), QSizeF(200, 20));
    box->setCaption(QStringLiteral("Бърза работа"));
    box->setTabStop(true);
    box->dataLink = xb::bindTo(bound);
    box->create();
    // setData with no argument copies the bound false into the box.
    box->setData();
    EXPECT_EQ(static_cast<QCheckBox*>(box->widget())->text(), QStringLiteral("Бърза работа"));
    QList<bool> states;
    box->onSelected = [&](bool on, xb::Part*) { states << on; };
    box->setFocus();
    settle();
    // Space, a click on the indicator and Space again toggle the box three times from false. Each
    // user toggle runs onSelected with the new state: true, false, true.
    pressKey(focused(d), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QTest::mouseClick(box->widget(), Qt::LeftButton, {}, QPoint(8, 10));
    pressKey(focused(d), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(states, (QList<bool>{true, false, true}));
    // Setting the state by the program runs no callback. setData(true) also writes through the
    // data link.
    box->setData(false);  // by the program: no callback
    EXPECT_EQ(states.size(), 3);
    box->setData(true);
    EXPECT_TRUE(box->getData());
    EXPECT_TRUE(bound);
    expectKeepsBottomDistance(d, box);
}

TEST(CheckBoxTest, ADisabledBoxWithItsOwnTextColourShowsGreyedText) {
    guitest::ShownDialog d;
    // This is the value the test names black. The Active text colour check expects it to appear as
    // (0, 0, 0).
    const int black = 16777216;
    auto* box = new xb::CheckBox(d.area(), nullptr, QPointF(16, 100), QSizeF(200, 20),
                                 xb::PresParams{{xb::pp::Foreground, xb::Value(black)}});
    box->setCaption(QStringLiteral("Забрана за запис"));
    box->setTransparent(true);
    box->create();
    const QPalette pal = box->widget()->palette();
    // The presentation parameter sets only the active text colour. The disabled text colour stays
    // the application palette's, so a disabled box draws its caption grey.
    EXPECT_EQ(pal.color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::WindowText),
              QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_NE(pal.color(QPalette::Disabled, QPalette::WindowText), QColor(0, 0, 0));
    box->disable();
    const QImage shown = box->widget()->grab().toImage();
    bool anyBlack = false;
    // Scanning from x 20 skips the indicator and looks only at the caption.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 20; x < shown.width(); ++x)
            anyBlack = anyBlack || shown.pixelColor(x, y) == QColor(0, 0, 0);
    EXPECT_FALSE(anyBlack);  // the caption is drawn grey
}

TEST(RadioButtonTest, ButtonsOfOneParentExcludeEachOther) {
    guitest::ShownDialog d;
    auto* portrait = new xb::RadioButton(d.area(), nullptr, QPointF(16, 100), QSizeF(150, 20));
    portrait->setCaption(QStringLiteral("Портрет"));
    portrait->setData(true);
    portrait->create();
    auto* landscape = new xb::RadioButton(d.area(), nullptr, QPointF(16, 76), QSizeF(150, 20));
    landscape->setCaption(QStringLiteral("Пейзаж"));
    landscape->create();
    QStringList log;
    portrait->onSelected = [&](bool on, xb::Part*) { log << QStringLiteral("portrait %1").arg(on); };
    landscape->onSelected = [&](bool on, xb::Part*) { log << QStringLiteral("landscape %1").arg(on); };
    // Clicking landscape selects it and deselects portrait, but only landscape's onSelected runs.
    // The deselected button reports nothing.
    QTest::mouseClick(landscape->widget(), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(log, QStringList{QStringLiteral("landscape 1")});
    EXPECT_TRUE(landscape->selection());
    EXPECT_FALSE(portrait->selection());
    expectKeepsBottomDistance(d, landscape);
}

TEST(ScrollBarTest, UserMovesReportTheNewPosition) {
    guitest::ShownDialog d;
    auto* bar = new xb::ScrollBar(d.area(), nullptr, QPointF(380, 0), QSizeF(16, 300));
    bar->setOrientation(xb::ScrollBar::Vertical);
    // The range is 0 to 10 with a scroll box of 3.
    bar->setRange(0, 10);
    bar->setScrollBoxSize(3);
    bar->setTabStop(true);
    bar->create();
    QStringList log;
    bar->onScroll = [&](int pos, int cmd, xb::Part* self) {
        log << QStringLiteral("%1/%2/%3").arg(pos).arg(cmd).arg(static_cast<xb::ScrollBar*>(self)->getData());
    };
    bar->setData(4);  // by the program: no callback
    EXPECT_TRUE(log.isEmpty());
    bar->setFocus();
    settle();
    // From 4, PageDown moves by the box size to 7 and is reported with command 3. The single step
    // back gives 6 with command 2. getData already holds the new position inside the callback.
    pressKey(focused(d), Qt::Key_PageDown);
    static_cast<QScrollBar*>(bar->widget())->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // sendAppEvent delivers at once, unlike postAppEvent, so the log can be checked without
    // settle. With no parameters it reports the current position 6 with command 0.
    xb::sendAppEvent(xb::event::Scroll, {}, {}, bar);  // no parameters: the current position
    EXPECT_EQ(log, (QStringList{QStringLiteral("7/3/7"), QStringLiteral("6/2/6"), QStringLiteral("6/0/6")}));
    expectKeepsBottomDistance(d, bar);
}

// The toolkit paints a bar at rest in bands of its own (a long bar's fills
// would otherwise be shared out among threads); what it shows is what Qt's
// own scroll bar shows in the same state, pixel for pixel.
TEST(ScrollBarTest, ABarAtRestLooksAsQtPaintsIt) {
    struct Case {
        int orientation;
        QSizeF size;
        int value;
        bool enabled;
    };
    const Case cases[] = {
        {xb::ScrollBar::Vertical, QSizeF(14, 660), 0, true},
        {xb::ScrollBar::Vertical, QSizeF(14, 660), 7, true},
        {xb::ScrollBar::Vertical, QSizeF(17, 301), 12, true},
        {xb::ScrollBar::Vertical, QSizeF(14, 660), 3, false},
        {xb::ScrollBar::Horizontal, QSizeF(700, 17), 5, true},
    };
    guitest::ShownDialog d(QSizeF(760, 700));
    // With the mouse outside the window, neither bar is drawn hovered.
    QCursor::setPos(d.window()->mapToGlobal(QPoint(-100, -100)));  // nothing under the mouse
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(c.value)
                         .toStdString());
        xb::PresParams pp;
        // Both bars get the same background through the palette copied from the toolkit's bar
        // below.
        pp.set(xb::pp::Background, vars::Value(gfx::rgb(212, 208, 200)));
        auto* bar = new xb::ScrollBar(d.area(), nullptr, QPointF(8, 8), c.size, pp);
        bar->setOrientation(c.orientation);
        bar->setRange(0, 12);
        bar->setScrollBoxSize(4);
        bar->setData(c.value);
        bar->create();
        if (!c.enabled) bar->disable();
        // The Qt bar mirrors every setting: orientation, palette, range, a page step equal to the
        // scroll box size, value, enabled state and pixel size. It sits beside the toolkit's bar
        // at x 30.
        auto* qt = new QScrollBar(c.orientation == xb::ScrollBar::Vertical ? Qt::Vertical : Qt::Horizontal,
                                  d.area()->widget());
        qt->setPalette(bar->widget()->palette());
        qt->setAutoFillBackground(true);
        qt->setRange(0, 12);
        qt->setPageStep(4);
        qt->setValue(c.value);
        qt->setEnabled(c.enabled);
        qt->setGeometry(QRect(QPoint(30, 8), c.size.toSize()));
        qt->show();
        settle();
        const QImage ours = bar->widget()->grab().toImage();
        EXPECT_FALSE(bar->widget()->underMouse());
        // The two images must match pixel for pixel, including the disabled case and the odd
        // sizes.
        EXPECT_EQ(ours, qt->grab().toImage());
        // Both bars are removed before the next case so that no earlier bar shows in the grabs.
        bar->destroy();
        delete qt;
        settle();
    }
}

TEST(TabPageTest, TabsSwitchPagesAndHideTheControlsOfMinimizedPages) {
    guitest::ShownDialog d;
    auto makePage = [&](const QString& caption, double pre, double post, bool minimized) {
        // Both pages share the same rectangle and owner. They differ only by caption, tab offsets
        // and whether they start minimized.
        auto* page = new xb::TabPage(d.area(), d.dialog, QPointF(8, 8), QSizeF(384, 280));
        page->setCaption(caption);
        page->setPreOffset(pre);
        page->setPostOffset(post);
        page->setTabHeight(40);
        page->setMinimized(minimized);
        page->create();
        return page;
    };
    xb::TabPage* first = makePage(QStringLiteral("Принтер"), 0, 50, false);
    xb::TabPage* second = makePage(QStringLiteral("Други"), 50, 0, true);
    auto* field = new xb::EntryField(second, nullptr, QPointF(8, 200), QSizeF(100, 20));
    field->create();
    // The field is placed in the second page's own coordinates. With a page 280 high, y 200 and
    // height 20 give a Qt top of 280 - 200 - 20 = 60.
    EXPECT_EQ(field->widget()->geometry(), QRect(8, 280 - 200 - 20, 100, 20));
    EXPECT_FALSE(field->widget()->isVisibleTo(d.window()));
    // With pre offset 50 and post offset 0 on a 384-pixel page, the second tab spans x 192 to 384.
    // This fits the offsets taken as percent of the width.
    EXPECT_EQ(second->tabRect(), QRect(192, 0, 192, 40));

    // The click at (250, 20) falls inside the second tab. It restores the second page, minimizes
    // the first and shows the field.
    QTest::mouseClick(second->widget(), Qt::LeftButton, {}, QPoint(250, 20));
    EXPECT_FALSE(second->isMinimized());
    EXPECT_TRUE(first->isMinimized());
    EXPECT_TRUE(field->widget()->isVisibleTo(d.window()));

    int activations = 0;
    // Once onTabActivate is set, a click on the first tab runs it once and the pages stay as they
    // are.
    first->onTabActivate = [&](xb::Part*) { ++activations; };
    QTest::mouseClick(first->widget(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(first->isMinimized());  // the callback decides
    expectKeepsBottomDistance(d, first);
}

}  // namespace
