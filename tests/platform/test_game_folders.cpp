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
    const bool family = QString(c.topListDir) == "familie/";
    EXPECT_EQ(folders.FallbackTopListDir,
              family ? Prefix() + "home/.local/share/kavoli/" : QString());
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

// Who may write neither the family folder nor its list is no member and keeps a list of their
// own; a member whose list was made read-only for them keeps the family list, with their own
// for a result that it cannot take. Read-only files hold only where the test does not run as
// root (root may write anyway): the tests run it again under an ordinary account.
struct MembershipCase {
    const char* name;
    bool folderWritable;
    const char* topListDir;
    const char* fallbackDir;
};

void PrintTo(const MembershipCase& c, std::ostream* out) {
    *out << c.name;
}

class FamilyList : public testing::TestWithParam<MembershipCase> {};

TEST_P(FamilyList, readOnlyListKeepsAMemberWithTheirOwnToFallBackOn) {
    const MembershipCase& c = GetParam();
    QTemporaryDir prefix;
    const QString dir = prefix.path() + u'/';
    ASSERT_TRUE(QDir().mkpath(dir + "games") && QDir().mkpath(dir + "share/kavoli") &&
                QDir().mkpath(dir + "familie"));
    QFile list(dir + "familie/Top.lst");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    ASSERT_TRUE(list.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (!c.folderWritable) {
        ASSERT_TRUE(QFile::setPermissions(dir + "familie", QFile::ReadOwner | QFile::ExeOwner));
    }
    const bool rootMayWrite = QFile(list.fileName()).open(QIODevice::WriteOnly);
    const GameFolders folders =
        DecideGameFolders(dir + "games/", {"../share/kavoli", dir + "data", dir + "familie"});
    QFile::setPermissions(dir + "familie", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (rootMayWrite)
        GTEST_SKIP() << "this account may write a read-only file";
    EXPECT_EQ(folders.TopListDir, dir + c.topListDir);
    EXPECT_EQ(folders.FallbackTopListDir, *c.fallbackDir ? dir + c.fallbackDir : QString());
}

INSTANTIATE_TEST_SUITE_P(Accounts, FamilyList,
                         testing::Values(MembershipCase{"member", true, "familie/", "data/kavoli/"},
                                         MembershipCase{"outsider", false, "data/kavoli/", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's data folder by the XDG Base Directory rules.
struct DataHomeCase {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* accountHome;
    const char* dataHome;
};

void PrintTo(const DataHomeCase& c, std::ostream* out) {
    *out << c.name;
}

// The paths of a row under "/home/" lie in a folder of the test's, which holds the folders
// "anna" and "a" and the plain file "file".
class DataHome : public testing::TestWithParam<DataHomeCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(m_root.filePath("home/anna")) &&
                    QDir().mkpath(m_root.filePath("home/a")));
        QFile file(m_root.filePath("home/file"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Placed(const char* path) const {
        const QString text(path);
        return text.startsWith("/home/") ? m_root.path() + text : text;
    }

private:
    QTemporaryDir m_root;
};

TEST_P(DataHome, followsTheXdgRules) {
    const DataHomeCase& c = GetParam();
    EXPECT_EQ(PlayerDataHome(Placed(c.xdgDataHome), Placed(c.home), Placed(c.accountHome)),
              Placed(c.dataHome));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DataHome,
    testing::Values(
        DataHomeCase{"xdg_data_home", "/data/anna", "/home/anna", "/home/a", "/data/anna"},
        DataHomeCase{"unset_xdg_data_home", "", "/home/anna", "/home/a", "/home/anna/.local/share"},
        DataHomeCase{"relative_xdg_data_home_is_ignored", "rel", "/home/anna", "/home/a",
                     "/home/anna/.local/share"},
        DataHomeCase{"dot_relative_xdg_data_home", "./data", "/home/anna", "/home/a",
                     "/home/anna/.local/share"},
        DataHomeCase{"no_home_takes_the_accounts", "", "", "/home/a", "/home/a/.local/share"},
        DataHomeCase{"relative_home_takes_the_accounts", "", "anna", "/home/a",
                     "/home/a/.local/share"},
        DataHomeCase{"home_that_is_a_file_takes_the_accounts", "", "/home/file", "/home/a",
                     "/home/a/.local/share"},
        DataHomeCase{"missing_home_takes_the_accounts", "", "/home/gone", "/home/a",
                     "/home/a/.local/share"},
        DataHomeCase{"trailing_slashes", "/data/anna/", "/home/anna", "/home/a", "/data/anna"},
        DataHomeCase{"no_home_at_all", "", "", "", ""},
        DataHomeCase{"no_home_and_the_accounts_is_a_file", "", "", "/home/file", ""},
        DataHomeCase{"neither_home_is_a_folder", "", "/home/file", "/home/gone", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a home the player has no folder and no list of their own, never one at the root: a
// member of the family has the family list alone, anybody else no list at all.
struct NoHomeCase {
    const char* name;
    bool familyWritable;
    const char* topListDir; // relative to the prefix, or empty
};

void PrintTo(const NoHomeCase& c, std::ostream* out) {
    *out << c.name;
}

class NoHome : public testing::TestWithParam<NoHomeCase> {};

TEST_P(NoHome, noOwnFolderAndNoOwnList) {
    const NoHomeCase& c = GetParam();
    QTemporaryDir prefix;
    const QString dir = prefix.path() + u'/';
    ASSERT_TRUE(QDir().mkpath(dir + "games") && QDir().mkpath(dir + "share/kavoli"));
    if (c.familyWritable) {
        ASSERT_TRUE(QDir().mkpath(dir + "familie"));
    }
    const GameFolders folders =
        DecideGameFolders(dir + "games/", {"../share/kavoli", QString(), dir + "familie"});
    EXPECT_TRUE(folders.Installed);
    EXPECT_EQ(folders.OwnDir, QString());
    EXPECT_EQ(folders.TopListDir, *c.topListDir ? dir + c.topListDir : QString());
    EXPECT_EQ(folders.FallbackTopListDir, QString());
    EXPECT_EQ(folders.SeriesRoots(), QStringList{dir + "share/kavoli/"});
}

INSTANTIATE_TEST_SUITE_P(Accounts, NoHome,
                         testing::Values(NoHomeCase{"member", true, "familie/"},
                                         NoHomeCase{"outsider", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });
