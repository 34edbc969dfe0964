// A small program that shows the window toolkit for a look at it: "box" shows
// a message box with three buttons, "controls" a dialog with every kind of
// control. With a file name it saves a picture of the window there and ends.
//
//     toolkit_demo box|controls [picture.png]

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "platform/gui/Toolkit.h"
#include "platform/vars/Store.h"
#include "ui/Bitmaps.h"
#include "ui/ButtonsBox.h"
#include "ui/ColorArithmetic.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"
#include "ui/XbpModComboBox.h"
#include "ui/XbpModSpinButton.h"

namespace {

// With an empty name this does nothing. Otherwise, after 400 ms of the event loop, it grabs the
// widget, saves the picture to the file and exits with code 0.
void saveLater(QWidget* window, const QString& file) {
    if (file.isEmpty()) return;
    QTimer::singleShot(400, [window, file] {
        window->grab().save(file);
        QApplication::exit(0);
    });
}

// Every label uses the aStaticPP colours and is transparent, so it shows the background of the
// page or frame it sits on. The options default to 6.
xb::Static* label(xb::Part* parent, QPointF pos, QSizeF size, const QString& text, int options = 6) {
    auto* s = new xb::Static(parent, nullptr, pos, size, PresArray(QStringLiteral("aStaticPP")));
    s->setCaption(text);
    s->setOptions(options);
    s->setTransparent(true);
    s->create();
    return s;
}

// CENTERCOORDS takes the wanted client size, 600 wide by 400 plus one button height, adds the
// frame and centres the result, ignoring the incoming pos. The layout then uses the drawing area's
// actual size after create.
void controlsDialog(const QString& file) {
    const QSize b = ButtonSize();
    QPointF pos;
    QSizeF size(600, 400 + b.height());
    CENTERCOORDS(pos, size);
    auto* dialog = new xb::Dialog(nullptr, nullptr, pos, size, {}, false);
    dialog->setTitle(QStringLiteral("Всички видове контроли"));
    dialog->setBorder(xb::Dialog::DialogFrame);
    dialog->setMinButton(false);
    dialog->setMaxButton(false);
    dialog->drawingArea()->setColorBG(GetColor(QStringLiteral("Static")));
    dialog->drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    dialog->onClose = [](xb::Part* self) {
        self->destroy();
        QApplication::quit();
    };
    dialog->setFont(SystemQFont());
    dialog->create();
    xb::DrawingArea* area = dialog->drawingArea();
    const QSize a = area->currentSize();
    const int W = a.width();
    const int H = a.height();

    // Two tab pages over the upper part.
    const int pageH = H - 48 - b.height();
    // All three pages share one rectangle. Only their tab offsets differ, 0/75, 25/50 and 50/25,
    // so the tabs sit side by side. Pages 2 and 3 start minimized, leaving page 1 in front.
    auto* page1 = new xb::TabPage(area, dialog, QPointF(8, 32 + b.height()), QSizeF(W - 16, pageH),
                                  PresArray(QStringLiteral("aStaticPP")));
    page1->setCaption(QStringLiteral("Данни"));
    page1->setPreOffset(0);
    page1->setPostOffset(75);
    page1->setTabHeight(40);
    page1->setColorBG(RGB(230, 230, 226));
    page1->create();
    auto* page2 = new xb::TabPage(area, dialog, QPointF(8, 32 + b.height()), QSizeF(W - 16, pageH),
                                  PresArray(QStringLiteral("aStaticPP")));
    page2->setCaption(Bitmap(201, RGB(255, 0, 255)));
    page2->setPreOffset(25);
    page2->setPostOffset(50);
    page2->setTabHeight(40);
    page2->setMinimized(true);
    page2->create();
    auto* page3 = new xb::TabPage(area, dialog, QPointF(8, 32 + b.height()), QSizeF(W - 16, pageH),
                                  PresArray(QStringLiteral("aStaticPP")));
    page3->setCaption(Bitmap(203, RGB(255, 0, 255)));
    page3->setPreOffset(50);
    page3->setPostOffset(25);
    page3->setTabHeight(40);
    page3->setMinimized(true);
    page3->create();

    const int pw = W - 16;
    // Each row below this is 36 pixels lower: T - 36, T - 72 and so on.
    const int T = pageH - 72;  // first row from the heading down
    auto* heading = new xb::Static(page1, nullptr, QPointF(8, pageH - 80), QSizeF(pw - 16, 32),
                                   PresArray(QStringLiteral("aStaticPP")));
    heading->setCaption(QStringLiteral("Настройка на контролите"));
    heading->setOptions(5);
    // The heading background is 10 % of the static text colour and 90 % of page 1's RGB(230, 230,
    // 226).
    heading->setColorBG(BLENDCOLOR(GetColor(QStringLiteral("Static"), false), RGB(230, 230, 226), 0.1, 0.9));
    QFont big = SystemQFont();
    big.setPointSizeF(12);
    big.setBold(true);
    heading->setFont(big);
    heading->create();

    label(page1, QPointF(8, T - 36), QSizeF(90, 20), QStringLiteral("Име: "));
    auto* name = new xb::EntryField(page1, nullptr, QPointF(100, T - 36), QSizeF(180, 20),
                                    PresArray(QStringLiteral("aSLEPP")));
    name->setTabStop(true);
    name->setBufferLength(26);
    name->setEditBuffer(QStringLiteral("Тиверон ООД"));
    name->create();

    label(page1, QPointF(8, T - 72), QSizeF(90, 20), QStringLiteral("Принтер: "));
    // The combo's height includes its drop-down list, so its top is T - 172 + 120 = T - 52. That
    // lines up with the top of the label at T - 72 + 20.
    auto* combo = new XbpModComboBox(page1, nullptr, QPointF(100, T - 172), QSizeF(180, 120),
                                     PresArray(QStringLiteral("aSLEPP")));
    combo->setTabStop(true);
    for (const char* p : {"Офис лазерен", "PDF", "Етикети"}) combo->addItem(QString::fromUtf8(p));
    combo->setData({1});
    combo->create();

    label(page1, QPointF(8, T - 108), QSizeF(90, 20), QStringLiteral("Година: "));
    auto* spin = new XbpModSpinButton(page1, nullptr, QPointF(100, T - 108), QSizeF(70, 20),
                                      PresArray(QStringLiteral("aSLEPP")));
    spin->setNumLimits(2000, 2100);
    spin->setTabStop(true);
    spin->create();
    // The value is set after create, and 2024 lies inside the 2000..2100 limits.
    spin->setData(2024);

    auto* check = new xb::CheckBox(page1, nullptr, QPointF(8, T - 144), QSizeF(250, 20),
                                   PresArray(QStringLiteral("aStaticPP")));
    check->setCaption(QStringLiteral("Бърза работа"));
    check->setTransparent(true);
    check->setTabStop(true);
    check->setData(true);
    check->create();
    auto* radio1 = new xb::RadioButton(page1, nullptr, QPointF(8, T - 180), QSizeF(120, 20),
                                       PresArray(QStringLiteral("aStaticPP")));
    radio1->setCaption(QStringLiteral("Портрет"));
    radio1->setTransparent(true);
    radio1->setTabStop(true);
    radio1->setData(true);
    radio1->create();
    // Only the first radio button is a tab stop and is set to true.
    auto* radio2 = new xb::RadioButton(page1, nullptr, QPointF(130, T - 180), QSizeF(120, 20),
                                       PresArray(QStringLiteral("aStaticPP")));
    radio2->setCaption(QStringLiteral("Пейзаж"));
    radio2->setTransparent(true);
    radio2->create();

    // The right half: a list with a scroll bar, a group box with a picture, a
    // frame, a raised box and an etched line.
    const int x2 = pw / 2 + 20;
    // The list is 150 wide, a 6-pixel gap follows, and then the 16-wide scroll bar, making 172 in
    // all. The group box and the line-label-line row below use the same 172 width.
    label(page1, QPointF(x2, T - 36), QSizeF(120, 20), QStringLiteral("Номенклатури"), 4);
    auto* list = new xb::ListBox(page1, nullptr, QPointF(x2, T - 128), QSizeF(150, 88),
                                 PresArray(QStringLiteral("aSLEPP")));
    list->setTabStop(true);
    for (const char* t : {"Банки", "Контрагенти", "Валути", "Основания", "Упълномощени лица"})
        list->addItem(QString::fromUtf8(t));
    list->setData({2});
    list->create();
    auto* bar = new xb::ScrollBar(page1, nullptr, QPointF(x2 + 156, T - 128), QSizeF(16, 88));
    bar->setRange(0, 10);
    bar->setScrollBoxSize(3);
    bar->create();

    auto* group = new xb::Static(page1, nullptr, QPointF(x2, T - 216), QSizeF(172, 76),
                                 PresArray(QStringLiteral("aStaticPP")));
    group->setType(xb::Static::GroupBox);
    group->setCaption(QStringLiteral("Картина"));
    group->setTransparent(true);
    group->create();
    // The four 32-pixel pictures start 40 apart at x 12, 52, 92 and 132, so the last one ends at
    // 164, inside the 172-wide group.
    for (int i = 0; i < 4; ++i) {
        auto* pic = new xb::Static(group, nullptr, QPointF(12 + 40 * i, 12), QSizeF(32, 32));
        pic->setType(xb::Static::Bitmap);
        pic->setPicture(Bitmap(201 + i, RGB(255, 0, 255)));
        pic->create();
    }
    auto* frame = new xb::Static(page1, nullptr, QPointF(8, 12), QSizeF(260, 28),
                                 PresArray(QStringLiteral("aStaticPP")));
    frame->setType(xb::Static::RaisedBox);
    frame->create();
    label(frame, QPointF(6, 4), QSizeF(248, 20), QStringLiteral("Фирма: Тиверон ООД, година: 2024"), 4);
    // line1 spans x2..x2+50, the label x2+54..x2+120 and line2 x2+122..x2+172.
    auto* line1 = new xb::Static(page1, nullptr, QPointF(x2, 26), QSizeF(50, 2));
    line1->setType(xb::Static::RecessedLine);
    line1->create();
    label(page1, QPointF(x2 + 54, 16), QSizeF(66, 20), QStringLiteral("Край"), 5);
    auto* line2 = new xb::Static(page1, nullptr, QPointF(x2 + 122, 26), QSizeF(50, 2));
    line2->setType(xb::Static::RecessedLine);
    line2->create();

    // The push buttons under the pages: text captions and a picture.
    auto* ok = new xb::PushButton(area, nullptr, QPointF(W / 2.0 - b.width() - 8 - 44, 16), QSizeF(b));
    ok->setCaption(QStringLiteral("ОК"));
    ok->setTabStop(true);
    ok->cargo = true;
    ok->create();
    auto* cancel = new xb::PushButton(area, nullptr, QPointF(W / 2.0 + 8 - 44, 16), QSizeF(b));
    cancel->setCaption(QStringLiteral("Изход"));
    cancel->setTabStop(true);
    cancel->create();
    // Exit sends Close to the dialog, whose onClose destroys it and quits the application.
    cancel->onActivate = [dialog](xb::Part*) { dialog->handleEvent(xb::event::Close); };
    auto* picture = new xb::PushButton(area, nullptr, QPointF(W / 2.0 + 24 + b.width() - 44, 16),
                                       QSizeF(b.height() + 8, b.height()));
    picture->setCaption(Bitmap(10104, RGB(255, 0, 255)));
    picture->setPointerFocus(false);
    picture->create();

    dialog->show();
    // Focus is set only after show, so the name field has the caret when the picture is taken.
    name->setFocus();
    saveLater(dialog->widget(), file);
}

void messageBox(const QString& file) {
    // The text contains a '#'.
    auto* box =
        new ButtonsBox(nullptr, QStringLiteral("Внимание!"),
                       QStringLiteral("Документът не е записан.#Да бъде ли записан преди затварянето?"),
                       {QStringLiteral("Да"), QStringLiteral("Не"), QStringLiteral("Отказ")});
    box->setFont(SystemQFont());
    box->Create();
    // The save is scheduled before Run, so its timer is already pending while the box runs.
    saveLater(box->widget(), file);
    box->Run();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // D_StandAlone is declared true before LOADCOLORS so that the colour arrays and the system
    // font used below are created.
    vars::Store::global().declare(QStringLiteral("D_StandAlone"), vars::Value(true));
    LOADCOLORS();
    // Without arguments the program shows the controls dialog and saves nothing.
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("controls");
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (what == QLatin1String("box")) {
        // Both windows are built from a zero-delay timer, so they are made inside the event loop
        // that app.exec starts.
        QTimer::singleShot(0, [file] {
            messageBox(file);
            // Without a file, the program ends once the box's Run returns.
            if (file.isEmpty()) QApplication::quit();
        });
    } else {
        // The controls dialog ends the program itself, either through its close handler or through
        // saveLater.
        QTimer::singleShot(0, [file] { controlsDialog(file); });
    }
    return app.exec();
}
