// Field groups in the document editor: the keyboard and focus handler of the
// entry fields (the picker on F1, storing a group on Ctrl+F1, the page gliding
// the focused field into view), a nomenclature record copied into a group,
// and a group stored as a new record of its table.

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QThread>

#include "data/DatabaseEngine.h"
#include "data/DatabaseRecord.h"
#include "data/DbfFileProperties.h"
#include "editor/DocumentEditor.h"
#include "editor/EditorFunctions.h"
#include "editor/FieldGroups.h"
#include "platform/expr/Registry.h"
#include "platform/gui/KeyCodes.h"
#include "platform/table/WorkArea.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "report/ReportEngineDocument.h"
#include "ui/controls/XbpGet.h"

using vars::Value;

namespace {

int& glidePause() {
    static int milliseconds = 50;
    return milliseconds;
}

bool setting(const char* name) {
    return vars::Store::global().get(QString::fromLatin1(name)).toLogical();
}

// What a validator named by the document-field table answered: its verdict,
// or nothing when no validator gives a verdict by that name. The name is
// looked up among the validators alone, never evaluated as an expression, so
// a table naming a command runs nothing.
struct Verdict {
    bool ok = true;
    QString message;
};

std::optional<Verdict> validate(const QString& name, const Value& value) {
    const expr::Registry& registry = validatorRegistry();
    if (!registry.has(name)) return std::nullopt;
    QList<Value> args{value};
    const expr::Result r = registry.call(name, args);
    if (!r.ok()) return std::nullopt;
    if (r.value.isLogical()) return Verdict{r.value.toLogical(), QString()};
    if (r.value.isArray() && !r.value.items().isEmpty() && r.value.items().first().isLogical())
        return Verdict{r.value.items().first().toLogical(), r.value.items().value(1).toText()};
    return std::nullopt;
}

// A validator name is reported once in a run of the program.
bool firstReport(const QString& name) {
    static QSet<QString> reported;
    if (reported.contains(name.toUpper())) return false;
    reported.insert(name.toUpper());
    return true;
}

// The value as a character column takes it: texts as they are, anything else
// as its plain text.
Value columnValue(const Value& value) {
    if (value.isText() || value.isNil()) return value;
    return Value(value.plainText(Value::LogicalText::Letter));
}

}  // namespace

void DocumentEditor::setGlidePause(int milliseconds) {
    glidePause() = qMax(0, milliseconds);
}

// ---- the entry fields' handler ---------------------------------------------------------------

void DocumentEditor::EditFieldHandler(int key, const QString& fieldName, XbpGet* field) {
    switch (key) {
        case xb::key::F1:
        case xb::key::CtrlF1: {
            const std::optional<QString> keyField = groupKeyField(fieldName);
            if (!keyField) return;
            if (key == xb::key::F1)
                LoadFromTable(*keyField, field);
            else
                SaveToTable(*keyField);
            return;
        }
        case xb::key::Down:
        case xb::key::Up:
        case xb::key::Left:
        case xb::key::Right:
        case xb::key::Tab:
        case xb::key::Enter:
        case xb::key::ShiftTab:
            bringIntoView(field);
            return;
        default:
            return;
    }
}

std::optional<QString> DocumentEditor::groupKeyField(const QString& fieldName) {
    DatabaseEngine* store = DbEngine();
    if (!store) return std::nullopt;
    const std::optional<QList<DocumentFieldRow>> rows = readDocumentFieldTable(store);
    if (!rows) return std::nullopt;
    // A row whose table the registry does not hold is passed over.
    QHash<QString, bool> registered;
    auto known = [store, &registered](const QString& table) {
        auto it = registered.find(table);
        if (it == registered.end())
            it = registered.insert(table, table.isEmpty() || !store->GetFileProperties(table).ID.isEmpty());
        return *it;
    };
    return ::groupKeyField(*rows, DocType_, fieldName, known);
}

void DocumentEditor::bringIntoView(XbpGet* field) {
    if (!field || !DrawArea_ || !ScrollCanvas_ || !Scroller_ || layout_.fits || destroying_) return;
    const QPointer<DocumentEditor> self(this);
    const QPointer<XbpGet> get(field);
    auto bottom = [&] { return get->currentPos().y() + DrawArea_->currentPos().y(); };
    auto step = [&](int value) {
        scrollTo(value);
        // The page is shown at each step; no other event is served meanwhile.
        if (QWidget* w = ScrollCanvas_ ? ScrollCanvas_->widget() : nullptr) w->repaint();
        if (glidePause() > 0) QThread::msleep(glidePause());
        return self && get && !destroying_ && DrawArea_ && Scroller_;
    };
    const int H = ScrollCanvas_->currentSize().height();
    // Each loop moves the value one way only and stops at the end of the
    // range, so neither takes more steps than the page has scroll units.
    int v = Scroller_->getData();
    while (bottom() < 100 && DrawArea_->currentPos().y() < 0 && v < layout_.scrollMax)
        if (!step(++v)) return;
    while (bottom() > H - 100 && v > 1)
        if (!step(--v)) return;
}

