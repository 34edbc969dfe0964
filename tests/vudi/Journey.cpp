/*
 * The shared journey steps, each a Task coroutine that drives the program through the User with
 * synthesised keys and clicks and waits with s.until on the state of the live widgets. chooseFirm
 * comes first, since it brings up the main window the other steps start from. fillNew leaves an
 * editor titled with "*". saveUnderName renames it and fills a Kept with its title, identifier and
 * name. openFromJournal reads the journal that narrowJournal leaves open, so it must follow that
 * step. A missing window or widget fails the step through s.require, with a message naming what
 * was looked for.
 */
#include "Journey.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>

#include "app/RodIvizApplication.h"
#include "editor/DocumentEditor.h"
#include "editor/DocumentName.h"
#include "nomenclature/OpenDocument.h"
#include "platform/gui/Static.h"
#include "ui/XbpModComboBox.h"
#include "ui/controls/SuperBrowse.h"
#include "ui/controls/XbpGet.h"

namespace journey {

namespace {

QString shownIn(DocumentEditor* editor, const QString& field) {
    XbpGet* get = User::field(editor, field);
    // A missing field gives a text naming it rather than an empty string, so a wait for an empty
    // value cannot pass on a field that is not there.
    return get ? get->editBuffer().trimmed() : QStringLiteral("(no field \"%1\")").arg(field);
}

// The firm choice's two lists, the year's first (it stands on the left).
std::pair<QComboBox*, QComboBox*> choiceLists(QWidget* choice) {
    QList<QComboBox*> lists = choice ? choice->findChildren<QComboBox*>() : QList<QComboBox*>();
    // Sorted by x so that the order rests on where the lists stand, not on the order of the
    // children: the left one is the years.
    std::sort(lists.begin(), lists.end(), [](QComboBox* a, QComboBox* b) { return a->x() < b->x(); });
    // Any other count gives two nulls, which the require in chooseFirm turns into a failure.
    if (lists.size() != 2) return {nullptr, nullptr};
    return {lists[0], lists[1]};
}

OpenDocument* journalWindow() {
    return qobject_cast<OpenDocument*>(xb::Part::ofWidget(User::window(kJournal)));
}

// Clicks an entry line near its left edge and waits for the focus.
Task clickLine(Session& s, User& u, QWidget* line, QString what) {
    QPointer<QWidget> w(line);
    s.require(w, QStringLiteral("%1 is there").arg(what));
    u.click(w, QPoint(3, w->height() / 2));
    const auto focused = [&] { return w && w->hasFocus(); };
    co_await s.until(focused, QStringLiteral("%1 takes the keyboard focus").arg(what));
}

}  // namespace

QString journalItem(const QString& display, const QString& name, QDate day) {
    return display + QStringLiteral(" \"") + name + QStringLiteral("\" от ") +
           day.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("г.");
}

Task chooseFirm(Session& s, User& u, QString year, QString firm) {
    co_await u.shows(kChoice);
    auto [years, firms] = choiceLists(User::window(kChoice));
    s.require(years && firms, QStringLiteral("the firm choice shows a list of years and a list of firms"));
    if (years->currentText() != year) co_await u.choose(years, year);
    // Looked up again after the year is chosen, so the firm is chosen in the lists as they stand
    // then.
    std::tie(years, firms) = choiceLists(User::window(kChoice));
    if (firms->currentText() != firm) co_await u.choose(firms, firm);
    co_await u.press(kChoice, QStringLiteral("Избор"));
    // The main window is given up to 60000 ms after "Избор".
    co_await u.shows(kMain, 60000);
    // Built from the same firm and year strings the caller passed, so the year must be given as
    // the status line writes it.
    const QString status = QStringLiteral("Фирма: %1, година: %2").arg(firm, year);
    const auto reads = [&] {
        RodIvizApplication* app = RodIvizApplication::current();
        return app && app->statusPane(1) && app->statusPane(1)->caption() == status;
    };
    co_await s.until(reads, QStringLiteral("the status line reads \"%1\"").arg(status));
}

Task fillNew(Session& s, User& u, Form form) {
    s.step(form.display + QStringLiteral(": a new one from the menu \"Документи\""));
    co_await u.menu(kMain, QStringLiteral("Документи"), form.menuItem);
    // A new document's editor is titled with the display name and "*"; every later lookup in this
    // step uses that title.
    const QString title = form.display + u'*';
    co_await u.shows(title);

    for (const Pick& p : form.picks) {
        s.step(form.display +
               QStringLiteral(": F1 in \"%1\" picks \"%2\" from \"%3\"").arg(p.field, p.row, p.picker));
        co_await u.clickField(User::editor(title), p.field);
        u.key(Qt::Key_F1);
        co_await u.shows(p.picker);
        // Held in a QPointer because the picker closes within this step; the lambdas then see null
        // instead of a deleted grid.
        QPointer<SuperBrowse> grid(User::grid(User::window(p.picker)));
        s.require(grid, QStringLiteral("the picker shows a grid"));
        const auto gridFocused = [&] { return grid && grid->widget()->hasFocus(); };
        co_await s.until(gridFocused, QStringLiteral("the picker's grid has the focus"));
        // The row is found by its text in column 1, the picker's first column.
        co_await u.findRow(grid, 1, p.row);
        u.key(Qt::Key_Return);
        co_await u.gone(p.picker);
        // Each filled field is awaited in the order of p.filled; an empty list skips straight to
        // the focus check.
        for (const std::pair<QString, QString>& filled : p.filled) {
            const auto shows = [&] { return shownIn(User::editor(title), filled.first) == filled.second; };
            co_await s.until(
                shows, QStringLiteral("the field \"%1\" shows \"%2\"").arg(filled.first, filled.second));
        }
        // The focus must be back in the field that opened the picker before the next pick clicks
        // elsewhere.
        const auto focusBack = [&] {
            XbpGet* back = User::field(User::editor(title), p.field);
            return back && back->widget()->hasFocus();
        };
        co_await s.until(focusBack,
                         QStringLiteral("the focus comes back to \"%1\" after the choice").arg(p.field));
    }

    for (const Dismissed& d : form.dismissed) {
        s.step(form.display +
               QStringLiteral(": F1 in \"%1\" opens \"%2\", Esc closes it, the keys go into the field")
                   .arg(d.field, d.picker));
        co_await u.clickField(User::editor(title), d.field);
        u.key(Qt::Key_F1);
        co_await u.shows(d.picker);
        u.key(Qt::Key_Escape);
        co_await u.gone(d.picker);
        co_await u.shows(title);
        const auto focusBack = [&] {
            XbpGet* back = User::field(User::editor(title), d.field);
            return back && back->widget()->hasFocus();
        };
        co_await s.until(focusBack, QStringLiteral("the focus comes back to \"%1\"").arg(d.field));
        // No click first: the keys go to the field that the wait above found focused.
        u.type(d.text);
        const auto typedIn = [&] { return shownIn(User::editor(title), d.field) == d.text; };
        co_await s.until(typedIn, QStringLiteral("the field \"%1\" shows \"%2\"").arg(d.field, d.text));
    }

    s.step(form.display + QStringLiteral(": the values typed"));
    for (const std::pair<QString, QString>& typed : form.typed)
        co_await u.fill(User::editor(title), typed.first, typed.second);
}

Task saveUnderName(Session& s, User& u, QString display, QString name, Kept* kept) {
    s.step(display + QStringLiteral(": \"Запис\" under the name \"%1\"").arg(name));
    const QString title = display + u'*';
    co_await u.press(title, QStringLiteral("Запис"));
    // The prompt's title is taken from DocumentName itself, so the wait follows that class.
    const QString prompt = DocumentName::titleText();
    co_await u.shows(prompt);
    auto* names = qobject_cast<DocumentName*>(xb::Part::ofWidget(User::window(prompt)));
    s.require(names && names->NameField, QStringLiteral("the name prompt has its entry line"));
    QPointer<QWidget> line(names->NameField->widget());
    const auto lineFocused = [&] { return line && line->hasFocus(); };
    co_await s.until(lineFocused, QStringLiteral("the name prompt's entry line has the focus"));
    u.type(name);
    // Compared trimmed, as the field may show padding around the typed name.
    const auto named = [&] { return line && qobject_cast<QLineEdit*>(line)->text().trimmed() == name; };
    co_await s.until(named, QStringLiteral("the entry line shows the name"));
    co_await u.press(prompt, QStringLiteral("ОК"));
    co_await u.gone(prompt);
    // The saved title is the display name, the name in quotes, then 24 digits in parentheses at
    // the end; escape() keeps quotes or dots in the name from acting as pattern syntax.
    const QRegularExpression saved(QRegularExpression::escape(display + QStringLiteral(" \"") + name + u'"') +
                                   QStringLiteral(" \\((\\d{24})\\)$"));
    const auto titled = [&] {
        QWidget* w = User::windowStarting(display);
        return w && saved.match(w->windowTitle()).hasMatch();
    };
    co_await s.until(titled, QStringLiteral("the title shows the name and the new identifier"));
    // Read once the wait has matched; the title, the captured digits and the name are what
    // openFromJournal and the later checks compare against.
    kept->title = User::windowStarting(display)->windowTitle();
    kept->id = saved.match(kept->title).captured(1);
    kept->name = name;
}

Task narrowJournal(Session& s, User& u, QString display, QDate day, QStringList* listed) {
    co_await u.menu(kMain, QStringLiteral("Документи"), QStringLiteral("Отваряне на документ"));
    co_await u.shows(kJournal);
    QPointer<OpenDocument> journal(journalWindow());
    s.require(journal && journal->oMonth && journal->oYear && journal->oType && journal->oList,
              QStringLiteral("the journal shows its date fields, type list and document list"));
    co_await clickLine(s, u, journal->oMonth->widget(), QStringLiteral("the month field"));
    // "MM" pads the month to two digits, for example 3 gives "03", and two digits are what move
    // the focus to the year.
    u.type(day.toString(QStringLiteral("MM")));
    const auto atYear = [&] { return journal && journal->oYear->widget()->hasFocus(); };
    co_await s.until(atYear, QStringLiteral("two digits of the month move the focus on to the year"));
    u.type(day.toString(QStringLiteral("yyyy")));
    const auto yearShown = [&] {
        return journal && journal->oYear->editBuffer() == day.toString(QStringLiteral("yyyy"));
    };
    co_await s.until(yearShown, QStringLiteral("the year field shows the year"));
    // The type list is chosen by the display name, the same text the menu item and the editor
    // title use.
    co_await u.choose(qobject_cast<QComboBox*>(journal->oType->widget()), display);
    // The list is rebuilt at once; the items are what it shows now.
    co_await s.pause(50);
    listed->clear();
    for (int p = 1; p <= journal->oList->numItems(); ++p) listed->append(journal->oList->getItem(p));
}

Task openFromJournal(Session& s, User& u, QString display, const Kept& kept, QDate day) {
    QPointer<OpenDocument> journal(journalWindow());
    s.require(journal, QStringLiteral("the journal is open"));
    const QString item = journalItem(display, kept.name, day);
    int row = -1;
    for (int p = 1; p <= journal->oList->numItems(); ++p)
        if (journal->oList->getItem(p) == item) row = p - 1;
    s.require(row >= 0, QStringLiteral("the journal lists \"%1\"").arg(item));
    QListView* view = journal->oList->listView();
    // The click lands at the centre of the row's rectangle, in the viewport's coordinates.
    u.click(view->viewport(), view->visualRect(view->model()->index(row, 0)).center());
    // Result() equal to the saved identifier proves that the click marked this document before
    // "Отваряне" is pressed.
    const auto marked = [&] { return journal && journal->Result() == kept.id; };
    co_await s.until(marked, QStringLiteral("a click marks the document (its preview shown)"));
    co_await u.press(kJournal, QStringLiteral("Отваряне"));
    co_await u.gone(kJournal);
    // The editor comes back under the title that saveUnderName recorded.
    co_await u.shows(kept.title);
}

}  // namespace journey
