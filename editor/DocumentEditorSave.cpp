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

// The lines of stored values, unchanged.
QString storedLines(const QList<StoredField>& fields) {
    QString lines;
    for (const StoredField& f : fields) lines += fieldValueLine(f.name, Value(f.valueText));
    return lines;
}

}  // namespace

QString DocumentEditor::shownFieldLines() {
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

QString DocumentEditor::SaveFields() {
    // The stored values that the form has no field for go on unchanged.
    return shownFieldLines() + storedLines(unshown_);
}

void DocumentEditor::keepStored(const RecordState& state) {
    kept_ = state;
    unshown_ = unshownOf(state.data);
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
        // "Не": written over; the save goes on as a copy only when the user chooses so.
        if (answer == 2 && (saveOver() == SaveOver::Done || gone())) return;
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
    const QString data = SaveFields();
    DocumentStore store;
    const StoreOutcome outcome = store.append(id, now.date(), DocType_, DocName_, data);
    if (outcome != StoreOutcome::Written) {
        DocID_ = idBefore;
        saveFailed(int(outcome), false, store.problem());
        return;
    }
    DocID_ = id;
    keepStored({now.date(), DocumentStore::asStored(data), false});
    setTitle(savedTitle());
}

DocumentEditor::SaveOver DocumentEditor::saveOver() {
    const QPointer<DocumentEditor> self(this);
    auto gone = [&self] { return !self || self->destroying_; };
    const QDate today = QDate::currentDate();
    // The values the window shows, and the stored ones that no field shows as
    // this window has the record.
    const QString shown = shownFieldLines();
    QList<StoredField> unshown = unshown_;
    // The record is written only as this window has it; when another user has
    // changed or deleted it since, the user chooses.
    RecordState seen = kept_;
    bool recall = false;
    for (;;) {
        DocumentStore store;
        RecordState now;
        const QString data = shown + storedLines(unshown);
        const StoreOutcome outcome = store.overwrite(DocID_, today, data, seen, &now, recall);
        switch (outcome) {
            case StoreOutcome::Written:
                // Identifier, type, name and title stay.
                keepStored(now);
                return SaveOver::Done;
            case StoreOutcome::NotFound:
                // The record was removed (the tables were packed meanwhile): the
                // values are still here and may go into a new record.
                return ask(kAttention,
                           QStringLiteral("Документът не е намерен в таблицата с документи.#"
                                          "Да бъде ли записан като нов документ?"),
                           {QStringLiteral("Да"), QStringLiteral("Не")}) == 1 &&
                               !gone()
                           ? SaveOver::AsCopy
                           : SaveOver::Done;
            case StoreOutcome::Failed: {
                // The record as the store read it again after the failure: the
                // next save compares with what the file holds, which may be
                // this save's own values (a flush that failed after the write).
                keepStored(now);
                const bool reached = now.date == today && now.data == DocumentStore::asStored(data) &&
                                     (!recall || !now.deleted);
                saveFailed(int(outcome), true, store.problem(), reached);
                return SaveOver::Done;
            }
            case StoreOutcome::ChangedElsewhere:
            case StoreOutcome::DeletedElsewhere:
                break;
            default:
                saveFailed(int(outcome), true, store.problem());
                return SaveOver::Done;
        }
        const bool deleted = outcome == StoreOutcome::DeletedElsewhere;
        const int choice = askOverOtherChange(deleted);
        if (gone() || choice == 0 || choice == 3) return SaveOver::Done;
        if (choice == 1) return SaveOver::AsCopy;
        // Written over the record as it is now; a change made after this
        // question is asked about again. The user writes over what the window
        // shows: the values no field shows are taken as stored now. A record
        // deleted elsewhere that the user writes over is kept: the write takes
        // the mark away.
        seen = now;
        unshown = unshownOf(now.data);
        recall = recall || deleted;
    }
}

int DocumentEditor::askOverOtherChange(bool deleted) {
    const QString what = deleted ? QStringLiteral("маркиран за изтриване") : QStringLiteral("променен");
    return ask(
        kAttention,
        QStringLiteral("Документът е ") + what +
            QStringLiteral(" на друга работна станция или в друг прозорец, след като е отворен тук.#") +
            (deleted ? QStringLiteral("\"Върху него\" го записва със стойностите от този прозорец и "
                                      "премахва маркировката за изтриване.#")
                     : QString()) +
            QStringLiteral("Как да бъде записан?"),
        {QStringLiteral("Като копие"), QStringLiteral("Върху него"), QStringLiteral("Отказ")});
}

void DocumentEditor::saveFailed(int outcome, bool overwrite, const QString& problem, bool reachedFile) {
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
    // A write that reached the table and failed at its flush to the disk is
    // not said to be lost: the table holds it, but the disk has not taken it
    // for sure, and a save again writes it once more.
    ask(kAttention,
        text + (reachedFile ? QStringLiteral("#Документът е в таблицата, но не е потвърдено, че е на диска.#"
                                             "Запишете го отново.")
                            : QStringLiteral("#Документът не е записан.")),
        {QStringLiteral("ОК")});
}
