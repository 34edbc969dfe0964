#include "data/DatabaseEngine.h"

#include <QElapsedTimer>

#include "data/AppContext.h"
#include "data/DataStoreUi.h"
#include "data/DbfFileProperties.h"
#include "data/HeadlessDataStoreUi.h"
#include "data/TableFailure.h"
#include "platform/expr/IndexKey.h"
#include "platform/fs/FileSystem.h"
#include "platform/table/WorkArea.h"
#include "platform/vars/Store.h"

namespace {

const QString kTableRegistry = QStringLiteral("dbf\\dconf.dbf");
const QString kIndexRegistry = QStringLiteral("dbf\\index.dbf");
const QString kPlaceholder = QStringLiteral("%FIRM_DIR%");

QString withoutTrailingBlanks(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    s.truncate(n);
    return s;
}

QString text(dbf::WorkArea* area, const char* field) {
    return area->value(QString::fromLatin1(field)).toText();
}

// The one tag that the current row of the index registry builds its file
// with: IND_TAG over IND_EXPR, whose "^" marks the order descending.
dbf::ExpectedTag registeredTag(dbf::WorkArea* index) {
    dbf::ExpectedTag tag;
    tag.name = text(index, "IND_TAG").trimmed();
    tag.expression = text(index, "IND_EXPR");
    tag.descending = expr::stripDescending(tag.expression);
    tag.expression = tag.expression.trimmed();
    return tag;
}

// A registry table opened read-only for the length of one look-up.
class RegistryArea {
  public:
    RegistryArea(dbf::Engine& tables, const QString& path, const QString& alias) : tables_(tables) {
        dbf::OpenOptions o;
        o.alias = alias;
        o.readOnly = true;
        area_ = tables.use(path, o);
    }
    ~RegistryArea() { close(); }
    void close() {
        if (area_) tables_.closeArea(area_->number());
        area_ = nullptr;
    }
    dbf::WorkArea* operator->() const { return area_; }
    dbf::WorkArea* get() const { return area_; }
    explicit operator bool() const { return area_ != nullptr; }

  private:
    dbf::Engine& tables_;
    dbf::WorkArea* area_ = nullptr;
};

}  // namespace

QString registryFilePath(const QString& registered, const QString& firmDir) {
    QString path = withoutTrailingBlanks(QString(registered).replace(kPlaceholder, firmDir));
    const bool share = path.startsWith(QStringLiteral("\\\\"));
    QString body = share ? path.mid(2) : path;
    while (body.contains(QStringLiteral("\\\\"))) body.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return share ? QStringLiteral("\\\\") + body : body;
}

DatabaseEngine::DatabaseEngine(dbf::Engine& tables) : tables_(tables) {}

DatabaseEngine::~DatabaseEngine() = default;

QString DatabaseEngine::FirmDir() const {
    AppContext* context = appContext();
    return context ? context->GetValue(kPlaceholder).toText() : QString();
}

xb::Part* DatabaseEngine::messageOwner() const {
    AppContext* context = appContext();
    return context ? context->AppDialog() : nullptr;
}

DataStoreUi& DatabaseEngine::ui() const {
    if (ui_) return *ui_;
    if (!defaultUi_) defaultUi_ = std::make_unique<HeadlessDataStoreUi>();
    return *defaultUi_;
}

void DatabaseEngine::Destroy() {
    for (const Registration& r : Areas) {
        const int number = tables_.areaNumber(r.alias);
        if (!number) continue;
        tables_.select(number);
        if (dbf::WorkArea* area = tables_.current()) {
            writeOrDrop(area);
            area->commit();
        }
        tables_.closeArea(number);
    }
    Areas.clear();
}

QString DatabaseEngine::Use(const QString& path, bool exclusive, bool readOnly) {
    dbf::OpenOptions o;
    o.exclusive = exclusive;
    o.readOnly = readOnly;
    dbf::WorkArea* area = tables_.use(path, o);
    if (!area) {
        openProblem_ = TableProblem{openFailure(tables_, path, exclusive), path};
        tables_.setNetErr(true);
        return QString();
    }
    openProblem_.reset();
    Areas.append({path, area->alias()});
    return area->alias();
}

