// Saves of Top.lst on a file system that keeps no locks, as some network shares and FUSE file
// systems are: flock is refused here, for the whole of this test program, with the error that
// each row names.

#include "platform/ListOrder.h"
#include "platform/WritersLock.h"
#include "scores/CopiesSavingTogether.h"
#include "scores/TopList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

int g_refusal = ENOLCK;

} // namespace

extern "C" int flock(int, int) {
    errno = g_refusal;
    return -1;
}

namespace {

struct RefusalCase {
    const char* name;
    int error;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class NoLocks : public testing::TestWithParam<RefusalCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        g_refusal = GetParam().error;
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString TopList() const { return Path("Top.lst"); }
    QString Held() const { return Path(HeldLockName("Top.lst")); }

    QStringList FolderEntries() const {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // A lock made by an exclusive create, as the process `pid` holds it, made `age` seconds ago.
    void PutHeldLock(pid_t pid, int age) const {
        QFile held(Held());
        ASSERT_TRUE(held.open(QIODevice::WriteOnly));
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        held.write(QByteArray(host) + ' ' + QByteArray::number(pid) + '\n');
        held.close();
        const time_t when = std::time(nullptr) - age;
        const utimbuf times{when, when};
        ASSERT_EQ(::utime(QFile::encodeName(Held()).constData(), &times), 0);
    }

private:
    QTemporaryDir m_dir;
};

const QStringList kListAndLock{".Top.lst.lock", "Top.lst"};

TEST_P(NoLocks, twoRunningCopiesSavingTogetherKeepEveryEntry) {
    QStringList expected;
    ASSERT_NO_FATAL_FAILURE(SaveFromTwoCopiesTogether(
        40,
        [this](const QString& line) {
            return AddTopListEntry(TopList(), line).outcome == TopListSaveOutcome::Saved;
        },
        expected));
    EXPECT_EQ(LoadTopList(TopList()).Strings(), expected);
    EXPECT_EQ(FolderEntries(), kListAndLock);
}

// A held lock whose program is gone is taken over at once; one of a running program is
// respected until it is older than any save takes.
TEST_P(NoLocks, heldLockOfAProgramThatIsGoneIsTakenOver) {
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    PutHeldLock(gone, 0);
    EXPECT_EQ(TryAddTopListEntry(TopList(), "0037   0200     Ny").outcome,
              TopListSaveOutcome::Saved);
    EXPECT_EQ(FolderEntries(), kListAndLock);
}

TEST_P(NoLocks, heldLockOfARunningProgramWaitsItsTurn) {
    PutHeldLock(::getppid(), 0);
    EXPECT_EQ(TryAddTopListEntry(TopList(), "0037   0200     Ny").outcome,
              TopListSaveOutcome::Busy);
    EXPECT_FALSE(QFile::exists(TopList()));
}

TEST_P(NoLocks, heldLockOlderThanAnySaveIsTakenOver) {
    PutHeldLock(::getppid(), kHeldLockSeconds + 5);
    EXPECT_EQ(TryAddTopListEntry(TopList(), "0037   0200     Ny").outcome,
              TopListSaveOutcome::Saved);
    EXPECT_EQ(FolderEntries(), kListAndLock);
}

INSTANTIATE_TEST_SUITE_P(Refusals, NoLocks,
                         testing::Values(RefusalCase{"ENOLCK", ENOLCK},
                                         RefusalCase{"EOPNOTSUPP", EOPNOTSUPP},
                                         RefusalCase{"EINVAL", EINVAL}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
