#include "editor/DocumentStore.h"

#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "data/TableFailure.h"
#include "platform/table/FieldCodec.h"
#include "platform/table/WorkArea.h"
#include "platform/text/XbaseString.h"

using vars::Value;

namespace {

const QString kTable = QStringLiteral("VUDI");

// The VUDI table opened for one call through the data store, closed when the
// object goes. The search walks the physical order: the table's index orders
// it by date, which a search by identifier does not need.
class VudiArea {
  public:
    explicit VudiArea(DatabaseEngine* engine) : engine_(engine) {
        if (!engine_) return;
        alias_ = engine_->UseConf(kTable);
        if (alias_.isEmpty()) return;
        area_ = engine_->tables().current();
        if (area_ && area_->isOpen()) {
            area_->setOrder(0);
            idField_ = area_->fieldPos(QStringLiteral("DOC_ID"));
        } else {
            area_ = nullptr;
        }
    }
    ~VudiArea() {
        if (engine_ && !alias_.isEmpty()) engine_->Close(alias_);
    }
    VudiArea(const VudiArea&) = delete;
    VudiArea& operator=(const VudiArea&) = delete;

    explicit operator bool() const { return area_ != nullptr && idField_ > 0; }
    dbf::WorkArea* operator->() const { return area_; }
    dbf::WorkArea& area() const { return *area_; }

    // Whether the current record carries the identifier (compared without the
    // blanks that fill the column, and without making a copy of it).
    bool holds(const QString& id) const {
        const QString stored = area_->value(idField_).toText();
        QStringView v(stored);
        while (!v.isEmpty() && v.back() == u' ') v.chop(1);
        return v == id;
    }

    // Moves to the record of an identifier, trying the record number `hint`
    // first; false at the end, or when the search stopped short (then
    // moveProblem() of the area tells why).
    bool seekId(const QString& id, qint64 hint = 0) {
        if (id.isEmpty()) return false;
        if (hint > 0 && area_->goTo(hint) && holds(id)) return true;
        for (area_->goTop(); !area_->eof(); area_->skip(1))
            if (holds(id)) return true;
        return false;
    }

  private:
    DatabaseEngine* engine_ = nullptr;
    QString alias_;
    dbf::WorkArea* area_ = nullptr;
    int idField_ = 0;
};

}  // namespace

DocumentStore::DocumentStore(DatabaseEngine* engine) : engine_(engine) {}

DatabaseEngine* DocumentStore::engine() const {
    return engine_ ? engine_ : DbEngine();
}

bool DocumentStore::opened(bool isOpen) {
    problem_.clear();
    if (!isOpen)
        if (DatabaseEngine* store = engine(); store && store->lastOpenProblem())
            problem_ = store->lastOpenProblem()->text();
    return isOpen;
}

bool DocumentStore::failedWrite(const dbf::WorkArea& area) {
    problem_.clear();
    DatabaseEngine* store = engine();
    if (!store) return false;
    // A damaged count, a missing right or a full disk is told as it is, also
    // when the write was tried again as if another user were in the way.
    const std::optional<TableProblem> problem = writeProblem(store->tables(), area);
    if (!problem && store->tables().netErr()) return false;
    problem_ = problem ? problem->text() : tableFailureText(TableFailure::CannotWrite, area.path());
    return true;
}

bool DocumentStore::stoppedShort(const dbf::WorkArea& area) {
    const std::optional<TableProblem> problem = moveProblem(area);
    if (problem) problem_ = problem->text();
    return problem.has_value();
}

std::optional<StoredDocument> DocumentStore::find(const QString& docId, bool* opened, qint64 hint) {
    VudiArea vudi(engine());
    if (opened) *opened = bool(vudi);
    if (!this->opened(bool(vudi))) return std::nullopt;
    const QString id = text::rTrim(docId);
    if (!vudi.seekId(id, hint)) {
        // A search that stopped short cannot say that the record is not there.
        if (stoppedShort(vudi.area()) && opened) *opened = false;
        return std::nullopt;
    }
    StoredDocument d;
    d.recNo = vudi->recNo();
    d.id = id;
    d.type = text::allTrim(vudi->value(QStringLiteral("DOC_TYPE")).toText());
    d.name = text::allTrim(vudi->value(QStringLiteral("DOC_NAME")).toText());
    d.data = vudi->value(QStringLiteral("DOC_DATA")).toText();
    d.date = vudi->value(QStringLiteral("DOC_DATE")).toDate();
    d.deleted = vudi->deleted();
    return d;
}