QString DatabaseEngine::UseConf(const QString& cDbfName, bool exclusive, bool readOnly) {
    const QString name = withoutTrailingBlanks(cDbfName);
    const QString firmDir = FirmDir();
    QString tablePath;
    // Each index file with the one tag the index registry builds it with.
    QList<QPair<QString, dbf::ExpectedTag>> indexes;
    {
        RegistryArea conf(tables_, kTableRegistry, QStringLiteral("DBFCONF"));
        if (!conf) openProblem_ = TableProblem{openFailure(tables_, kTableRegistry, false), kTableRegistry};
        RegistryArea index(tables_, kIndexRegistry, QStringLiteral("DBFINDEX"));
        if (conf && !index)
            openProblem_ = TableProblem{openFailure(tables_, kIndexRegistry, false), kIndexRegistry};
        if (!conf || !index) {
            tables_.setNetErr(true);
            return QString();
        }
        QString indexId;
        bool found = false;
        for (conf->goTop(); !conf->eof(); conf->skip()) {
            if (withoutTrailingBlanks(text(conf.get(), "DBF_NAME")) == name) {
                found = true;
                indexId = withoutTrailingBlanks(text(conf.get(), "DBF_INDX"));
                tablePath = text(conf.get(), "DBF_PATH");
                break;
            }
        }
        conf.close();
        if (!found) {
            openProblem_.reset();
            return QString();
        }
        for (index->goTop(); !index->eof(); index->skip()) {
            if (withoutTrailingBlanks(text(index.get(), "IND_INDX")) != indexId) continue;
            indexes.append(
                {registryFilePath(text(index.get(), "IND_PATH"), firmDir), registeredTag(index.get())});
        }
    }

    dbf::OpenOptions o;
    o.exclusive = exclusive;
    o.readOnly = readOnly;
    const QString path = registryFilePath(tablePath, firmDir);
    dbf::WorkArea* area = tables_.use(path, o);
    if (!area) {
        openProblem_ = TableProblem{openFailure(tables_, path, exclusive), path};
        tables_.setNetErr(true);
        return QString();
    }
    // An index file that is missing is left out silently. One that exists is
    // attached, waiting (as for a lock) while another workstation holds the
    // table to change or rebuild an index; when it cannot be attached the
    // table does not open, since writing it without that index would leave
    // the index behind the table. It must hold the one tag that the index
    // registry builds it with (also when another workstation replaces it
    // later): a file with another key is not evaluated for the table's
    // records, and Indx makes it anew.
    for (const auto& entry : indexes) {
        // Named copies: a lambda may not capture structured bindings (clang 14).
        const QString& index = entry.first;
        const dbf::ExpectedTag& tag = entry.second;
        if (fs::isFile(index) && !retry([&] { return area->attachIndex(index, tag); })) {
            openProblem_ = TableProblem{openFailure(tables_, index, true), index};
            tables_.closeArea(area->number());
            tables_.setNetErr(true);
            return QString();
        }
    }
    openProblem_.reset();
    area->goTop();
    Areas.append({name + QStringLiteral(".dbf"), area->alias()});
    return area->alias();
}

DbfFileProperties DatabaseEngine::GetFileProperties(const QString& cDbfName) {
    const int selected = tables_.selected();
    const QString name = cDbfName.trimmed();
    DbfFileProperties result;
    {
        RegistryArea conf(tables_, kTableRegistry, QString());
        if (conf) {
            conf->locate([&] { return text(conf.get(), "DBF_NAME").trimmed() == name; });
            result = DbfFileProperties(conf.get(), FirmDir());
        }
    }
    tables_.select(selected);
    return result;
}

bool DatabaseEngine::Close(const QString& cAlias) {
    qsizetype at = -1;
    for (qsizetype i = 0; i < Areas.size(); ++i)
        if (Areas[i].alias == cAlias) {
            at = i;
            break;
        }
    if (at < 0) return false;
    Areas.removeAt(at);
    for (const Registration& r : Areas)
        if (r.alias == cAlias) return false;
    const int number = tables_.areaNumber(cAlias);
    if (!number) return false;
    tables_.select(number);
    const bool written = writeOrDrop(tables_.area(number));
    tables_.closeArea(number);
    return written;
}

// ---- record operations

template <class Try>
bool DatabaseEngine::retry(Try attempt) {
    // A count of 30 loses 0.5 for every failed attempt: 60 attempts half a
    // second apart take half a minute. An attempt that fails after waiting for
    // another opener's short section (up to 1.5 s: an append, an index being
    // attached) uses up the count for its own time as well, so a table held
    // elsewhere is given up after about the same time as a locked record; it
    // is always tried a second time after one wait.
    double count = 30;
    for (int attempts = 1;; ++attempts) {
        tables_.setNetErr(false);
        QElapsedTimer took;
        took.start();
        if (attempt()) {
            // What the failed attempts left is no error any more.
            if (count < 30) tables_.setLastError(QString());
            return true;
        }
        // Waiting helps only where another user is in the way.
        count -= 0.5;
        if (const qint64 ms = took.elapsed(); ms >= kLongAttemptMs)
            count -= 0.5 * double(ms) / qMax(1, retryMs_);
        if ((count <= 0 && attempts > 1) || !tables_.netErr()) return false;
        ui().retryWait(retryMs_);
    }
}

