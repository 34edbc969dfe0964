// The maker's details: the compiled-in resource, the override file and the
// lines built from them.

#include <gtest/gtest.h>

#include "TemplateFixture.h"
#include "common/QtPrinters.h"
#include "platform/fs/FileSystem.h"
#include "templates/MakerDetails.h"

namespace {

using MakerDetailsTest = TemplateFolderTest;

TEST_F(MakerDetailsTest, ShippedDetailsNameProductAndMakerAndLeaveContactsToTheRelease) {
    // The test folder is fresh and holds no MAKER.INI, so only the compiled-in resource is read.
    const MakerDetails d = MakerDetails::load();
    EXPECT_EQ(d.Product, u"НУВ Документи"_qs);
    EXPECT_EQ(d.Name, u"Тиверон ООД"_qs);
    // Only the resource sets the copyright line, so this shows that it was read.
    EXPECT_EQ(d.Copyright, u"© Тиверон ООД"_qs);
    EXPECT_TRUE(d.Contact.isEmpty());
    EXPECT_TRUE(d.Web.isEmpty());
    EXPECT_TRUE(d.Bank.isEmpty());
    EXPECT_TRUE(d.BIC.isEmpty());
    EXPECT_TRUE(d.IBAN.isEmpty());
    EXPECT_EQ(d.footerText(), u"НУВ Документи © Тиверон ООД"_qs);
    EXPECT_EQ(d.bankLine(), QString());
    EXPECT_EQ(d.accountLine(), QString());
}

TEST_F(MakerDetailsTest, FileInTheProgramFolderOverridesKeyByKey) {
    // Key names are matched regardless of case ("contact"), and spaces around keys and values are
    // trimmed. Comment lines, unknown keys and lines without "=" are ignored.
    ASSERT_TRUE(fs::writeAtomic(u"MAKER.INI"_qs, QStringLiteral("; release values\r\n"
                                                                "[Maker]\r\n"
                                                                "  contact =  тел. 02 000 000  \r\n"
                                                                "Bank=Банка\r\n"
                                                                "BIC=ABCDBGSF\r\n"
                                                                "IBAN=BG00ABCD00000000000000\r\n"
                                                                "Unknown=ignored\r\n"
                                                                "no separator line\r\n")
                                                     .toUtf8()));
    const MakerDetails d = MakerDetails::load();
    // Keys missing from the file keep their values from the resource.
    EXPECT_EQ(d.Product, u"НУВ Документи"_qs);
    EXPECT_EQ(d.Copyright, u"© Тиверон ООД"_qs);
    EXPECT_EQ(d.Contact, u"тел. 02 000 000"_qs);
    // A non-empty contact is appended after " - ".
    EXPECT_EQ(d.footerText(), u"НУВ Документи © Тиверон ООД - тел. 02 000 000"_qs);
    // The bank line is "<Bank> BIC: <BIC>" and the account line is "IBAN: <IBAN>".
    EXPECT_EQ(d.bankLine(), u"Банка BIC: ABCDBGSF"_qs);
    EXPECT_EQ(d.accountLine(), u"IBAN: BG00ABCD00000000000000"_qs);
}

TEST_F(MakerDetailsTest, OverrideIsLookedUpInTheGivenFolder) {
    fs::makeDir(u"prog"_qs);
    // The file is named in lower case with LF line ends, and it is still read when its folder is
    // given.
    ASSERT_TRUE(fs::writeAtomic(u"prog/maker.ini"_qs, QByteArray("Web=https://example.invalid\n")));
    // Without a folder, load() does not look inside "prog".
    EXPECT_TRUE(MakerDetails::load().Web.isEmpty());
    EXPECT_EQ(MakerDetails::load(path(u"prog"_qs)).Web, u"https://example.invalid"_qs);
}

}  // namespace
