// Opening and closing tables through the registries: the path rule, UseConf
// and Use, the registrations, GetFileProperties and Destroy.

#include "DataTestSupport.h"
#include "common/PlantedKey.h"
#include "data/DataCommands.h"
#include "data/DbfFileProperties.h"
#include "data/TableFailure.h"
#include "platform/expr/Registry.h"
#include "platform/table/LockLayout.h"
#include "platform/table/RawFile.h"

using namespace datatest;

TEST(RegistryPath, FirmFolderPutInAndDoubledSeparatorsReduced) {
    const struct {
        const char* registered;
        const char* folder;
        const char* file;
    } cases[] = {
        {"%FIRM_DIR%\\bank.dbf", "C:\\Data\\2024\\F03\\VUDI\\", "C:\\Data\\2024\\F03\\VUDI\\bank.dbf"},
        {"%FIRM_DIR%\\bank1.cdx      ", "C:\\Data\\F03\\VUDI\\", "C:\\Data\\F03\\VUDI\\bank1.cdx"},
        {"%FIRM_DIR%\\bank.dbf", "C:\\Data\\\\F03\\", "C:\\Data\\F03\\bank.dbf"},
        {"%FIRM_DIR%\\bank.dbf", "\\\\server\\share\\VUDI\\", "\\\\server\\share\\VUDI\\bank.dbf"},
        {"%FIRM_DIR%\\bank.dbf", "", "\\bank.dbf"},
        {"dbf\\docnom.dbf", "C:\\x\\", "dbf\\docnom.dbf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registryFilePath(QString::fromUtf8(c.registered), QString::fromUtf8(c.folder)),
                  QString::fromUtf8(c.file))
            << c.registered << " in " << c.folder;
}

class Registry : public DataStoreTest {
  protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        ASSERT_TRUE(GENERATEDBF(firm));
        ASSERT_TRUE(ui.messages.isEmpty());
        ui.progresses.clear();
    }
};