bool DatabaseEngine::writeOrDrop(dbf::WorkArea* area) {
    if (!area || !area->isOpen() || retry([&] { return area->flushRecord(); })) return true;
    const TableFailure why = tables_.netErr() ? TableFailure::InUse : TableFailure::CannotWrite;
    busyMessage(tableFailureText(why, area->path()) + QStringLiteral("#Промяната не е записана."));
    area->revert();
    return false;
}

bool DatabaseEngine::AppBlank() {
    dbf::WorkArea* area = tables_.current();
    // A table open read-only can never take a record: no point in waiting.
    if (!area || !area->isOpen() || area->isReadOnly()) return false;
    return retry([&] {
        tables_.setNetErr(false);
        return area->appendBlank();
    });
}

QString DatabaseEngine::appendRefusal() const {
    const dbf::WorkArea* area = tables_.current();
    // A damaged count, a missing right or a full disk is told as it is, also
    // when the append was tried again as if another user were in the way.
    const std::optional<TableProblem> why =
        area && area->isOpen() ? writeProblem(tables_, *area) : std::nullopt;
    return (why ? why->text() : QStringLiteral("Таблицата е заета от друг потребител!")) +
           QStringLiteral("#Новият запис не е добавен.");
}

bool DatabaseEngine::RLock() {
    dbf::WorkArea* area = tables_.current();
    // The end-of-file position has no record to lock: no point in waiting.
    if (!area || !area->isOpen() || area->recNo() < 1 || area->recNo() > area->recCount()) return false;
    return retry([&] {
        tables_.setNetErr(false);
        return area->rlock(area->recNo());
    });
}

bool DatabaseEngine::UnLock() {
    dbf::WorkArea* area = tables_.current();
    if (!area || !area->isOpen()) return true;
    // The lock goes only once the change is written, or given up and said so.
    const bool written = writeOrDrop(area);
    area->unlock(area->recNo());
    return written;
}

void DatabaseEngine::busyMessage(const QString& text) {
    ui().message(messageOwner(), QStringLiteral("Внимание!"), text);
}

bool DatabaseEngine::Replace(const QString& field, const vars::Value& value, bool append, bool lock) {
    // Keys typed ahead are discarded first: dropping them lets other pending
    // events run, so the work area is looked up only afterwards.
    ui().dropTypeAhead();
    dbf::WorkArea* area = tables_.current();
    if (!area || !area->isOpen()) return false;
    // The end-of-file position has no record to write into.
    if (!append && area->eof()) return false;
    const bool exactBefore = tables_.exact();
    const int orderBefore = area->order();
    auto restore = [&] {
        tables_.setExact(exactBefore);
        if (area->order() != orderBefore) area->setOrder(orderBefore);
    };
    tables_.setExact(true);

    if (append ? !AppBlank() : (lock && !RLock())) {
        restore();
        busyMessage(append ? appendRefusal()
                           : QStringLiteral("Записът е зает от друг потребител!#Промяната не е записана."));
        return false;
    }

    bool written = area->putValue(field, value);
    if (written) {
        const int fupdat = area->fieldPos(QStringLiteral("FUPDAT"));
        const int position = area->fieldPos(field);
        if (fupdat > 0 && area->fieldType(fupdat) == u'C') {
            QString marks = area->value(fupdat).toText();
            if (position >= 1 && position <= marks.size()) {
                marks[position - 1] = u'1';
                written = area->putValue(fupdat, marks);
            }
        }
    }
    if ((append || lock) && !UnLock()) written = false;
    restore();
    return written;
}

bool DatabaseEngine::setMark(bool deleted) {
    dbf::WorkArea* area = tables_.current();
    if (!area || !area->isOpen()) return !deleted;
    if (!area->eof() && area->recNo() != area->recCount() + 1) {
        if (RLock()) {
            if (deleted)
                area->deleteRecord();
            else
                area->recall();
            tables_.commitAll();
            UnLock();
        } else {
            busyMessage(QStringLiteral(
                "Записът е зает от друг потребител!#Маркировката за изтриване не е променена."));
        }
    }
    return deleted ? area->deleted() : !area->deleted();
}

bool DatabaseEngine::Delete() {
    return setMark(true);
}

bool DatabaseEngine::Recall() {
    return setMark(false);
}

// ---- index files and packing

bool DatabaseEngine::Index(const QString& indexId) {
    return indexIn(indexId, FirmDir());
}

