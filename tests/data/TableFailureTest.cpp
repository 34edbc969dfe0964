// Table failures in the user's words: the kind read from what was asked, from
// the engine's network-error flag and from the kind of file failure it met,
// the sentence in Bulgarian with the table's file, and the engine's own
// English text kept in its error value.

#include <cerrno>

#include "DataTestSupport.h"
#include "data/DataCommands.h"
#include "data/TableFailure.h"
#include "platform/table/RawFile.h"

using namespace datatest;

namespace {

class TableFailures : public DataStoreTest {
  protected:
    QString real(const QString& file) { return fs::resolve(firm + file); }
};

TEST_F(TableFailures, EachFailureAUserCanMeetIsToldInBulgarianWithItsFile) {
    ASSERT_TRUE(makeTable(QStringLiteral("held.dbf"), {"A:5"}));
    ASSERT_TRUE(makeTable(QStringLiteral("taken.dbf"), {"A:5"}));
    ASSERT_TRUE(fs::writeAtomic(firm + QStringLiteral("bad.dbf"), QByteArray("not a table")));
    dbf::Engine other;  // another workstation
    ASSERT_TRUE(other.use(firm + QStringLiteral("held.dbf")));
    dbf::OpenOptions exclusive;
    exclusive.exclusive = true;
    ASSERT_TRUE(other.use(firm + QStringLiteral("taken.dbf"), exclusive));

    struct Case {
        const char* file;
        bool exclusive;
        TableFailure failure;
        const char16_t* reason;
        const char* english;  // what the engine's own error says
    } cases[] = {
        {"held.dbf", true, TableFailure::InUse, u"се използва в момента от друг потребител.", "in use"},
        {"taken.dbf", false, TableFailure::InExclusiveUse,
         u"е заета изцяло от друг потребител (изключителен достъп).", "exclusive use"},
        {"none.dbf", false, TableFailure::Missing, u"не съществува.", "cannot open"},
        {"bad.dbf", false, TableFailure::Damaged, u"е повредена или не може да бъде прочетена.", "bad.dbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = firm + QLatin1String(c.file);
        dbf::OpenOptions o;
        o.exclusive = c.exclusive;
        ASSERT_FALSE(tables().use(path, o));
        EXPECT_TRUE(tables().lastError().contains(QLatin1String(c.english))) << tables().lastError();
        EXPECT_EQ(openFailure(tables(), path, c.exclusive), c.failure);
        // The data store keeps the same for its callers.
        EXPECT_TRUE(engine.Use(path, c.exclusive).isEmpty());
        ASSERT_TRUE(engine.lastOpenProblem());
        EXPECT_EQ(engine.lastOpenProblem()->failure, c.failure);
        EXPECT_EQ(engine.lastOpenProblem()->text(), QStringLiteral("Таблицата \"") +
                                                        real(QLatin1String(c.file)) + QStringLiteral("\" ") +
                                                        QString::fromUtf16(c.reason));
    }
    EXPECT_FALSE(engine.Use(firm + QStringLiteral("held.dbf")).isEmpty());  // shared beside the other
    EXPECT_FALSE(engine.lastOpenProblem());                                 // an open that worked clears it

    // A table that is to be replaced while another user has it, and one whose
    // folder is a file (the caller clears the flag before each).
    tables().setNetErr(false);
    EXPECT_FALSE(
        tables().createTable(firm + QStringLiteral("held.dbf"), {{QStringLiteral("A"), 'C', 5, 0, 0}}));
    EXPECT_EQ(createFailure(tables()), TableFailure::InUse);
    tables().setNetErr(false);
    EXPECT_FALSE(tables().createTable(firm + QStringLiteral("bad.dbf/sub.dbf"),
                                      {{QStringLiteral("A"), 'C', 5, 0, 0}}));
    EXPECT_EQ(createFailure(tables()), TableFailure::CannotCreate);
    EXPECT_EQ(tableFailureText(TableFailure::CannotCreate, firm + QStringLiteral("x.dbf")),
              QStringLiteral("Таблицата \"") + real(QStringLiteral("x.dbf")) +
                  QStringLiteral("\" не може да бъде създадена."));
    EXPECT_EQ(tableFailureText(TableFailure::CannotWrite, firm + QStringLiteral("x.dbf")),
              QStringLiteral("Таблицата \"") + real(QStringLiteral("x.dbf")) +
                  QStringLiteral("\" не може да бъде записана."));
    // A damaged count says what the user can do: nothing in the program repairs it.
    EXPECT_EQ(tableFailureText(TableFailure::CountDamaged, firm + QStringLiteral("x.dbf")),
              QStringLiteral("Таблицата \"") + real(QStringLiteral("x.dbf")) +
                  QStringLiteral("\" е повредена: заглавието ѝ отчита по-малко записи, отколкото съдържа "
                                 "файлът. Възстановете я от резервно копие."));
    other.closeAll();
}

// Why a whole table could not be opened, or written, is told as the system
// gave it: no right to write it (its folder read-only for the user, or a file
// system mounted read-only), no room left on its disk, or else damage. A
// write names the file that could not be written: the table, its memo file,
// or for a new file written under a temporary name (a pack) the table it was for.
TEST_F(TableFailures, NoRightsAFullDiskAndDamageAreToldApart) {
    ASSERT_TRUE(makeTable(QStringLiteral("whole.dbf"), {"A:5"}, {{"един"}, {"два"}}));
    const QString table = real(QStringLiteral("whole.dbf"));
    const QString file = QStringLiteral("\"") + table + QStringLiteral("\" ");
    const struct {
        const char* name;
        int error;
        TableFailure failure;
        QString text;
    } cases[] = {
        {"no rights", EACCES, TableFailure::NoRights,
         QStringLiteral("Таблицата ") + file +
             QStringLiteral("не може да бъде записана: нямате права за запис в нея.")},
        {"read-only file system", EROFS, TableFailure::NoRights,
         QStringLiteral("Таблицата ") + file +
             QStringLiteral("не може да бъде записана: нямате права за запис в нея.")},
        {"full disk", ENOSPC, TableFailure::DiskFull,
         QStringLiteral("Файлът ") + file +
             QStringLiteral("не може да нарасне: няма свободно място на диска.")},
        {"damaged", EIO, TableFailure::Damaged,
         QStringLiteral("Таблицата ") + file + QStringLiteral("е повредена или не може да бъде прочетена.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            dbf::ScopedIoFault fault(
                [&](dbf::IoOp op, const QString& path) {
                    return op == dbf::IoOp::Open && fs::resolve(path) == table;
                },
                c.error);
            EXPECT_TRUE(engine.Use(firm + QStringLiteral("whole.dbf")).isEmpty());
        }
        ASSERT_TRUE(engine.lastOpenProblem());
        EXPECT_EQ(engine.lastOpenProblem()->failure, c.failure);
        EXPECT_EQ(engine.lastOpenProblem()->text(), c.text);
    }
    // The table is whole: it opens once nothing is in the way.
    const QString alias = engine.Use(firm + QStringLiteral("whole.dbf"), true);
    ASSERT_FALSE(alias.isEmpty());
    dbf::WorkArea* area = tables().area(alias);
    ASSERT_TRUE(area);
    EXPECT_FALSE(writeProblem(tables(), *area));

    // A record that cannot be written for want of room names the table.
    ASSERT_TRUE(area->goTo(1));
    ASSERT_TRUE(area->putValue(QStringLiteral("A"), vars::Value(QStringLiteral("три"))));
    {
        dbf::ScopedIoFault full(
            [&](dbf::IoOp op, const QString& path) {
                return op == dbf::IoOp::Write && fs::resolve(path) == table;
            },
            ENOSPC);
        EXPECT_FALSE(area->flushRecord());
    }
    ASSERT_TRUE(writeProblem(tables(), *area));
    EXPECT_EQ(writeProblem(tables(), *area)->text(),
              QStringLiteral("Файлът ") + file +
                  QStringLiteral("не може да нарасне: няма свободно място на диска."));
    area->revert();
    // A pack that cannot write the new table under its temporary name names the table.
    ASSERT_TRUE(area->deleteRecord());
    {
        dbf::ScopedIoFault full(
            [&](dbf::IoOp op, const QString& path) {
                return op == dbf::IoOp::Write && fs::resolve(path).startsWith(table + QStringLiteral(".~"));
            },
            ENOSPC);
        EXPECT_FALSE(engine.Pack());
    }
    ASSERT_TRUE(writeProblem(tables(), *area));
    EXPECT_EQ(writeProblem(tables(), *area)->failure, TableFailure::DiskFull);
    EXPECT_EQ(fs::resolve(writeProblem(tables(), *area)->path), table);
    engine.Close(alias);
    EXPECT_EQ(dbfread(table)[QStringLiteral("count")].toInt(), 2);
}

// A walk whose move failed: in use while another user held the table too
// long (the index could not be read), damaged when a record could not be read.
TEST_F(TableFailures, AWalkThatStoppedShortSaysWhy) {
    ASSERT_TRUE(GENERATEDBF(firm));
    const QString alias = engine.UseConf(QStringLiteral("CURRENCY"));
    dbf::WorkArea* area = tables().area(alias);
    ASSERT_TRUE(area);
    ASSERT_TRUE(area->goTop());
    EXPECT_FALSE(moveProblem(*area));
    const QString table = real(QStringLiteral("currency.dbf"));
    {
        dbf::ScopedIoFault held([&](dbf::IoOp op, const QString& path) {
            return op == dbf::IoOp::Lock && fs::resolve(path) == table;
        });
        EXPECT_EQ(area->skip(1), 0);
    }
    ASSERT_TRUE(moveProblem(*area));
    EXPECT_EQ(moveProblem(*area)->text(), QStringLiteral("Таблицата \"") + table +
                                              QStringLiteral("\" се използва в момента от друг потребител."));
    ASSERT_TRUE(area->setOrder(0));
    ASSERT_TRUE(area->goTop());
    {
        dbf::ScopedIoFault unreadable([&](dbf::IoOp op, const QString& path) {
            return op == dbf::IoOp::Read && fs::resolve(path) == table;
        });
        EXPECT_FALSE(area->goTo(2));
    }
    ASSERT_TRUE(moveProblem(*area));
    EXPECT_EQ(moveProblem(*area)->failure, TableFailure::Damaged);
    EXPECT_EQ(moveProblem(*area)->path, area->path());
    ASSERT_TRUE(area->goTo(2));
    EXPECT_FALSE(moveProblem(*area));
}

TEST_F(TableFailures, ARegisteredTableHeldElsewhereIsNamedByItsFile) {
    ASSERT_TRUE(GENERATEDBF(firm));
    ui.messages.clear();
    dbf::Engine other;
    dbf::OpenOptions exclusive;
    exclusive.exclusive = true;
    ASSERT_TRUE(other.use(firm + QStringLiteral("bank.dbf"), exclusive));
    EXPECT_TRUE(engine.UseConf(QStringLiteral("BANK")).isEmpty());
    ASSERT_TRUE(engine.lastOpenProblem());
    EXPECT_EQ(engine.lastOpenProblem()->failure, TableFailure::InExclusiveUse);
    EXPECT_EQ(fs::resolve(engine.lastOpenProblem()->path), real(QStringLiteral("bank.dbf")));
    // A name the registry does not hold is no table problem.
    EXPECT_TRUE(engine.UseConf(QStringLiteral("NOSUCH")).isEmpty());
    EXPECT_FALSE(engine.lastOpenProblem());

    // The new firm's tables cannot replace a table that another user has.
    EXPECT_FALSE(GENERATEDBF(firm));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Таблиците на фирмата не могат да бъдат създадени!#Таблицата \"") +
                  real(QStringLiteral("bank.dbf")) +
                  QStringLiteral("\" се използва в момента от друг потребител."));
    other.closeAll();
}

}  // namespace
