#include "platform/GameFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A prefix laid out as an install makes it: <prefix>/games holds the program, and
// <prefix>/share/kavoli its data when `shipped` is set. The family folder is <prefix>/familie.
enum class Family { Missing, EmptyFolder, WithList };

struct DecisionCase {
    const char* name;
    bool shipped;
    Family family;
    bool installed;
    const char* topListDir; // relative to the prefix
};

void PrintTo(const DecisionCase& c, std::ostream* out) {
    *out << c.name;
}

class FolderDecision : public testing::TestWithParam<DecisionCase> {
protected:
    QString Prefix() const { return m_prefix.path() + u'/'; }
    void Make(const QString& relative) { ASSERT_TRUE(QDir().mkpath(Prefix() + relative)); }
    GameFolders Decide() const {
        return DecideGameFolders(
            Prefix() + "games/",
            {"../share/kavoli", Prefix() + "home/.local/share", Prefix() + "familie"});
    }

private:
    QTemporaryDir m_prefix;
};

TEST_P(FolderDecision, decidesFromWhereTheDataLiesBesideTheProgram) {
    const DecisionCase& c = GetParam();
    Make("games");
    if (c.shipped)
        Make("share/kavoli");
    if (c.family != Family::Missing)
        Make("familie");
    if (c.family == Family::WithList) {
        QFile list(Prefix() + "familie/Top.lst");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    }

    const GameFolders folders = Decide();
    EXPECT_EQ(folders.Installed, c.installed);
    EXPECT_EQ(folders.ProgramDir, Prefix() + "games/");
    EXPECT_EQ(folders.TopListDir, Prefix() + c.topListDir);
    if (c.installed) {
        EXPECT_EQ(folders.DataDir, Prefix() + "share/kavoli/");
        EXPECT_EQ(folders.OwnDir, Prefix() + "home/.local/share/kavoli/");
        EXPECT_EQ(folders.SeriesRoots(), QStringList({folders.OwnDir, folders.DataDir}));
        EXPECT_EQ(folders.TranslationsDir(), Prefix() + "share/kavoli/");
    } else {
        EXPECT_EQ(folders.DataDir, folders.ProgramDir);
        EXPECT_EQ(folders.OwnDir, folders.ProgramDir);
        EXPECT_EQ(folders.SeriesRoots(), QStringList{folders.ProgramDir});
        EXPECT_EQ(folders.TranslationsDir(), Prefix() + "games/");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderDecision,
    testing::Values(DecisionCase{"portable: everything beside the program", false, Family::WithList,
                                 false, "games/"},
                    DecisionCase{"installed without a family folder: own list", true,
                                 Family::Missing, true, "home/.local/share/kavoli/"},
                    DecisionCase{"installed, family folder writable: family list", true,
                                 Family::EmptyFolder, true, "familie/"},
                    DecisionCase{"installed, family list writable: family list", true,
                                 Family::WithList, true, "familie/"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Whoever may not write the family list keeps a list of their own: shown with a list that no
// one may write, which only holds where the test does not run as root (root may write anyway):
// the tests run it again under an ordinary account.
TEST(FamilyList, readOnlyListLeavesThePlayerTheirOwn) {
    QTemporaryDir prefix;
    const QString dir = prefix.path() + u'/';
    ASSERT_TRUE(QDir().mkpath(dir + "games") && QDir().mkpath(dir + "share/kavoli") &&
                QDir().mkpath(dir + "familie"));
    QFile list(dir + "familie/Top.lst");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    ASSERT_TRUE(list.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (QFile(list.fileName()).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "this account may write a read-only file";
    const GameFolders folders =
        DecideGameFolders(dir + "games/", {"../share/kavoli", dir + "data", dir + "familie"});
    EXPECT_EQ(folders.TopListDir, dir + "data/kavoli/");
}