bool DatabaseEngine::indexIn(const QString& indexId, const QString& firmDir) {
    const int selected = tables_.selected();
    dbf::WorkArea* table = tables_.current();
    bool ok = table && table->isOpen();
    {
        RegistryArea ind(tables_, kIndexRegistry, QStringLiteral("IND"));
        if (!ind) {
            tables_.select(selected);
            return false;
        }
        for (ind->goTop(); ok && !ind->eof(); ind->skip()) {
            if (text(ind.get(), "IND_INDX").trimmed() != indexId) continue;
            const QString file = registryFilePath(text(ind.get(), "IND_PATH"), firmDir).trimmed();
            const dbf::ExpectedTag tag = registeredTag(ind.get());
            // A table that may not be written (a damaged count) keeps its
            // index files: an index of it would leave records out.
            ok = table->writable();
            if (!ok) break;
            if (fs::isFile(file)) fs::erase(file);
            ok = table->createIndex(file, tag.name, tag.expression, tag.descending);
            const int status = table->fieldPos(QStringLiteral("STATUS"));
            if (ok && status > 0) {
                const QString blanks(table->fieldLen(status), u' ');
                const qint64 count = table->recCount();
                for (qint64 r = 1; ok && r <= count; ++r)
                    ok = table->goTo(r) && table->putValue(status, blanks);
                ok = table->commit() && ok;
                table->goTop();
            }
        }
    }
    tables_.select(selected);
    return ok;
}

bool DatabaseEngine::Pack() {
    dbf::WorkArea* area = tables_.current();
    return area && area->isOpen() && area->pack();
}

bool DatabaseEngine::IndexAll() {
    return treatAll(false);
}

bool DatabaseEngine::PackAll() {
    return treatAll(true);
}

bool DatabaseEngine::treatAll(bool pack) {
    const QString title = pack ? QStringLiteral("Пакетиране") : QStringLiteral("Индексиране");
    const QString firmDir = FirmDir();
    const int selected = tables_.selected();
    RegistryArea conf(tables_, kTableRegistry, QString());
    if (!conf) {
        ui().message(messageOwner(), QStringLiteral("Внимание!"),
                     QStringLiteral("Регистърът на таблиците не може да бъде отворен!#") +
                         tableFailureText(openFailure(tables_, kTableRegistry, false), kTableRegistry));
        return false;
    }
    QStringList failed;
    {
        auto progress = ui().progress(title, int(conf->recCount()));
        for (conf->goTop(); !conf->eof(); conf->skip()) {
            const QString id = text(conf.get(), "DBF_INDX").trimmed();
            progress->setCaption(title + QStringLiteral(" на ") + id);
            const QString path = registryFilePath(text(conf.get(), "DBF_PATH"), firmDir);
            const QString alias = Use(path, true, false);
            if (alias.isEmpty()) {
                failed.append(lastOpenProblem() ? lastOpenProblem()->text()
                                                : tableFailureText(TableFailure::Damaged, path));
            } else {
                if (!(pack ? Pack() : indexIn(id, firmDir))) {
                    const dbf::WorkArea* area = tables_.area(alias);
                    const std::optional<TableProblem> why =
                        area ? writeProblem(tables_, *area) : std::nullopt;
                    failed.append(why ? why->text() : tableFailureText(TableFailure::CannotWrite, path));
                }
                Close(alias);
            }
            if (!pack) {
                ui().pause(pauseMs_);
                const QString marker = firmDir + QStringLiteral("INDEX.IT");
                if (fs::isFile(marker)) fs::erase(marker);
            }
            progress->increment();
        }
    }
    conf.close();
    tables_.select(selected);
    if (failed.isEmpty()) return true;
    ui().message(messageOwner(), QStringLiteral("Внимание!"),
                 (pack ? QStringLiteral("Следните таблици не бяха пакетирани:#")
                       : QStringLiteral("Следните таблици не бяха индексирани:#")) +
                     failed.join(u'#'));
    return false;
}

void DatabaseEngine::Report() {
    QStringList items;
    for (const Registration& r : Areas) items.append(QStringLiteral("{%1, %2}").arg(r.key, r.alias));
    ui().message(nullptr, QString(), QStringLiteral("{") + items.join(QStringLiteral(", ")) + u'}');
}

// ---- the process-wide engine

DatabaseEngine* DbEngine() {
    return vars::Store::global().get(QStringLiteral("D_DbEngine")).objectAs<DatabaseEngine>();
}

vars::Value dbEngineValue(DatabaseEngine* engine) {
    return vars::Value::object(engine, QStringLiteral("DatabaseEngine"));
}
