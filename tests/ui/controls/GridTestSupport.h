#pragma once
// Helpers of the grid tests: a table in a temporary folder opened through the
// data store, a double of the store's windows, a shown dialog that holds the
// grid, keys pressed the way the window system delivers them, and an
// independent read of the table file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "common/GuiTestSupport.h"
#include "common/QtPrinters.h"
#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "platform/table/Engine.h"
#include "platform/text/Cp1251.h"
#include "platform/vars/Store.h"
#include "ui/SharedColors.h"
#include "ui/controls/InvisibleGet.h"
#include "ui/controls/SuperBrowse.h"
#include "ui/controls/XbpGet.h"

namespace vars {
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << typeName(v.type()) << ' ' << '"' << v.display().toStdString() << '"';
}
}  // namespace vars

namespace gridtest {

using vars::Value;

struct Message {
    QString title;
    QString text;
};

// Records the store's messages; no waits.
class TestUi : public DataStoreUi {
  public:
    QList<Message> messages;
    int waits = 0;
    int message(xb::Part*, const QString& title, const QString& text, const QStringList&) override {
        messages.append({title, text});
        return 1;
    }
    std::unique_ptr<DataStoreProgress> progress(const QString&, int) override { return nullptr; }
    void dropTypeAhead() override {}
    void retryWait(int) override { ++waits; }
    void pause(int) override {}
};

// One row of a table: field name and value.
using Row = QList<std::pair<QString, Value>>;

// A table file read afresh by an engine of its own, as another program would.
struct FileRecord {
    QStringList values;  // text form of every requested field, trailing blanks removed
    bool deleted = false;
};
inline QList<FileRecord> readFile(const QString& path, const QStringList& fields) {
    dbf::Engine other;
    dbf::OpenOptions options;
    options.readOnly = true;
    QList<FileRecord> out;
    dbf::WorkArea* a = other.use(path, options);
    if (!a) return out;
    for (qint64 r = 1; r <= a->recCount(); ++r) {
        a->goTo(r);
        FileRecord rec;
        for (const QString& f : fields) rec.values << plainValueText(a->value(f)).trimmed();
        rec.deleted = a->deleted();
        out << rec;
    }
    other.closeAll();
    return out;
}

// The shared variables and windows of a stand-alone run, a data store over a
// temporary folder, and a shown dialog for the grid.
class GridTest : public ::testing::Test {
  protected:
    guitest::FixedDesktop desktop;
    QTemporaryDir dir;
    TestUi ui;
    DatabaseEngine store;
    std::unique_ptr<guitest::ShownDialog> window;
    SuperBrowse* grid = nullptr;
    QString alias;

    void SetUp() override {
        vars::Store& vs = vars::Store::global();
        vs.declare(QStringLiteral("D_StandAlone"), Value(true));
        LOADCOLORS();
        vs.declare(QStringLiteral("D_DbEngine"), dbEngineValue(&store));
        store.SetUi(&ui);
        store.SetRetryInterval(1);
        InvisibleGet::setInsertMode(true);
        window = std::make_unique<guitest::ShownDialog>(QSizeF(600, 300));
    }
    void TearDown() override {
        if (grid) grid->destroy();
        window.reset();
        guitest::flushDeletes();
        store.Destroy();
        InvisibleGet::setInsertMode(false);
        vars::Store::global().clear();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Creates a table, appends the rows and opens it through the data store.
    dbf::WorkArea* makeTable(const QString& name, const QList<dbf::FieldDef>& fields, const QList<Row>& rows,
                             bool readOnly = false) {
        const QString file = path(name);
        EXPECT_TRUE(dbf::Engine::global().createTable(file, fields));
        {
            dbf::Engine filler;
            dbf::WorkArea* a = filler.use(file);
            EXPECT_NE(a, nullptr);
            for (const Row& row : rows) {
                EXPECT_TRUE(a->appendBlank());
                for (const auto& [field, value] : row) EXPECT_TRUE(a->putValue(field, value));
                a->unlockAll();
            }
            filler.closeAll();
        }
        alias = store.Use(file, false, readOnly);
        EXPECT_FALSE(alias.isEmpty());
        return area();
    }
    dbf::WorkArea* area() const { return store.tables().area(alias); }

    // The grid over the current work area, focused.
    SuperBrowse* makeGrid(const QList<ColumnDescriptor>& columns, int type = 0, bool appendable = true,
                          bool markable = true, bool appendDown = true, QSizeF size = QSizeF(580, 280)) {
        grid = SuperBrowser(window->area(), QPointF(10, 10), size, columns, {},
                            {.type = type == 0 ? SuperBrowse::CellGrid : SuperBrowse::RowGrid,
                             .appendable = appendable,
                             .markable = markable,
                             .appendDown = appendDown});
        grid->setFocus();
        guitest::settle();
        return grid;
    }

    // A key pressed on the widget that has the focus.
    void press(int code) {
        const xb::QtKeyPress k = xb::qtKeyOf(code);
        guitest::pressKey(guitest::keyTarget(window->window()), k.qtKey, k.modifiers, k.text);
        guitest::settle();
    }
    void type(const QString& s) {
        for (QChar c : s) press(text::toCp1251(c));
    }

    // The texts of one column in the visible rows.
    QStringList column(int n) const {
        QStringList out;
        for (int r = 1; r <= grid->rowCount(); ++r) out << grid->cellText(r, n);
        return out;
    }
    QString current(int n) const { return grid->cellText(grid->rowPos(), n); }
    XbpGet* editor() const { return qobject_cast<XbpGet*>(grid->EditControl.data()); }
};

}  // namespace gridtest