StoreOutcome DocumentStore::append(const QString& docId, const QDate& date, const QString& type,
                                   const QString& name, const QString& data) {
    DatabaseEngine* store = engine();
    VudiArea vudi(store);
    if (!opened(bool(vudi))) return StoreOutcome::NoTable;
    // The append locks the new record; the lock is asked for again as every
    // write of a shared table is made under one. An append that fails for
    // another reason than another user (the table cannot grow, or may not be
    // written) says why.
    if (!store->AppBlank()) return failedWrite(vudi.area()) ? StoreOutcome::Failed : StoreOutcome::Busy;
    if (!store->RLock()) return StoreOutcome::Busy;
    const bool written = vudi->putValue(QStringLiteral("DOC_ID"), Value(docId)) &&
                         vudi->putValue(QStringLiteral("DOC_DATE"), Value(date)) &&
                         vudi->putValue(QStringLiteral("DOC_TYPE"), Value(type)) &&
                         vudi->putValue(QStringLiteral("DOC_NAME"), Value(name)) &&
                         vudi->putValue(QStringLiteral("DOC_DATA"), Value(data)) && vudi->commit();
    if (!written) {
        failedWrite(vudi.area());
        // The blank record of a save that did not go through is not a
        // document: the values that could not be written (a memo that found
        // no room) are dropped, and the record, as it was appended, gets the
        // delete mark, which needs no room, so that a pack removes it.
        vudi->revert();
        vudi->deleteRecord();
        vudi->commit();
    }
    store->UnLock();
    return written ? StoreOutcome::Written : StoreOutcome::Failed;
}

StoreOutcome DocumentStore::overwrite(const QString& docId, const QDate& date, const QString& data,
                                      const RecordState& seen, RecordState* now, bool recall) {
    DatabaseEngine* store = engine();
    VudiArea vudi(store);
    if (!opened(bool(vudi))) return StoreOutcome::NoTable;
    if (!vudi.seekId(text::rTrim(docId)))
        return stoppedShort(vudi.area()) ? StoreOutcome::NoTable : StoreOutcome::NotFound;
    if (!store->RLock()) return StoreOutcome::Busy;
    // Another workstation may have changed the record before the lock; the
    // lock reads it afresh, so the identifier is checked again under it, and
    // the record is compared with what the caller has of it.
    if (!vudi.holds(text::rTrim(docId))) {
        store->UnLock();
        return StoreOutcome::NotFound;
    }
    const auto stateHere = [&vudi] {
        return RecordState{vudi->value(QStringLiteral("DOC_DATE")).toDate(),
                           vudi->value(QStringLiteral("DOC_DATA")).toText(), vudi->deleted()};
    };
    const RecordState found = stateHere();
    StoreOutcome outcome = StoreOutcome::Written;
    if (found.deleted && !seen.deleted)
        outcome = StoreOutcome::DeletedElsewhere;
    else if (found.date != seen.date || found.data != seen.data)
        outcome = StoreOutcome::ChangedElsewhere;
    if (outcome != StoreOutcome::Written) {
        store->UnLock();
        if (now) *now = found;
        return outcome;
    }
    // The delete mark goes in the same write of the record as the values.
    const bool unmark = recall && found.deleted;
    const bool written = vudi->putValue(QStringLiteral("DOC_DATE"), Value(date)) &&
                         vudi->putValue(QStringLiteral("DOC_DATA"), Value(data)) &&
                         (!unmark || vudi->recall()) && vudi->commit();
    RecordState after = written ? RecordState{date, asStored(data), found.deleted && !unmark} : found;
    if (!written) {
        failedWrite(vudi.area());
        // The change that could not be written is dropped, not tried again at
        // the unlock. Part of it may have reached the file all the same (a
        // record written whose flush to the disk failed): the record is read
        // again, still under the lock, and what it holds is handed back, so
        // that the caller's next save compares with what the file has. A
        // record that cannot be read again stays as found.
        const qint64 recNo = vudi->recNo();
        vudi->revert();
        if (vudi->goTo(recNo) && vudi.holds(text::rTrim(docId))) after = stateHere();
    }
    store->UnLock();
    if (now) *now = after;
    return written ? StoreOutcome::Written : StoreOutcome::Failed;
}

QString DocumentStore::asStored(const QString& text) {
    const QByteArray bytes = dbf::FieldCodec::encodeText(text);
    return dbf::FieldCodec::decodeText(bytes.constData(), bytes.size());
}

bool DocumentStore::walk(const std::function<void(dbf::WorkArea& area)>& visit) {
    DatabaseEngine* store = engine();
    VudiArea vudi(store);
    if (!opened(bool(vudi))) {
        // Told as a save tells it: an empty list would say that there are no documents.
        if (store)
            store->ui().message(store->messageOwner(), QStringLiteral("Внимание!"),
                                QStringLiteral("Таблицата с документи не може да бъде отворена!") +
                                    (problem_.isEmpty() ? QString() : u'#' + problem_));
        return false;
    }
    for (vudi->goTop(); !vudi->eof(); vudi->skip(1)) visit(vudi.area());
    if (!stoppedShort(vudi.area())) return true;
    store->ui().message(store->messageOwner(), QStringLiteral("Внимание!"),
                        QStringLiteral("Таблицата с документи не беше прочетена докрай.#") + problem_);
    return false;
}

StoreOutcome DocumentStore::toggleDeleteMark(const QString& docId, qint64 hint) {
    DatabaseEngine* store = engine();
    VudiArea vudi(store);
    if (!opened(bool(vudi))) return StoreOutcome::NoTable;
    if (!vudi.seekId(text::rTrim(docId), hint))
        return stoppedShort(vudi.area()) ? StoreOutcome::NoTable : StoreOutcome::NotFound;
    // The data store locks the record (reading it afresh), changes the mark
    // and releases the lock; it says so itself when the lock is never had.
    const bool marked = vudi->deleted();
    const bool done = marked ? store->Recall() : store->Delete();
    return done ? StoreOutcome::Written : StoreOutcome::Busy;
}
