// The main menu, built at every start from the menu table "Dbf\Menus.DBF".

#include <optional>
#include <utility>

#include "app/AboutBox.h"
#include "app/AppMessage.h"
#include "app/ChoiceFirm.h"
#include "app/FirmEditor.h"
#include "app/RodIvizApplication.h"
#include "app/SystemEntries.h"
#include "app/TableInteger.h"
#include "data/TableFailure.h"
#include "platform/expr/Expression.h"
#include "platform/fs/FileSystem.h"
#include "platform/table/Engine.h"
#include "platform/table/WorkArea.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "ui/XMenu.h"
#include "ui/XMenuBar.h"

using vars::Value;

namespace {

// The help text at a 1-based position of a help-text list held in a cargo.
QString helpAt(const Value& list, int position) {
    if (!list.isArray() || position < 1 || position > list.items().size()) return QString();
    return list.items().at(position - 1).toText();
}

QString field(dbf::WorkArea* area, const char* name) {
    return text::allTrim(area->value(QString::fromLatin1(name)).toText());
}

int number(dbf::WorkArea* area, const char* name) {
    return tableInteger(area, QString::fromLatin1(name));
}

const QString kMenuIndex = QStringLiteral("Dbf\\Menus.cdx");
const QString kMenuTag = QStringLiteral("MENUS");
const QString kMenuKey = QStringLiteral("10*CLAS+NUMBER");

// Attaches the menu index when it is what a rebuild would give for the table
// as it is now: its one order is the menu order, it holds every record once
// with the key the record gives, and a walk meets the keys in ascending order
// (records of one key by record number). Decided by content, so a menu table
// changed by hand, by an update or on another workstation sharing the program
// folder makes the start rebuild the index; an unchanged one is not rewritten.
bool menuIndexIsCurrent(dbf::WorkArea* area) {
    if (!fs::isFile(kMenuIndex) || !area->attachIndex(kMenuIndex)) return false;
    if (area->orderCount() != 1 || area->orderName(1).compare(kMenuTag, Qt::CaseInsensitive) != 0 ||
        area->orderKey(1).trimmed() != kMenuKey || area->orderDescending(1))
        return false;
    QString problem;
    if (!area->verifyIndexes(&problem)) return false;
    double previousKey = 0;
    qint64 previousRecord = 0;
    for (area->goTop(); !area->eof(); area->skip()) {
        const double key = 10 * area->value(QStringLiteral("CLAS")).toNumber() +
                           area->value(QStringLiteral("NUMBER")).toNumber();
        if (previousRecord > 0 &&
            (key < previousKey || (key == previousKey && area->recNo() < previousRecord)))
            return false;
        previousKey = key;
        previousRecord = area->recNo();
    }
    // A walk that stopped short has not seen the whole table.
    return area->moveFailure() == dbf::WorkArea::MoveFailure::None;
}

// The classes whose menus are being filled (a row that leads back to one of
// them would describe an endless menu).
QList<int>& classesInProgress() {
    static QList<int> classes;
    return classes;
}

// Why a walk through the menu table stopped short while the menus were
// filled (the first such reason), for one message when the menu is built.
std::optional<TableProblem>& menuTableProblem() {
    static std::optional<TableProblem> problem;
    return problem;
}

void noteMenuTableProblem(const dbf::WorkArea& area) {
    if (!menuTableProblem()) menuTableProblem() = moveProblem(area);
}

}  // namespace

// A menu row's command text is the one text read from a table that runs with
// the commands: running them is what the menu is for.
std::function<void()> RodIvizApplication::commandAction(const QString& command) {
    if (command.isEmpty()) return [] {};
    const expr::Expression expression = expr::Expression::parse(command);
    return [this, expression] {
        xb::Part* owner = oAppDialog ? oAppDialog->drawingArea() : nullptr;
        const QString error =
            expression.isValid() ? expression.evaluate(expr::commandContext()).error : expression.error();
        if (!error.isEmpty())
            appMessage(owner, QStringLiteral("Грешка!"),
                       QStringLiteral("Командата \"%1\" не може да бъде изпълнена:#%2")
                           .arg(expression.text(), error));
    };
}

