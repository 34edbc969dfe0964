// A small program that shows a main window with its menu bar, for a look at
// the menus: the first menu is opened from the keyboard and walked into its
// sub-menu. With a file name it saves a picture of the whole screen there and
// ends.
//
//     menus_demo [picture.png]

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include "platform/gui/Toolkit.h"
#include "platform/vars/Store.h"
#include "ui/Controller.h"
#include "ui/SharedColors.h"
#include "ui/XMenuBar.h"

namespace {

XMenu* newMenu(xb::Dialog* window, const QString& title) {
    auto* menu = new XMenu(window);
    menu->Title = title;
    menu->Create();
    return menu;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    vars::Store::global().declare(QStringLiteral("D_StandAlone"), vars::Value(true));
    LOADCOLORS();
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    auto* window = new xb::Dialog(nullptr, nullptr, QPointF(40, 160), QSizeF(720, 480), {}, false);
    window->setTitle(QStringLiteral("НУВ Документи"));
    window->drawingArea()->setColorBG(GetColor(QStringLiteral("Dialog")));
    window->drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    window->onClose = [](xb::Part* self) {
        self->destroy();
        QApplication::quit();
    };
    window->create();

    XMenu* reports = newMenu(window, QStringLiteral("Справки"));
    reports->AddItem({QStringLiteral("По дата\tCtrl+D"), {}, 10201});
    reports->AddItem({QStringLiteral("По контрагент")});
    reports->AddItem({QStringLiteral("По сума"), {}, 0, true});

    XMenu* system = newMenu(window, QStringLiteral("Системни"));
    system->AddItem({QStringLiteral("Избор на фирма за работа"), {}, 10100});
    system->AddItem({QStringLiteral("Редакция на фирми/отчетни години"), {}, 10099});
    system->AddItem({});
    system->AddItem({QStringLiteral("&Индексиране\tF5"), {}, 10101});
    system->AddItem({QStringLiteral("&Пакетиране\tCtrl+K"), {}, 10102, true});
    system->AddItem({reports});
    system->AddItem({});
    system->AddItem({QStringLiteral("&Настройки\tCtrl+S"), {}, 10104});

    XMenu* documents = newMenu(window, QStringLiteral("Документи"));
    documents->AddItem({QStringLiteral("Отваряне на документ"), {}, 10201});
    XMenu* lists = newMenu(window, QStringLiteral("Номенклатури"));
    lists->AddItem({QStringLiteral("Банки")});
    XMenu* help = newMenu(window, QStringLiteral("Помощ"));
    help->AddItem({QStringLiteral("Помощ\tF1")});

    auto* bar = new XMenuBar(window, std::nullopt, std::nullopt, true);
    bar->addItem(QList<XMenu*>{system, documents, lists, help});
    bar->SetMenuPresParam();
    window->show();
    window->widget()->activateWindow();

    // Open the first menu and walk down to the sub-menu, then into it.
    auto key = [window](int code) {
        window->drawingArea()->handleEvent(xb::event::Keyboard, vars::Value(code));
    };
    QTimer::singleShot(200, [key] {
        key(xb::key::AltF10);
        for (int i = 0; i < 4; ++i) key(xb::key::Down);
        key(xb::key::Right);
        key(xb::key::Down);
    });
    if (!file.isEmpty()) {
        QTimer::singleShot(700, [file] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}
