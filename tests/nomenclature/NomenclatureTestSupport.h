#pragma once
// Helpers of the nomenclature window's tests: a firm in a temporary folder
// (the editor's fixture) with the picker installed, records added to its
// tables, the open windows of the kind, and what a grid shows.

#include "editor/EditorTestSupport.h"
#include "nomenclature/NomEditor.h"
#include "nomenclature/NomenclatureEntries.h"

namespace nomtest {

using namespace editortest;
using guitest::flushDeletes;

class NomenclatureFixture : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The editor's tests may have put a hook of their own in its place.
        installNomenclature(expr::Registry::global());
        DocumentEditor::setGlidePause(0);
    }

    // The newest nomenclature window of the application's queue, or nullptr.
    NomEditor* newestWindow() const {
        const QList<xb::Part*> queue = world.app->windowQueue();
        return queue.isEmpty() ? nullptr : qobject_cast<NomEditor*>(queue.last());
    }
    int nomWindows() const {
        int n = 0;
        for (xb::Part* p : world.app->windowQueue()) n += qobject_cast<NomEditor*>(p) != nullptr;
        return n;
    }
    // Whether any work area of the process still holds a table of the firm folder.
    bool firmTableOpen() const {
        dbf::Engine& e = dbf::Engine::global();
        for (int n : e.usedAreas())
            if (dbf::WorkArea* a = e.area(n); a && a->isOpen() && a->path().startsWith(world.firm))
                return true;
        return false;
    }

    // Appends a record with these values to a firm table; its record number.
    qint64 addRecord(const QString& table, const QList<std::pair<QString, QString>>& values,
                     bool deleted = false) {
        DatabaseEngine& store = world.engine;
        const QString alias = store.UseConf(table);
        if (alias.isEmpty()) return 0;
        qint64 record = 0;
        if (store.AppBlank()) {
            dbf::WorkArea* a = store.tables().current();
            for (const auto& [column, value] : values) a->putValue(column, Value(value));
            if (deleted) a->deleteRecord();
            record = a->recNo();
            store.UnLock();
        }
        store.Close(alias);
        return record;
    }
    qint64 recordCount(const QString& table) {
        const QString alias = world.engine.UseConf(table, false, true);
        const qint64 n = alias.isEmpty() ? -1 : world.engine.tables().current()->recCount();
        world.engine.Close(alias);
        return n;
    }
};

// The headings of a grid's columns in order.
inline QStringList headings(SuperBrowse* grid) {
    QStringList list;
    for (int i = 1; grid && i <= grid->colCount(); ++i) list << grid->getColumn(i)->headingText();
    return list;
}

inline QStringList captions(const NomEditor* window) {
    QStringList list;
    for (xb::PushButton* b : window->buttons()) list << b->caption();
    return list;
}

// The trimmed texts of a grid column over the rows it shows.
inline QStringList columnTexts(SuperBrowse* grid, int column) {
    QStringList list;
    for (int row = 1; row <= grid->rowCount(); ++row) list << grid->cellText(row, column).trimmed();
    return list;
}

// A key to the grid, as the keyboard gives it.
inline void gridKey(SuperBrowse* grid, int key) {
    xb::sendAppEvent(xb::event::Keyboard, Value(key), {}, grid);
    settle();
}

// Moves the picker's cursor down `rows` rows from the first and presses "ОК".
inline void chooseWithOk(NomEditor* picker, int rows) {
    picker->Browser->setFocus();
    settle();
    for (int i = 0; i < rows; ++i) gridKey(picker->Browser, xb::key::Down);
    press(picker->buttons().first());
    settle();
    flushDeletes();
}

}  // namespace nomtest