// ---- a nomenclature record into a field group ------------------------------------------------

void DocumentEditor::LoadRecordFromTable(const QString& fieldName, const Value& recNo) {
    const qint64 record = qint64(recNo.toNumber());
    if (record <= 0) return;
    const FieldProperties props = Document_->GetFieldProperties(fieldName);
    if (!props.Options || !props.Name) return;
    const QString table = text::allTrim(*props.Options);

    DatabaseEngine* store = DbEngine();
    if (!store) return;
    std::optional<DatabaseRecord> chosen;
    const QString alias = store->UseConf(table, false, true);
    if (!alias.isEmpty()) {
        dbf::WorkArea* area = store->tables().current();
        if (area && area->goTo(record) && !area->eof()) chosen.emplace(store->tables());
        store->Close(alias);
    }
    if (!chosen) return;

    const std::optional<QList<DocumentFieldRow>> rows = readDocumentFieldTable(store);
    if (!rows) return;
    for (const DocumentFieldRow& row : groupRowsFrom(*rows, DocType_, table, *props.Name)) {
        EditField* entry = editField(row.field);
        if (!entry || !entry->get) continue;
        const Value value = chosen->GetValue(row.column);
        if (value.isNil() || value.isEmpty()) continue;
        entry->get->SetData(value);
    }
}

// ---- a field group into its nomenclature table -----------------------------------------------

void DocumentEditor::SaveToTable(const QString& fieldName) {
    const FieldProperties props = Document_->GetFieldProperties(fieldName);
    if (!props.Options || !props.Name) return;
    const QString table = text::allTrim(*props.Options);
    DatabaseEngine* store = DbEngine();
    if (table.isEmpty() || !store) return;
    const std::optional<QList<DocumentFieldRow>> rows = readDocumentFieldTable(store);
    if (!rows) return;

    QList<std::pair<QString, Value>> pairs;
    QString errors;
    QStringList unknown;
    for (const DocumentFieldRow& row : groupRowsFrom(*rows, DocType_, table, *props.Name)) {
        EditField* entry = editField(row.field);
        if (!entry || !entry->get) continue;
        const Value value = entry->get->GetData();
        pairs.append({row.column, value});
        if (row.validator.isEmpty()) continue;
        if (const std::optional<Verdict> verdict = validate(row.validator, value)) {
            if (!verdict->ok) errors += QStringLiteral("#- ") + verdict->message + u';';
        } else if (!unknown.contains(row.validator) && firstReport(row.validator)) {
            unknown.append(row.validator);
        }
    }
    if (pairs.isEmpty()) return;

    // The boxes run event loops of their own, in which the window may be
    // closed (the application ending): then nothing is stored.
    const QPointer<DocumentEditor> self(this);
    auto gone = [&self] { return !self || self->destroying_; };
    for (const QString& name : unknown) {
        ask(QStringLiteral("Внимание!"),
            QStringLiteral("Проверката \"%1\", която таблицата \"%2\" посочва, не е известна на програмата.#"
                           "Стойността не е проверена.")
                .arg(name, documentFieldTablePath()),
            {QStringLiteral("ОК")});
        if (gone()) return;
    }
    if (setting("N_Validation") && !errors.isEmpty()) {
        ask(QStringLiteral("Грешка!"), QStringLiteral("Данните съдържат следните грешки:") + errors,
            {QStringLiteral("ОК")});
        if (gone() || setting("N_Correction")) return;
    }
    storeGroup(table, pairs);
}

void DocumentEditor::storeGroup(const QString& table, const QList<std::pair<QString, Value>>& pairs) {
    DatabaseEngine* store = DbEngine();
    if (!store) return;
    const QString attention = QStringLiteral("Внимание!");
    const QString alias = store->UseConf(table);
    if (alias.isEmpty()) {
        QString text = QStringLiteral("Номенклатурата \"%1\" не може да бъде отворена!").arg(table);
        if (const std::optional<TableProblem>& problem = store->lastOpenProblem())
            text += u'#' + problem->text();
        ask(attention, text + QStringLiteral("#Новият запис не е добавен."), {QStringLiteral("ОК")});
        return;
    }
    dbf::WorkArea* area = store->tables().current();
    // A column that the table does not have is left out.
    QList<std::pair<QString, Value>> columns;
    for (const auto& [column, value] : pairs)
        if (area && area->fieldPos(column) > 0) columns.append({column, columnValue(value)});
    if (columns.isEmpty()) {
        store->Close(alias);
        return;
    }
    // The data store tries the append and the lock again while another user
    // holds the table; when it gives up, nothing has been written.
    if (!store->AppBlank() || !store->RLock()) {
        const QString text = store->appendRefusal();
        store->Close(alias);
        ask(attention, text, {QStringLiteral("ОК")});
        return;
    }
    for (const auto& [column, value] : columns) area->putValue(column, value);
    // Writing the record releases its lock; a record that cannot be written
    // is reported by the data store.
    store->UnLock();
    store->Close(alias);
}
