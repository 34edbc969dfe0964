// The print preview window: what the editor's print command opens, the title,
// the page on the screen, zoom and pan, and the backup file on every way the
// window ends.

#include <QFile>

#include "PreviewTestSupport.h"
#include "platform/fs/FileSystem.h"
#include "preview/ImageExportFormats.h"
#include "ui/Bitmaps.h"

using namespace previewtest;

class Preview : public PreviewFixture {};

TEST_F(Preview, OpensOnTheEditorsDocumentWithoutChangingIt) {
    DocumentEditor* editor = open("VB()");
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("ЛЕВА"), Value(1250.0, 0));
    PrintPreview* preview = print(editor);
    ASSERT_TRUE(preview);

    EXPECT_EQ(preview->title(), editor->title() + QStringLiteral(" - 100%"));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(editor->isEnabled());
    // The backup file holds the editor's document; the working copy is read
    // back from it and padded, the editor's own text stays as the rules left it.
    ASSERT_EQ(backups().size(), 1);
    EXPECT_EQ(QStringLiteral("red\\") + backups().first(), preview->DocumentBackup());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^red\\\\temp\\d{10}\\.red$"))
                    .match(preview->DocumentBackup())
                    .hasMatch());
    const auto mine = editor->Document().GetField(QStringLiteral("ЛЕВА"));
    const auto shown = preview->Document()->GetField(QStringLiteral("ЛЕВА"));
    ASSERT_TRUE(mine && shown);
    EXPECT_NE(mine.get(), shown.get());
    EXPECT_EQ(mine->Text, QStringLiteral("<<<<<<1250"));
    EXPECT_EQ(shown->Text, mine->Text);
    // Placed at the top left of the sheet (the settings' defaults): the working
    // copy is moved up by 29.7 - 10.35 cm, the editor's document is not.
    const auto frame = QStringLiteral("Рамка за изрязване");
    const double y = editor->Document().GetElement(frame)->OffsetY;
    EXPECT_NEAR(preview->Document()->GetElement(frame)->OffsetY, y + 29.7 - 10.35, 1e-9);
    closeBox(preview);
    EXPECT_EQ(editor->Document().GetElement(frame)->OffsetY, y);
    preview = print(editor);
    ASSERT_TRUE(preview);

    // No printer: an A4 sheet at its real size on the screen, centred across,
    // its top 16 pixels below the menu bar.
    EXPECT_EQ(preview->PageWidth(), 210);
    EXPECT_EQ(preview->PageHeight(), 297);
    const double perMm = 96 / 25.4;  // the fixed desktop's screen
    EXPECT_NEAR(preview->SurfaceWidth(), 210 * perMm, 1e-6);
    EXPECT_NEAR(preview->SurfaceHeight(), 297 * perMm, 1e-6);
    const QRectF placed = placedRect(preview);
    const QRectF actual = surfaceRect(preview);
    EXPECT_NEAR(actual.x(), placed.x(), 1);
    EXPECT_NEAR(actual.y(), placed.y(), 1);
    EXPECT_NEAR(actual.width(), placed.width(), 1);
    EXPECT_LT(actual.y(), 0);  // a sheet taller than the window runs off its lower edge

    closeBox(preview);
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(world.app->windowQueue().last(), editor);
}

