// Saves of Top.lst on a real file system that keeps no locks: no_lock_fs, a FUSE pass-through
// that refuses flock and POSIX locks, mounted by the test. Skipped where FUSE cannot be mounted.

#include "platform/ListOrder.h"
#include "scores/CopiesSavingTogether.h"
#include "scores/TopList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Gives 0 when stat fails. A mount shows up as a change in this value, because a mounted file
// system gives the mount point its own device.
dev_t DeviceOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : 0;
}

// no_lock_fs over `folder`, mounted at `mountPoint` while this object lives.
class NoLockMount {
public:
    NoLockMount(const QString& folder, const QString& mountPoint) {
        // Without read and write access to /dev/fuse no mount can happen, so the object stays
        // unmounted with no process and the test skips.
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
            return;
        // Taken before the fork, so the mount cannot come up unnoticed before the first check.
        const dev_t before = DeviceOf(mountPoint);
        m_pid = ::fork();
        if (m_pid == 0) {
            const QByteArray from = QFile::encodeName(folder);
            const QByteArray at = QFile::encodeName(mountPoint);
            ::execl(KAVOLI_NO_LOCK_FS, KAVOLI_NO_LOCK_FS, from.constData(), at.constData(), "-f",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Polls every 20 ms for up to 5 s. A device change means mounted. A child that ends first,
        // such as exit 127 after a failed exec, is reaped and m_pid set to -1 so the destructor
        // leaves it alone. On timeout the process is kept and stopped later.
        QElapsedTimer waited;
        waited.start();
        while (m_pid > 0 && waited.elapsed() < 5000) {
            if (DeviceOf(mountPoint) != before) {
                m_mounted = true;
                return;
            }
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The file system unmounts itself as it ends on SIGTERM.
    ~NoLockMount() {
        // Nothing to stop if fork never ran, failed, or the child was already reaped.
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    // A copy would make two destructors signal and wait for one process.
    NoLockMount(const NoLockMount&) = delete;
    NoLockMount& operator=(const NoLockMount&) = delete;

    bool Mounted() const { return m_mounted; }

private:
    pid_t m_pid = -1;
    bool m_mounted = false;
};

} // namespace

TEST(NoLockFileSystem, twoRunningCopiesSavingTogetherKeepEveryEntry) {
    QTemporaryDir dir;
    // "disk" holds the real files, and "share" is the mount point that every access in the test
    // goes through.
    ASSERT_TRUE(QDir(dir.path()).mkdir("disk") && QDir(dir.path()).mkdir("share"));
    const QString share = dir.filePath("share");
    const NoLockMount mount(dir.filePath("disk"), share);
    if (!mount.Mounted())
        GTEST_SKIP() << "cannot mount a FUSE file system here";
    const QString list = share + "/Top.lst";
    {
        // This probe confirms that flock fails with ENOLCK through the mount, so the saves really
        // run without locks. It then removes the file, so the copies start with no list.
        const int fd = ::open(QFile::encodeName(list).constData(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the file system should refuse locks";
        EXPECT_EQ(errno, ENOLCK);
        ::close(fd);
        ASSERT_TRUE(QFile::remove(list));
    }

    QStringList expected;
    // Each copy saves 25 entries, 50 in all, and every one must be in the list afterwards.
    ASSERT_NO_FATAL_FAILURE(SaveFromTwoCopiesTogether(
        25,
        [&list](const QString& line) {
            return AddTopListEntry(list, line).outcome == TopListSaveOutcome::Saved;
        },
        expected));
    EXPECT_EQ(LoadTopList(list).Strings(), expected);
    // Only the list and its lock file may remain, with no temporary files left behind by either
    // copy.
    EXPECT_EQ(QDir(share).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                    QDir::System),
              (QStringList{".Top.lst.lock", "Top.lst"}));
}