void RodIvizApplication::MainMenu(XMenuBar* bar) {
    Value barHelp = Value(QList<Value>());
    bar->cargo = barHelp;

    dbf::Engine& engine = dbf::Engine::global();
    const int selected = engine.selected();
    dbf::OpenOptions options;
    // The menu table takes the current work area; a table that a host program
    // keeps open there stays open, and the menu table takes a new area instead.
    dbf::WorkArea* here = engine.current();
    options.newArea = here && here->isOpen();
    const QString menuTable = QStringLiteral("Dbf\\Menus.DBF");
    dbf::WorkArea* area = engine.use(menuTable, options);
    if (!area) {
        appMessage(nullptr, QStringLiteral("Грешка!"),
                   QStringLiteral("Менюто на програмата не може да бъде заредено.#") +
                       tableFailureText(openFailure(engine, menuTable, false), menuTable));
        engine.select(selected);
        return;
    }
    if (!menuIndexIsCurrent(area)) {
        area->closeIndexes();
        area->createIndex(kMenuIndex, kMenuTag, kMenuKey, false);
    }
    menuTableProblem().reset();
    area->goTop();

    const bool standAlone = vars::Store::global().get(QStringLiteral("D_StandAlone")).toLogical();
    for (; !area->eof(); area->skip()) {
        if (number(area, "CLAS") != 0) continue;
        auto* menu = new XMenu(oAppDialog);
        menu->Title = field(area, "FPROMPT");
        menu->Create();
        menu->cargo = Value(QList<Value>());
        if (standAlone && menu->Title == QStringLiteral("Системни")) {
            menu->AddItem({QStringLiteral("Избор на фирма за работа"), [] { ::ChoiceFirm(); }, 10100});
            menu->AddItem({QStringLiteral("Редакция на фирми/отчетни години"), [] { EditFirm(); }, 10099});
            menu->AddItem({});
            menu->cargo = Value(QList<Value>{
                Value(QStringLiteral("Избор на текуща фирма за работа с програмата")),
                Value(QStringLiteral("Откриване на нови фирми и отчетни години")), Value(QString())});
        }
        SubMenu(menu, number(area, "LEVEL"));
        bar->addItem(menu);
        bar->cargo.items().append(Value(field(area, "FMESSAGE")));
    }
    noteMenuTableProblem(*area);
    engine.closeArea(area->number());
    engine.select(selected);
    if (const std::optional<TableProblem> problem = std::exchange(menuTableProblem(), std::nullopt))
        appMessage(nullptr, QStringLiteral("Грешка!"),
                   QStringLiteral("Менюто на програмата не е заредено изцяло.#") + problem->text());

    bar->EndMenu = [this](XMenuBar*) { SetStatus(std::nullopt, QString()); };
    bar->ItemMarked = [this](int title, XMenuBar* b) { SetStatus(std::nullopt, helpAt(b->cargo, title)); };
}

XMenu* RodIvizApplication::SubMenu(XMenu* menu, int nClass) {
    dbf::WorkArea* area = dbf::Engine::global().current();
    if (!menu->cargo.isArray()) menu->cargo = Value(QList<Value>());
    if (area && area->isOpen()) {
        classesInProgress().append(nClass);
        const qint64 record = area->recNo();
        for (area->goTop(); !area->eof(); area->skip()) {
            if (number(area, "CLAS") != nClass) continue;
            const int level = number(area, "LEVEL");
            const QString prompt = field(area, "FPROMPT");
            const QString message = field(area, "FMESSAGE");
            if (level != 0) {
                if (classesInProgress().contains(level)) continue;
                auto* sub = new XMenu(oAppDialog);
                sub->Title = prompt;
                sub->Create();
                sub->cargo = Value(QList<Value>());
                SubMenu(sub, level);
                MenuItem item;
                item.caption = QPointer<XMenu>(sub);
                menu->AddItem(item);
                menu->cargo.items().append(Value(message));
            } else if (prompt.isEmpty()) {
                menu->AddItem({});
                menu->cargo.items().append(Value(QString()));
            } else {
                menu->AddItem({prompt, commandAction(field(area, "FRESULT")), number(area, "FICON")});
                menu->cargo.items().append(Value(message));
            }
        }
        noteMenuTableProblem(*area);
        area->goTo(record);
        noteMenuTableProblem(*area);
        classesInProgress().removeLast();
    }
    menu->ItemMarkedBlock = [this](int index, XMenu* m) { SetStatus(std::nullopt, helpAt(m->cargo, index)); };
    return menu;
}
