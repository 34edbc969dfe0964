// Saving a document into the firm's VUDI table: a new record for a new
// document or a copy, the stored record written over for a document saved
// before; the name prompt, the field value text and the title after a save.

#include <QDateTime>
#include <QPointer>

#include "editor/DocumentEditor.h"
#include "editor/DocumentId.h"
#include "editor/DocumentName.h"
#include "editor/DocumentStore.h"
#include "editor/FieldValueText.h"
#include "ui/controls/XbpGet.h"

using vars::Value;

namespace {

const QString kAttention = QStringLiteral("Внимание!");

}  // namespace

QString DocumentEditor::SaveFields() {
    QString data;
    for (EditField& e : EditFields_) {
        if (e.get) {
            Value v = e.get->value;
            DataDispatcher(e.get, v, true);
        }
        data += fieldValueLine(e.name, e.value);
    }
    return data;
}

void DocumentEditor::SaveDocument() {
    // The boxes and the prompt run event loops of their own, in which the
    // window may be closed (the application ending): then nothing is saved.
    const QPointer<DocumentEditor> self(this);
    auto gone = [&self] { return !self || self->destroying_; };
    const QString idBefore = DocID_;
    if (!DocID_.isEmpty()) {
        const int answer = ask(QStringLiteral("Моля, изберете:"),
                               QStringLiteral("Документът вече съществува, да бъде ли създадено копие?"),
                               {QStringLiteral("Да"), QStringLiteral("Не")});
        if (gone() || answer == 0) return;
        if (answer == 2) {
            // Written over: identifier, type, name and title stay.
            DocumentStore store;
            const StoreOutcome outcome = store.overwrite(DocID_, QDate::currentDate(), SaveFields());
            if (outcome == StoreOutcome::Written) return;
            if (outcome != StoreOutcome::NotFound) {
                saveFailed(int(outcome), true, store.problem());
                return;
            }
            // The record was removed (the tables were packed meanwhile): the
            // values are still here and may go into a new record.
            if (ask(kAttention,
                    QStringLiteral("Документът не е намерен в таблицата с документи.#"
                                   "Да бъде ли записан като нов документ?"),
                    {QStringLiteral("Да"), QStringLiteral("Не")}) != 1 ||
                gone())
                return;
        }
        // A copy: from here on the editor holds no identifier, also when the
        // name prompt is cancelled.
        DocID_.clear();
    }

    const std::optional<QString> name = (new DocumentName(this))->Create(DocName_)->Run();
    if (gone() || !name) return;
    DocName_ = *name;

    // The identifier's date and time and DOC_DATE come from one reading of the clock.
    const QDateTime now = QDateTime::currentDateTime();
    const QString id = newDocumentId(now.date(), int(now.time().msecsSinceStartOfDay() / 10));
    DocumentStore store;
    const StoreOutcome outcome = store.append(id, now.date(), DocType_, DocName_, SaveFields());
    if (outcome != StoreOutcome::Written) {
        DocID_ = idBefore;
        saveFailed(int(outcome), false, store.problem());
        return;
    }
    DocID_ = id;
    setTitle(savedTitle());
}

void DocumentEditor::saveFailed(int outcome, bool overwrite, const QString& problem) {
    QString text;
    switch (StoreOutcome(outcome)) {
        case StoreOutcome::NoTable:
            // The data store says which file and why, when it knows.
            text = QStringLiteral("Таблицата с документи не може да бъде отворена!");
            if (!problem.isEmpty()) text += u'#' + problem;
            break;
        case StoreOutcome::Busy:
            text = overwrite ? QStringLiteral("Документът е зает от друг потребител!")
                             : QStringLiteral("Таблицата с документи е заета от друг потребител!");
            break;
        default:
            text = QStringLiteral("Документът не може да бъде записан във файла!");
            // Which file could not be written and why, when the store knows.
            if (!problem.isEmpty()) text += u'#' + problem;
            break;
    }
    ask(kAttention, text + QStringLiteral("#Документът не е записан."), {QStringLiteral("ОК")});
}