TEST_F(Preview, ZoomKeysStepByATenthWithinTheirLimits) {
    auto [editor, preview] = shown("NR()");
    ASSERT_TRUE(preview);
    const QString head = editor->title() + QStringLiteral(" - ");

    for (int i = 0; i < 9; ++i) key(preview, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    EXPECT_EQ(preview->title(), head + QStringLiteral("190%"));
    EXPECT_NEAR(surfaceRect(preview).width(), placedRect(preview).width(), 1);
    key(preview, Qt::Key_F2);
    EXPECT_EQ(preview->Zoom(), 1);
    EXPECT_EQ(preview->title(), head + QStringLiteral("100%"));

    for (int i = 0; i < 120; ++i) preview->ZoomIn();
    EXPECT_EQ(preview->Zoom(), 10);
    EXPECT_EQ(preview->title(), head + QStringLiteral("1000%"));
    // A page wider than the area sticks out on both sides alike; nothing clamps it.
    EXPECT_LT(surfaceRect(preview).x(), 0);
    EXPECT_NEAR(surfaceRect(preview).x(), placedRect(preview).x(), 1);
    for (int i = 0; i < 120; ++i) key(preview, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    EXPECT_EQ(preview->Zoom(), 0.1);
    EXPECT_EQ(preview->title(), head + QStringLiteral("10%"));

    // F3 fits the width (16 pixels to spare), F4 the whole page below the bar.
    const QSize A = preview->drawingArea()->currentSize();
    const double M = preview->MenuBar()->currentSize().height();
    key(preview, Qt::Key_F3);
    EXPECT_NEAR(preview->Zoom(), (A.width() - 16) / preview->SurfaceWidth(), 1e-9);
    key(preview, Qt::Key_F4);
    const double whole =
        std::min(A.width() / preview->SurfaceWidth(), (A.height() - M - 16) / preview->SurfaceHeight());
    EXPECT_NEAR(preview->Zoom(), whole, 1e-9);
    const QRectF placed = placedRect(preview);
    EXPECT_NEAR(surfaceRect(preview).y(), placed.y(), 1);
    EXPECT_GE(surfaceRect(preview).y(), -1);  // the whole page is in sight
    EXPECT_EQ(preview->title(), head + QString::number(std::lround(100 * whole)) + u'%');

    // Any other mode changes only the title and the place.
    const double zoom = preview->Zoom();
    preview->Surface()->setPos(QPointF(-500, -500));
    preview->ZoomFree(7);
    EXPECT_EQ(preview->Zoom(), zoom);
    EXPECT_NEAR(surfaceRect(preview).x(), placedRect(preview).x(), 1);

    // Esc closes the preview.
    key(preview, Qt::Key_Escape);
    settle();
    guitest::flushDeletes();
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_TRUE(editor->isEnabled());
}

TEST_F(Preview, ClicksAndTheWheelZoomAndDraggingMovesThePage) {
    auto [editor, preview] = shown("VB()");
    ASSERT_TRUE(preview);
    xb::Static* page = preview->Surface();

    click(page, QPoint(20, 20));
    EXPECT_NEAR(preview->Zoom(), 1.1, 1e-9);
    click(page, QPoint(20, 20), Qt::RightButton);
    EXPECT_NEAR(preview->Zoom(), 1.0, 1e-9);
    // The area around the page zooms as the page does; its wheel does nothing.
    const QPoint aside(5, preview->drawingArea()->currentSize().height() - 40);
    click(preview->drawingArea(), aside);
    EXPECT_NEAR(preview->Zoom(), 1.1, 1e-9);
    click(preview->drawingArea(), aside, Qt::RightButton);
    EXPECT_NEAR(preview->Zoom(), 1.0, 1e-9);
    turnWheel(preview->drawingArea(), 1);
    EXPECT_NEAR(preview->Zoom(), 1.0, 1e-9);
    turnWheel(page, 1);
    EXPECT_NEAR(preview->Zoom(), 1.1, 1e-9);
    turnWheel(page, -1);
    turnWheel(page, -1);
    EXPECT_NEAR(preview->Zoom(), 0.9, 1e-9);

    // Drag: the page follows the pointer, keys and other clicks are lost while
    // the button is held, and the release is no click.
    const QPoint start = page->currentPos();
    mouse(page, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(preview->dragging());
    mouse(page, QEvent::MouseMove, QPoint(130, 80), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(page->currentPos(), start + QPoint(30, -20));
    // The page moved with the pointer, so the pointer is again at (100, 100) on it.
    mouse(page, QEvent::MouseMove, QPoint(110, 150), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(page->currentPos(), start + QPoint(40, 30));
    key(preview, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    key(preview, Qt::Key_F2);
    mouse(page, QEvent::MouseButtonPress, QPoint(100, 100), Qt::RightButton,
          Qt::LeftButton | Qt::RightButton);
    mouse(page, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::RightButton, Qt::LeftButton);
    turnWheel(page, 1);
    EXPECT_NEAR(preview->Zoom(), 0.9, 1e-9);
    EXPECT_EQ(preview->title(), editor->title() + QStringLiteral(" - 90%"));
    mouse(page, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton, Qt::NoButton);
    settle(1);
    EXPECT_FALSE(preview->dragging());
    EXPECT_NEAR(preview->Zoom(), 0.9, 1e-9);
    EXPECT_EQ(page->currentPos(), start + QPoint(40, 30));

    // Keys work again; "*" puts the page back without changing the zoom.
    key(preview, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
    EXPECT_NEAR(preview->Zoom(), 0.9, 1e-9);
    EXPECT_EQ(page->currentPos(), start);

    // A drag that ends without its release (the button let go elsewhere).
    mouse(page, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    mouse(page, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::NoButton);
    settle();
    EXPECT_FALSE(preview->dragging());
    key(preview, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    EXPECT_NEAR(preview->Zoom(), 1.0, 1e-9);
    closeBox(preview);
}

// Input as a window system delivers it: every mouse event and key first
// reaches the preview's top-level window.
TEST_F(Preview, ThroughTheWindowAClickZoomsADragPansAndEveryReleaseEndsTheDrag) {
    auto [editor, preview] = shown("VB()");
    ASSERT_TRUE(preview);
    xb::Static* page = preview->Surface();
    QWindow* window = topWindow(page);
    ASSERT_TRUE(window);
    // A point of the page `down` pixels below its top edge (the page runs past
    // the window's lower edge).
    const auto onPage = [page](int x, int down) {
        return windowPoint(page, QPoint(x, page->currentSize().height() - down));
    };

    QTest::mouseClick(window, Qt::LeftButton, {}, onPage(100, 100));
    settle(1);
    EXPECT_FALSE(preview->dragging());
    EXPECT_NEAR(preview->Zoom(), 1.1, 1e-9);

    const QPoint start = page->currentPos();
    const QPoint from = onPage(100, 100);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    ASSERT_TRUE(preview->dragging());
    QTest::mouseMove(window, from + QPoint(30, 20));
    EXPECT_EQ(page->currentPos(), start + QPoint(30, -20));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(30, 20));
    settle(1);
    EXPECT_FALSE(preview->dragging());
    EXPECT_NEAR(preview->Zoom(), 1.1, 1e-9) << "the release of a drag is no click";
    EXPECT_EQ(page->currentPos(), start + QPoint(30, -20));

    // Keys reach the preview again.
    QTest::keyClick(window, Qt::Key_Plus);
    settle(1);
    EXPECT_NEAR(preview->Zoom(), 1.2, 1e-9);

    // A release that another window of the program reports ends a drag as well.
    QTest::mousePress(window, Qt::LeftButton, {}, onPage(50, 50));
    ASSERT_TRUE(preview->dragging());
    QTest::mouseRelease(editor->widget()->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    settle(1);
    EXPECT_FALSE(preview->dragging());

    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    guitest::flushDeletes();
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_TRUE(editor->isEnabled());
}

// The keyboard as the window system hands it on: however the preview ends
// (Esc, its close box, or printed at once without being shown), the keys go
// to the field the user was typing in before "Печат" (which a click gives
// the focus), without a click.
TEST_F(Preview, WhenThePreviewEndsTheKeysGoToTheFieldThatHadTheFocus) {
    enum class End { Esc, CloseBox, PrintedAtOnce };
    for (const End end : {End::Esc, End::CloseBox, End::PrintedAtOnce}) {
        SCOPED_TRACE(end == End::Esc ? "Esc" : end == End::CloseBox ? "close box" : "printed at once");
        DocumentEditor* editor = open("VB()");
        ASSERT_TRUE(editor);
        XbpGet* branch = editor->editField(QStringLiteral("КЛОН"))->get;
        guitest::clickThroughWindow(branch->widget());
        ASSERT_TRUE(QTest::qWaitFor([branch] { return branch->hasInputFocus(); }));
        editor->PreviewCB()->setData(end != End::PrintedAtOnce);
        BoxAnswers answers;  // printed at once: no printer is chosen, which a box says
        guitest::clickThroughWindow(editor->PrintBtn()->widget());
        if (end != End::PrintedAtOnce) {
            auto* preview = qobject_cast<PrintPreview*>(world.app->windowQueue().last());
            ASSERT_TRUE(preview);
            ASSERT_TRUE(guitest::waitActive(preview->widget()));
            if (end == End::Esc)
                guitest::keyboardKey(preview->widget(), Qt::Key_Escape);
            else
                preview->widget()->windowHandle()->close();
            settle();
            guitest::flushDeletes();
        }
        ASSERT_EQ(world.app->windowQueue().last(), editor);
        EXPECT_TRUE(QTest::qWaitFor([branch] { return branch->hasInputFocus(); }));
        guitest::keyboardType(editor->widget(), "Yug");
        EXPECT_EQ(text::allTrim(editor->TypedText(QStringLiteral("КЛОН"))), QStringLiteral("Yug"));
        // Tab goes on to the next field.
        guitest::keyboardKey(editor->widget(), Qt::Key_Tab);
        auto* next = qobject_cast<XbpGet*>(xb::focusPart());
        EXPECT_TRUE(next && next != branch);
        editor->Destroy();
        settle();
        guitest::flushDeletes();
    }
}

TEST_F(Preview, ClosingWhileDraggingEndsTheDrag) {
    auto [editor, preview] = shown("VB()");
    ASSERT_TRUE(preview);
    mouse(preview->Surface(), QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(preview->dragging());
    closeBox(preview);
    EXPECT_TRUE(backups().isEmpty());
    // Keys reach the editor again.
    EXPECT_TRUE(editor->isEnabled());
    editortest::typeInto(editor->editField(QStringLiteral("КЛОН"))->get, QStringLiteral("Юг"));
    EXPECT_EQ(text::allTrim(editor->TypedText(QStringLiteral("КЛОН"))), QStringLiteral("Юг"));
}

TEST_F(Preview, TheApplicationsEndTakesThePreviewDownEvenAfterItsEditor) {
    auto [editor, preview] = shown("PNKP()");
    ASSERT_TRUE(preview);
    ASSERT_EQ(backups().size(), 1);
    // The editor goes first: the preview must not touch it afterwards.
    const QPointer<PrintPreview> alive(preview);
    editor->Destroy();
    guitest::flushDeletes();
    world.app->Destroy();
    settle();
    guitest::flushDeletes();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(Preview, PrintOnlyNeverShowsTheWindowAndSaysWhenNoPrinterIsChosen) {
    DocumentEditor* editor = open("VB()");
    ASSERT_TRUE(editor);
    guitest::ShowWatch watch(editor->title() + QStringLiteral(" - 100%"));
    BoxAnswers answers;
    PrintPreview* preview = print(editor, false);
    EXPECT_FALSE(preview);
    EXPECT_FALSE(watch.shown);
    ASSERT_EQ(answers.titles(), QStringList{QStringLiteral("Внимание!")});
    EXPECT_EQ(answers.boxes[0].text,
              QStringLiteral("Документът не е отпечатан: не е избран принтер.#"
                             "Изберете принтер от менюто \"Системни\", \"Настройки\"."));
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_EQ(world.app->windowQueue().last(), editor);
}

TEST_F(Preview, ABackupFileThatCannotBeWrittenOrReadOpensNoPreview) {
    DocumentEditor* editor = open("VB()");
    ASSERT_TRUE(editor);
    const auto attempt = [&](const QString& why) {
        BoxAnswers answers;
        PrintPreview* preview = print(editor);
        EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("Грешка:")}) << why.toStdString();
        EXPECT_FALSE(preview) << why.toStdString();
        EXPECT_TRUE(editor->isEnabled());
        EXPECT_EQ(world.app->windowQueue().last(), editor);
        return answers.boxes.value(0).text;
    };
    {
        fs::ScopedFault fault([](fs::Op op, const QString& path) {
            return op == fs::Op::Write && path.contains(QStringLiteral("/red/temp"));
        });
        const QString text = attempt(QStringLiteral("write"));
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Документът не може да бъде подготвен за печат:#файлът \"red\\temp")));
        EXPECT_TRUE(text.endsWith(QStringLiteral(".red\" не може да бъде записан.")));
    }
    EXPECT_TRUE(backups().isEmpty());
    {
        fs::ScopedFault fault([](fs::Op op, const QString& path) {
            return op == fs::Op::Read && path.contains(QStringLiteral("/red/temp"));
        });
        const QString text = attempt(QStringLiteral("read"));
        EXPECT_TRUE(text.endsWith(QStringLiteral(".red\" не може да бъде прочетен."))) << text.toStdString();
    }
    EXPECT_TRUE(backups().isEmpty());  // written, then erased again
    // A regular file where the folder "red" must be: fails for every user.
    ASSERT_TRUE(QDir(world.program + QStringLiteral("/red")).removeRecursively());
    QFile plain(world.program + QStringLiteral("/red"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    attempt(QStringLiteral("a file named red"));
}

TEST_F(Preview, TheWorkingCopyIsMovedByTheDocumentOffsetsAndItsFieldsPadded) {
    ReportEngineDocument doc;
    doc.SetProperty(QStringLiteral("Width"), QStringLiteral("10"));
    doc.SetProperty(QStringLiteral("Height"), QStringLiteral("5"));
    doc.SetProperty(QStringLiteral("OffsetX"), QStringLiteral("0.5"));
    doc.SetProperty(QStringLiteral("OffsetY"), QStringLiteral("0.25"));
    const auto add = [&doc](const QString& name, const QString& text, double x) {
        auto e = std::make_shared<ReportEngineElement>();
        e->Type = ELEMENT_TEXT;
        e->OffsetX = x;
        e->OffsetY = 1;
        e->Width = 2;
        e->Height = 0.5;
        e->Text = text;
        doc.SetElement(name, e);
    };
    add(QStringLiteral("%FIELD:ЛЯВО      :C::@X:L:6%"), QStringLiteral("  аб "), 1);
    add(QStringLiteral("%FIELD:ДЯСНО     :N::999:R:6%"), QStringLiteral("1250"), 2);
    add(QStringLiteral("%FIELD:СРЕДА     :C::@X:C:5%"), QStringLiteral("аб"), 3);
    add(QStringLiteral("%FIELD:ДЪЛГО     :C::@X:L:3%"), QStringLiteral("абвгд"), 4);
    add(QStringLiteral("%FIELD:ДРУГО     :C::@X:Z:3%"), QStringLiteral("  абвгд "), 5);
    add(QStringLiteral("%FIELD:БЕЗДАТА   :D::@D:L:10%"), QStringLiteral("  .  .    "), 7);
    add(QStringLiteral("%FIELD:КРАТКА    :D::@D:L:6%"), QStringLiteral("150324"), 8);
    add(QStringLiteral("Надпис"), QStringLiteral("  остава  "), 6);

    auto* preview = new PrintPreview(doc, nullptr);
    ASSERT_TRUE(preview->ready());
    preview->Create();
    preview->Run();
    settle();
    const auto text = [preview](const QString& field) {
        for (const auto& [name, e] : preview->Document()->GetElements())
            if (name.mid(7, 10).trimmed() == field || name == field) return e->Text;
        return QStringLiteral("?");
    };
    EXPECT_EQ(text(QStringLiteral("ЛЯВО")), QStringLiteral("аб    "));
    EXPECT_EQ(text(QStringLiteral("ДЯСНО")), QStringLiteral("  1250"));
    EXPECT_EQ(text(QStringLiteral("СРЕДА")), QStringLiteral(" аб  "));
    EXPECT_EQ(text(QStringLiteral("ДЪЛГО")), QStringLiteral("абв"));
    EXPECT_EQ(text(QStringLiteral("ДРУГО")), QStringLiteral("  абвгд "));
    EXPECT_EQ(text(QStringLiteral("Надпис")), QStringLiteral("  остава  "));
    // An empty date keeps its dots in the cells of a typed one.
    EXPECT_EQ(text(QStringLiteral("БЕЗДАТА")), QStringLiteral("  .  .    "));
    EXPECT_EQ(text(QStringLiteral("КРАТКА")), QStringLiteral("150324"));
    // Moved by the document's offsets (at normal size, top left of A4: 29.7 - 5).
    const auto e = preview->Document()->GetElement(QStringLiteral("Надпис"));
    EXPECT_NEAR(e->OffsetX, 6 + 0.5, 1e-9);
    EXPECT_NEAR(e->OffsetY, 1 + 24.7 + 0.25, 1e-9);
    closeBox(preview);
    EXPECT_TRUE(backups().isEmpty());
}

TEST(PreviewMeasure, AScreenWithoutAPhysicalWidthFallsBackToItsLogicalDensity) {
    EXPECT_DOUBLE_EQ(PrintPreview::pixelsPerMillimetre(1920, 508, 96), 1920 / 508.0);
    EXPECT_DOUBLE_EQ(PrintPreview::pixelsPerMillimetre(1920, 0, 120), 120 / 25.4);
    EXPECT_DOUBLE_EQ(PrintPreview::pixelsPerMillimetre(1920, -1, 0), 96 / 25.4);
}

TEST_F(Preview, TheMenusOfferTheCommandsWithTheirKeysAndPictures) {
    auto [editor, preview] = shown("VB()");
    ASSERT_TRUE(preview);
    XMenuBar* bar = preview->MenuBar();
    ASSERT_EQ(bar->numItems(), 2);
    const struct {
        int title;
        QStringList captions;
        QList<int> pictures;
    } menus[] = {
        {1,
         {QStringLiteral("Увеличаване\t+"), QStringLiteral("Намаляване\t-"),
          QStringLiteral("Произволен размер \t*"), QString(), QStringLiteral("Нормален размер\tF2"),
          QStringLiteral("Цяла ширина\tF3"), QStringLiteral("Цял документ\tF4")},
         {101, 102, 103, 0, 104, 105, 106}},
        {2,
         {QStringLiteral("Печат\tCtrl-P"), QString(), QStringLiteral("Експорт в графичен формат \tCtrl-E")},
         {107, 0, 108}},
    };
    for (const auto& m : menus) {
        XMenu* menu = bar->getItem(m.title);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->Title, m.title == 1 ? QStringLiteral("Изглед") : QStringLiteral("Печат"));
        ASSERT_EQ(menu->NumItems(), m.captions.size());
        for (int i = 0; i < m.captions.size(); ++i) {
            EXPECT_EQ(menu->GetItem(i + 1).text(), m.captions[i]);
            EXPECT_EQ(menu->GetItem(i + 1).bitmap, m.pictures[i]);
            if (m.pictures[i] == 0) continue;
            const gfx::Bitmap picture = Bitmap(m.pictures[i]);
            ASSERT_FALSE(picture.isNull()) << m.pictures[i];
            EXPECT_EQ(QSize(picture.width(), picture.height()), QSize(13, 13));
        }
    }
    // Choosing "Цяла ширина" fits the width, as F3 does.
    bar->getItem(1)->GetItem(6).action();
    EXPECT_NEAR(preview->Zoom(),
                (preview->drawingArea()->currentSize().width() - 16) / preview->SurfaceWidth(), 1e-9);
    // Ctrl+E asks for the picture's format.
    {
        BoxAnswers answers({{QStringLiteral("Моля, изберете:"), QStringLiteral("Отказ")}});
        key(preview, Qt::Key_E, Qt::ControlModifier);
        settle();
        EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("Моля, изберете:")});
    }
    closeBox(preview);
}

TEST(PreviewExportName, EightDigitsOfHundredthsInTheCurrentFolder) {
    EXPECT_EQ(exportFileStem(QStringLiteral("/prog"), 50), QStringLiteral("/prog/00000005"));
    EXPECT_EQ(exportFileStem(QStringLiteral("/prog/"), 12345), QStringLiteral("/prog/00001235"));
    EXPECT_EQ(exportFileStem(QStringLiteral("/prog"), 86399994), QStringLiteral("/prog/08639999"));
    EXPECT_EQ(exportFormatOfChoice(2)->extension, QStringLiteral(".jpg"));
    EXPECT_FALSE(exportFormatOfChoice(5));
    EXPECT_FALSE(exportFormatOfChoice(0));
}

TEST(PreviewBackup, TenDigitsOfHundredthsSinceMidnight) {
    EXPECT_EQ(PrintPreview::backupFileName(0), QStringLiteral("red\\temp0000000000.red"));
    EXPECT_EQ(PrintPreview::backupFileName(8639999), QStringLiteral("red\\temp0008639999.red"));
}