TEST_F(Registry, UseConfOpensTheRegisteredFileWithItsIndexFiles) {
    EXPECT_FALSE(engine.IsUsedArea());
    EXPECT_EQ(engine.UseConf(QStringLiteral("BANK")), QStringLiteral("BANK"));
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->alias(), QStringLiteral("BANK"));
    EXPECT_EQ(current()->path(), fs::resolve(firm + QStringLiteral("bank.dbf")));
    ASSERT_EQ(current()->orderCount(), 1);
    EXPECT_EQ(current()->orderFile(1), fs::resolve(firm + QStringLiteral("bank1.cdx")));
    EXPECT_EQ(engine.registrations(), (QList<DatabaseEngine::Registration>{{"BANK.dbf", "BANK"}}));
    EXPECT_TRUE(engine.IsUsedArea());
    EXPECT_FALSE(current()->isExclusive());

    EXPECT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    ASSERT_EQ(current()->orderCount(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(current()->orderFile(i), fs::resolve(firm + QStringLiteral("contractor%1.cdx").arg(i)));
    EXPECT_EQ(current()->orderName(current()->order()), QStringLiteral("CONTRACT1"));

    EXPECT_TRUE(engine.Close(QStringLiteral("CONTRACTOR")));
    EXPECT_TRUE(engine.Close(QStringLiteral("BANK")));
    EXPECT_FALSE(engine.IsUsedArea());
    EXPECT_TRUE(tables().usedAreas().isEmpty());
}

TEST_F(Registry, OrdersDecideTheRecordSequence) {
    // Three journal entries of different dates, written out of order.
    ASSERT_EQ(engine.UseConf(QStringLiteral("VUDI")), QStringLiteral("VUDI"));
    for (const QDate d : {QDate(2024, 3, 1), QDate(2024, 5, 1), QDate(2024, 1, 1)})
        ASSERT_TRUE(engine.Replace(QStringLiteral("DOC_DATE"), vars::Value(d), true));
    engine.Close(QStringLiteral("VUDI"));

    ASSERT_EQ(engine.UseConf(QStringLiteral("VUDI")), QStringLiteral("VUDI"));
    QList<qint64> order;
    for (current()->goTop(); !current()->eof(); current()->skip()) order.append(current()->recNo());
    EXPECT_EQ(order, (QList<qint64>{2, 1, 3}));  // newest first

    ASSERT_EQ(engine.UseConf(QStringLiteral("BUDGET")), QStringLiteral("BUDGET"));
    EXPECT_EQ(current()->orderCount(), 0);
    EXPECT_EQ(current()->recNo(), 1);
}

TEST_F(Registry, OnlyTheExactRegisteredNameOpens) {
    const struct {
        const char* name;
        const char* alias;
    } cases[] = {
        {"BANK", "BANK"}, {"BANK   ", "BANK"}, {"bank", ""},  {"Bank", ""},
        {"BANKS", ""},    {"BAN", ""},         {" BANK", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        const QString alias = engine.UseConf(QString::fromUtf8(c.name));
        EXPECT_EQ(alias, QString::fromUtf8(c.alias)) << '"' << c.name << '"';
        if (!alias.isEmpty()) engine.Close(alias);
        EXPECT_FALSE(engine.IsUsedArea()) << c.name;
        EXPECT_TRUE(tables().usedAreas().isEmpty()) << c.name;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Registry, MissingIndexFilesAreLeftOutSilently) {
    ASSERT_TRUE(fs::erase(firm + QStringLiteral("contractor2.cdx")));
    ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    ASSERT_EQ(current()->orderCount(), 2);
    EXPECT_EQ(current()->orderName(1), QStringLiteral("CONTRACT1"));
    EXPECT_EQ(current()->orderName(2), QStringLiteral("CONTRACT3"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// An index file that exists but cannot be attached is never left out (the
// table would be written without it): while another workstation holds the
// table's short section, as during a rebuild, UseConf waits for it; a file
// that cannot be read fails the open.
TEST_F(Registry, AnIndexThatCannotBeAttachedIsWaitedForOrFailsTheOpen) {
    dbf::RawFile rebuilder;  // another workstation's section, held by hand
    ASSERT_TRUE(rebuilder.open(firm + QStringLiteral("contractor.dbf"), dbf::RawFile::Mode::ReadWrite));
    ASSERT_TRUE(rebuilder.tryLock(dbf::LockLayout::kAppendLock, 1, dbf::RawFile::LockKind::Exclusive));
    ui.onWait = [&] { rebuilder.close(); };
    ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    EXPECT_EQ(ui.waits, 1);
    EXPECT_EQ(current()->orderCount(), 3);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(engine.Close(QStringLiteral("CONTRACTOR")));

    QFile junk(firm + QStringLiteral("contractor2.cdx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    tables().setNetErr(false);
    EXPECT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QString());
    EXPECT_TRUE(tables().netErr());
    ASSERT_TRUE(engine.lastOpenProblem());
    EXPECT_EQ(engine.lastOpenProblem()->failure, TableFailure::Damaged);
    EXPECT_TRUE(engine.lastOpenProblem()->path.endsWith(QStringLiteral("contractor2.cdx")));
    EXPECT_FALSE(engine.IsUsedArea());
    EXPECT_TRUE(tables().usedAreas().isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

// An index file planted in the firm folder whose key calls one of the
// program's commands, reads a workstation's setting or another table, or
// makes a text of a megabyte for every record: the table does not open, the
// command is not run, and the engine's error names the file and what the key
// asks for. Reindexing makes the file again from the index registry's key.
TEST_F(Registry, APlantedIndexKeyIsNotAttachedAndReindexingReplacesIt) {
    int packed = 0;
    expr::Registry::global().add(QStringLiteral("Pack"), [&packed](QList<vars::Value>&) {
        ++packed;
        return expr::Result::success();
    });
    vars::Store::global().declare(QStringLiteral("N_DefaultPrinter"), vars::Value(QStringLiteral("PDF")));
    const QString index = firm + QStringLiteral("bank1.cdx");
    const struct {
        QByteArray key;
        const char* named;
    } planted[] = {
        {"Empty(Pack(1)) .AND. BANK_NAME = BANK_NAME", "calls Pack"},
        {"PadR(N_DefaultPrinter,20)+Left(BANK_NAME,15)", "reads N_DefaultPrinter"},
        {plantedkey::slowKey("BANK_NAME", 35, 67), "too long"},
    };
    for (const auto& p : planted) {
        SCOPED_TRACE(p.named);
        ASSERT_TRUE(plantedkey::plantKey(index, "BANK_NAME", p.key));
        tables().setNetErr(false);
        EXPECT_EQ(engine.UseConf(QStringLiteral("BANK")), QString());
        EXPECT_EQ(packed, 0);
        ASSERT_TRUE(engine.lastOpenProblem());
        EXPECT_EQ(engine.lastOpenProblem()->failure, TableFailure::Damaged);
        EXPECT_TRUE(engine.lastOpenProblem()->path.endsWith(QStringLiteral("bank1.cdx")));
        EXPECT_TRUE(tables().lastError().contains(QStringLiteral("bank1.cdx"))) << tables().lastError();
        EXPECT_TRUE(tables().lastError().contains(QLatin1String(p.named))) << tables().lastError();
        EXPECT_FALSE(engine.IsUsedArea());
        EXPECT_TRUE(tables().usedAreas().isEmpty());

        Indx(true);
        EXPECT_EQ(packed, 0);
        ASSERT_EQ(engine.UseConf(QStringLiteral("BANK")), QStringLiteral("BANK"));
        ASSERT_EQ(current()->orderCount(), 1);
        EXPECT_EQ(current()->orderKey(1), QStringLiteral("BANK_NAME"));
        EXPECT_TRUE(engine.Close(QStringLiteral("BANK")));
    }
    vars::Store::global().release(QStringLiteral("N_DefaultPrinter"));
    expr::Registry::global().remove(QStringLiteral("Pack"));
}

// Every firm index file holds the one tag that the index registry builds it
// with. A file with another key (here one that compiles, keeps to every limit
// of a key and costs tens of milliseconds a record) is not attached: UseConf
// opens nothing and names the file, and reindexing makes it anew. Nor is
// such a file taken when it replaces the attached one while the table is
// open: the move that meets it fails, naming it. Another writer's spelling
// of the registry's key (other letter case, blanks around it) is the same key.
TEST_F(Registry, AnIndexFileWithAnotherKeyThanTheRegistrysIsNotAttached) {
    const QString index = firm + QStringLiteral("bank1.cdx");
    const QString planted = firm + QStringLiteral("planted.cdx");
    ASSERT_EQ(engine.UseConf(QStringLiteral("BANK")), QStringLiteral("BANK"));
    for (const char* bank : {"Първа банка", "Втора банка", "Трета банка"})
        ASSERT_TRUE(engine.Replace(QStringLiteral("BANK_NAME"), vars::Value(QString::fromUtf8(bank)), true));
    ASSERT_TRUE(engine.Close(QStringLiteral("BANK")));
    {
        // The tag BANK1 over a cheap logical key, which is then changed in place.
        ASSERT_EQ(engine.Use(firm + QStringLiteral("bank.dbf"), true), QStringLiteral("BANK"));
        ASSERT_TRUE(current()->createIndex(planted, QStringLiteral("BANK1"),
                                           QStringLiteral("Empty(BANK_NAME)"), false))
            << current()->lastError();
        ASSERT_TRUE(engine.Close(QStringLiteral("BANK")));
        ASSERT_TRUE(plantedkey::plantKey(planted, "Empty(BANK_NAME)", plantedkey::containsKey()));
    }
    const auto expectRefused = [&] {
        EXPECT_TRUE(tables().lastError().contains(QStringLiteral("bank1.cdx"))) << tables().lastError();
        EXPECT_TRUE(tables().lastError().contains(QStringLiteral("\"BANK_NAME\" belongs")))
            << tables().lastError();
    };

    ASSERT_TRUE(QFile::copy(planted, index + QStringLiteral(".new")));
    ASSERT_TRUE(fs::erase(index));
    ASSERT_TRUE(QFile::rename(index + QStringLiteral(".new"), index));
    tables().setNetErr(false);
    EXPECT_EQ(engine.UseConf(QStringLiteral("BANK")), QString());
    ASSERT_TRUE(engine.lastOpenProblem());
    EXPECT_EQ(engine.lastOpenProblem()->failure, TableFailure::Damaged);
    EXPECT_TRUE(engine.lastOpenProblem()->path.endsWith(QStringLiteral("bank1.cdx")));
    expectRefused();
    EXPECT_FALSE(engine.IsUsedArea());
    EXPECT_TRUE(tables().usedAreas().isEmpty());
    Indx(true);
    ASSERT_EQ(engine.UseConf(QStringLiteral("BANK")), QStringLiteral("BANK"));
    EXPECT_EQ(current()->orderKey(1), QStringLiteral("BANK_NAME"));

    // Replaced while the table is open, as another workstation's rebuild
    // replaces it: the old file marked, the new one renamed over it.
    ASSERT_TRUE(current()->goTop());
    ASSERT_TRUE(QFile::copy(planted, index + QStringLiteral(".new")));
    {
        QFile old(index);
        ASSERT_TRUE(old.open(QIODevice::ReadWrite) && old.seek(8));
        ASSERT_EQ(old.write(QByteArray(4, '\xFF')), 4);
    }
    ASSERT_TRUE(dbf::RawFile::rename(index + QStringLiteral(".new"), index));
    EXPECT_EQ(current()->skip(1), 0);
    EXPECT_EQ(current()->moveFailure(), dbf::WorkArea::MoveFailure::Error);
    expectRefused();
    EXPECT_TRUE(engine.Close(QStringLiteral("BANK")));
    Indx(true);
    ASSERT_EQ(engine.UseConf(QStringLiteral("BANK")), QStringLiteral("BANK"));
    EXPECT_EQ(current()->orderKey(1), QStringLiteral("BANK_NAME"));
    EXPECT_TRUE(engine.Close(QStringLiteral("BANK")));

    // The registry's key as another writer may spell it.
    ASSERT_TRUE(plantedkey::plantKey(index, "BANK_NAME", " bank_name "));
    ASSERT_EQ(engine.UseConf(QStringLiteral("BANK")), QStringLiteral("BANK")) << tables().lastError();
    EXPECT_TRUE(engine.Close(QStringLiteral("BANK")));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Every table opens with every index file that the shipped registry lists
// for it (their keys, "DOC_DATE^" among them, are the registry's).
TEST_F(Registry, EveryRegisteredIndexAttaches) {
    const struct {
        const char* name;
        int orders;
    } tablesOfAFirm[] = {{"BANK", 1},       {"CURRENCY", 2}, {"REASON", 1},  {"PEOPLE", 1}, {"VUDI", 1},
                         {"CONTRACTOR", 3}, {"BUDGET", 0},   {"PAYMENT", 1}, {"TDOC", 1}};
    for (const auto& t : tablesOfAFirm) {
        const QString alias = engine.UseConf(QString::fromLatin1(t.name));
        ASSERT_FALSE(alias.isEmpty()) << t.name << ": " << tables().lastError().toStdString();
        EXPECT_EQ(current()->orderCount(), t.orders) << t.name;
        EXPECT_TRUE(engine.Close(alias));
    }
}

TEST_F(Registry, ATableThatCannotBeOpenedGivesNoAliasAndTheNetworkErrorFlag) {
    // Another opener holds PEOPLE for exclusive use (a second engine opens the file itself).
    dbf::Engine other;
    dbf::OpenOptions exclusive;
    exclusive.exclusive = true;
    ASSERT_TRUE(other.use(firm + QStringLiteral("people.dbf"), exclusive));
    ASSERT_TRUE(fs::erase(firm + QStringLiteral("reason.dbf")));

    for (const char* name : {"PEOPLE", "REASON"}) {
        tables().setNetErr(false);
        EXPECT_EQ(engine.UseConf(QString::fromLatin1(name)), QString()) << name;
        EXPECT_TRUE(tables().netErr()) << name;
        tables().setNetErr(false);
        EXPECT_EQ(engine.Use(firm + QString::fromLatin1(name).toLower() + QStringLiteral(".dbf")), QString());
        EXPECT_TRUE(tables().netErr()) << name;
    }
    EXPECT_FALSE(engine.IsUsedArea());
    EXPECT_TRUE(tables().usedAreas().isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());

    // Without the registries (another current folder) nothing opens either.
    QDir::setCurrent(firm);
    EXPECT_EQ(engine.UseConf(QStringLiteral("BANK")), QString());
    EXPECT_TRUE(tables().usedAreas().isEmpty());
}

TEST_F(Registry, ClosingAnAliasThatTwoRegistrationsCarry) {
    const QString path = firm + QStringLiteral("bank.dbf");
    ASSERT_EQ(engine.Use(path), QStringLiteral("BANK"));
    // The work area goes behind the engine's back, so the next open gets the
    // same alias again: two registrations, one alias.
    tables().close(QStringLiteral("BANK"));
    ASSERT_EQ(engine.Use(path, false, true), QStringLiteral("BANK"));
    EXPECT_EQ(engine.registrations(), (QList<DatabaseEngine::Registration>{{path, "BANK"}, {path, "BANK"}}));

    EXPECT_FALSE(engine.Close(QStringLiteral("BANK")));
    EXPECT_NE(tables().areaNumber(QStringLiteral("BANK")), 0);
    EXPECT_TRUE(engine.Close(QStringLiteral("BANK")));
    EXPECT_EQ(tables().areaNumber(QStringLiteral("BANK")), 0);
    EXPECT_FALSE(engine.Close(QStringLiteral("BANK")));
    EXPECT_FALSE(engine.Close(QStringLiteral("NEVER")));
}

TEST_F(Registry, TwoOpensOfOneTableGetTwoWorkAreas) {
    const QString a = engine.UseConf(QStringLiteral("TDOC"));
    const QString b = engine.UseConf(QStringLiteral("TDOC"));
    EXPECT_EQ(a, QStringLiteral("TDOC"));
    EXPECT_NE(b, a);
    EXPECT_FALSE(b.isEmpty());
    EXPECT_TRUE(engine.Close(a));
    EXPECT_TRUE(engine.IsUsedArea());
    EXPECT_TRUE(engine.Close(b));
    EXPECT_FALSE(engine.IsUsedArea());
}

TEST_F(Registry, FilePropertiesOfALogicalName) {
    ASSERT_EQ(engine.UseConf(QStringLiteral("TDOC")), QStringLiteral("TDOC"));
    const int selected = tables().selected();

    const DbfFileProperties people = engine.GetFileProperties(QStringLiteral("PEOPLE"));
    EXPECT_EQ(people.ID, QStringLiteral("PEOPLE"));
    EXPECT_EQ(people.Description, QStringLiteral("Номенклатура: упълномощени лица"));
    EXPECT_EQ(people.IndexID, QStringLiteral("PEOPLE"));
    EXPECT_EQ(people.FileName, firm + QStringLiteral("\\people.dbf"));
    EXPECT_EQ(tables().selected(), selected);
    EXPECT_EQ(current()->alias(), QStringLiteral("TDOC"));

    // Both sides trimmed; an unknown name gives empty members.
    EXPECT_EQ(engine.GetFileProperties(QStringLiteral("  BUDGET ")).ID, QStringLiteral("BUDGET"));
    const DbfFileProperties none = engine.GetFileProperties(QStringLiteral("NOPE"));
    EXPECT_TRUE(none.ID.isEmpty() && none.FileName.isEmpty() && none.Description.isEmpty() &&
                none.IndexID.isEmpty());
    EXPECT_EQ(tables().selected(), selected);
}

TEST_F(Registry, DestroyCommitsAndClosesWhatIsStillOpen) {
    ASSERT_EQ(engine.UseConf(QStringLiteral("REASON")), QStringLiteral("REASON"));
    ASSERT_TRUE(engine.Replace(QStringLiteral("REASON_TXT"), vars::Value(QStringLiteral("Наем")), true));
    // Written without a lock: the value waits in the record buffer.
    ASSERT_TRUE(
        engine.Replace(QStringLiteral("REASON_TXT"), vars::Value(QStringLiteral("Заплати")), false, false));
    ASSERT_EQ(engine.Use(firm + QStringLiteral("tdoc.dbf")), QStringLiteral("TDOC"));

    engine.Destroy();
    EXPECT_FALSE(engine.IsUsedArea());
    EXPECT_TRUE(tables().usedAreas().isEmpty());
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("reason.dbf"), {"REASON_TXT"}),
              (QList<QStringList>{{"Заплати"}}));
}

TEST_F(Registry, TheFirmFolderIsReadAtEveryOpen) {
    const QString second = program + QStringLiteral("/other/VUDI/");
    ASSERT_TRUE(QDir().mkpath(second));
    ASSERT_TRUE(GENERATEDBF(second));  // indexes of the current firm folder only
    context.values.insert(QStringLiteral("%FIRM_DIR%"), vars::Value(second));
    ASSERT_EQ(engine.UseConf(QStringLiteral("TDOC")), QStringLiteral("TDOC"));
    EXPECT_EQ(current()->path(), fs::resolve(second + QStringLiteral("tdoc.dbf")));
}

TEST_F(Registry, WithoutAContextThereIsNoFirmFolderAndNoRegisteredTable) {
    engine.SetAppContext(nullptr);
    EXPECT_EQ(engine.FirmDir(), QString());
    EXPECT_EQ(engine.messageOwner(), nullptr);
    EXPECT_EQ(engine.UseConf(QStringLiteral("TDOC")), QString());

    engine.SetAppContext(&context);
    EXPECT_EQ(engine.FirmDir(), firm);
    EXPECT_EQ(engine.UseConf(QStringLiteral("TDOC")), QStringLiteral("TDOC"));
    EXPECT_EQ(current()->orderCount(), 1);
}
