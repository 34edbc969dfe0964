#pragma once
// The data-access object of the system: every firm table is opened through it
// by its logical name ("BANK", "VUDI", ...). The table registry
// "dbf\dconf.dbf" gives the table's file below the firm folder and its index
// id, the index registry "dbf\index.dbf" the index files of that id; both lie
// in the folder "dbf" below the current folder (the program folder) and are
// read afresh at every open. Paths in the registries name the firm folder by
// the placeholder "%FIRM_DIR%", taken from the application's value of that
// name whenever a path is built (registryFilePath()).
//
// Every open adds a registration {key, alias} to `Areas`; a work area stays
// open while at least one registration carries its alias.
//
// Record writes (Replace, Delete, Recall) lock the current record first. A
// lock or an append that fails is tried again after a wait (half a second by
// default; SetRetryInterval) until 60 attempts have failed, or sooner when the
// attempts themselves waited for another opener (an append, an index being
// attached): such an attempt counts its own wait against the same budget; then
// the write is given up with a message and a false result, and nothing is
// written. So is writing a change that another
// workstation keeps from the file for a while (it holds the table to append or
// to rebuild an index): UnLock, Close and Destroy try again, and when the
// change still cannot be written they say so and drop it; the record's lock is
// released only after that. A failure that waiting cannot mend (a write error,
// a damaged table) is not tried again.
//
// The engine reaches the application through AppContext and shows its windows
// through DataStoreUi; the application gives it both (tests give doubles).
// Without them the engine runs headless: no firm folder, no windows.

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "data/TableFailure.h"
#include "platform/table/Engine.h"
#include "platform/vars/Value.h"

class AppContext;
class DataStoreUi;
class DbfFileProperties;

namespace xb {
class Part;
}

// The path rule of the registries: "%FIRM_DIR%" replaced by the firm folder,
// trailing blanks removed, then every doubled "\" reduced to one (a leading
// "\\" of a network share is kept).
QString registryFilePath(const QString& registered, const QString& firmDir);

class DatabaseEngine {
  public:
    struct Registration {
        QString key;    // the path given to Use, or the logical name + ".dbf"
        QString alias;  // the alias of the work area
        bool operator==(const Registration& o) const { return key == o.key && alias == o.alias; }
    };

    // Init.
    explicit DatabaseEngine(dbf::Engine& tables = dbf::Engine::global());
    ~DatabaseEngine();
    DatabaseEngine(const DatabaseEngine&) = delete;
    DatabaseEngine& operator=(const DatabaseEngine&) = delete;

    // Commits and closes every table still registered and drops `Areas`.
    void Destroy();

    // Opens a table file (absolute, or relative to the current folder) in a new
    // work area without index files; returns its alias, or "" (with the
    // network-error flag set) when it cannot be opened.
    QString Use(const QString& path, bool exclusive = false, bool readOnly = false);
    // Opens a registered table with its existing index files; "" when the name
    // is not registered, or (network-error flag set) when the table or one of
    // its existing index files cannot be opened (an index held by another
    // workstation is waited for as a lock is).
    QString UseConf(const QString& cDbfName, bool exclusive = false, bool readOnly = false);
    // The table that the last Use or UseConf could not open (a registry, or
    // the table itself) and why; nothing after an open that worked or a name
    // that is not registered.
    const std::optional<TableProblem>& lastOpenProblem() const { return openProblem_; }
    // The table registry's row of a logical name (empty members when there is none).
    DbfFileProperties GetFileProperties(const QString& cDbfName);
    // Ends one registration of the alias; true when its work area was closed
    // (false, after a message, when a change could not be written before).
    bool Close(const QString& cAlias);

    // Writes a value into a field of the current record of the selected work
    // area, under a record lock (or into a newly appended record). False, after
    // a message, when the lock or the append could not be had or the change
    // could not be written; false when the field cannot take the value.
    bool Replace(const QString& field, const vars::Value& value, bool append = false, bool lock = true);
    // Set / clear the delete mark of the current record under a lock; give
    // whether the record is marked (Delete) or free of the mark (Recall) afterwards.
    bool Delete();
    bool Recall();
    // Appends a blank record, which becomes current and locked.
    bool AppBlank();
    // Why AppBlank() has just failed, as the user is told it, followed by
    // "#Новият запис не е добавен.": another user holding the table, or what
    // keeps the table from taking a record (a damaged count, no right to
    // write it, no room on its disk).
    QString appendRefusal() const;
    // Locks the current record, keeping the locks already held.
    bool RLock();
    // Writes the current record's change and releases its lock. False, after
    // a message, when the change could not be written (it is dropped, and the
    // lock released).
    bool UnLock();
    // Whether any table opened through the engine is still open.
    bool IsUsedArea() const { return !Areas.isEmpty(); }

    // Rebuilds every index file of every registered table (progress window
    // "Индексиране"). False when a table could not be treated (then a message
    // names it).
    bool IndexAll();
    // Builds, in the selected work area (open for exclusive use), every index
    // file that the index registry lists for the index id.
    bool Index(const QString& indexId);
    // Packs every registered table (progress window "Пакетиране").
    bool PackAll();
    // Removes the records marked deleted from the selected work area.
    bool Pack();
    // Shows the registrations in a message box.
    void Report();

    // ---- our own
    // Index() with an explicit firm folder (the upgrade rebuilds the indexes of
    // a folder that need not be the current one).
    bool indexIn(const QString& indexId, const QString& firmDir);

    const QList<Registration>& registrations() const { return Areas; }
    dbf::Engine& tables() const { return tables_; }

    // The engine does not take ownership; nullptr leaves it without a context.
    void SetAppContext(AppContext* context) { context_ = context; }
    AppContext* appContext() const { return context_; }
    // The firm folder value "%FIRM_DIR%" ("" when there is none).
    QString FirmDir() const;
    // The window that owns the engine's messages (the main window), or nullptr.
    xb::Part* messageOwner() const;

    // The engine does not take ownership; nullptr restores the headless default.
    void SetUi(DataStoreUi* ui) { ui_ = ui; }
    DataStoreUi& ui() const;

    // Time between two attempts of a lock or an append, in milliseconds.
    void SetRetryInterval(int milliseconds) { retryMs_ = milliseconds; }
    int retryInterval() const { return retryMs_; }
    // Pause after each table of a reindex, in milliseconds.
    void SetReindexPause(int milliseconds) { pauseMs_ = milliseconds; }

    // The retry budget: a count of 30 loses 0.5 per failed attempt, and an
    // attempt that itself took kLongAttemptMs or more (it waited for another
    // opener) also loses 0.5 for every retry interval it took; a second
    // attempt is always made.
    static constexpr int kMaxAttempts = 60;
    static constexpr int kLongAttemptMs = 1000;

  private:
    template <class Try>
    bool retry(Try attempt);
    bool treatAll(bool pack);
    bool setMark(bool deleted);
    void busyMessage(const QString& text);
    // Writes the area's pending change, trying again while another user is
    // in the way; when it cannot, says so and drops the change.
    bool writeOrDrop(dbf::WorkArea* area);

    dbf::Engine& tables_;
    QList<Registration> Areas;
    std::optional<TableProblem> openProblem_;
    AppContext* context_ = nullptr;
    DataStoreUi* ui_ = nullptr;
    mutable std::unique_ptr<DataStoreUi> defaultUi_;
    int retryMs_ = 500;
    int pauseMs_ = 50;
};

// The engine held in `D_DbEngine`, or nullptr.
DatabaseEngine* DbEngine();
// The value to keep in `D_DbEngine`.
vars::Value dbEngineValue(DatabaseEngine* engine);
