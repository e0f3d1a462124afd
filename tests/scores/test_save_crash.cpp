// A save killed at any moment leaves Top.lst as it was before that save or as it is after it,
// byte for byte, and the next save removes what the killed one left behind. Where the folder
// forbids a new file and the list is written in place, that is the list a reader gets: the
// file may hold the new list behind the old one. And a running copy that reads the list while
// another writes it in place gets a whole list.

#include "CrashTestEntries.h"

#include "platform/ListOrder.h"
#include "platform/PlatformErrors.h"
#include "platform/WriteInPlace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <grp.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The complete files, known by their number of entries, which only grows.
class CompleteFiles {
public:
    QByteArray WithEntries(qsizetype count) {
        if (count < m_sorted.size()) {
            ADD_FAILURE() << "the list lost entries: " << count << " after " << m_sorted.size();
            return {};
        }
        if (count == m_sorted.size() && !m_bytes.isEmpty())
            return m_bytes;
        while (m_sorted.size() < count) {
            const QString line = CrashTestEntry(m_sorted.size());
            m_sorted.insert(SortedInsertIndex(m_sorted, line), line);
        }
        m_bytes = EncodeTopList(m_sorted);
        return m_bytes;
    }

private:
    QStringList m_sorted; // the first entries the loop adds, in list order
    QByteArray m_bytes;   // the file of m_sorted
};

// The player whose program saves where the folder forbids new files. As root, the save loop
// takes on this account, for root may make files anywhere; otherwise it runs as this user.
constexpr uid_t kPlayer = 65534;

bool BecomePlayer() {
    return ::geteuid() != 0 ||
           (::setgroups(0, nullptr) == 0 && ::setgid(kPlayer) == 0 && ::setuid(kPlayer) == 0);
}

// Whether the save loop can run as the player: as root, each folder on its path must let others
// through, which a checkout in a private folder does not.
bool PlayerCanRunTheLoop() {
    if (::geteuid() != 0)
        return true;
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(BecomePlayer() && ::access(KAVOLI_SAVE_LOOP, X_OK) == 0 ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

constexpr const char* kLoopOutOfReach =
    "the player account cannot reach " KAVOLI_SAVE_LOOP "; run the tests from a folder that others "
    "may enter";

// Starts the save loop on `folder` and gives its process once its saves begin.
pid_t StartSaveLoop(const QString& folder, bool asPlayer, const char* once = nullptr) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ready[1], STDOUT_FILENO);
        if (asPlayer && !BecomePlayer())
            ::_exit(126);
        ::execl(KAVOLI_SAVE_LOOP, KAVOLI_SAVE_LOOP, QFile::encodeName(folder).constData(), once,
                nullptr);
        ::_exit(127);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return started ? pid : -1;
}

// A folder whose Top.lst holds the first `entries` entries: writable for the save loop, or one
// where it may write the file but make no new one, so it writes the file in place.
class ListFolder {
public:
    ListFolder(bool readOnly, CompleteFiles& complete, qsizetype entries)
        : m_readOnly(readOnly) {
        EXPECT_TRUE(m_dir.isValid());
        QFile file(TopList());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(complete.WithEntries(entries));
        file.close();
        if (m_readOnly) {
            EXPECT_EQ(::chown(Name(TopList()), kPlayerOrSelf(), static_cast<gid_t>(-1)), 0);
            EXPECT_EQ(::chmod(Name(m_dir.path()), 0555), 0);
        }
    }
    ~ListFolder() { ::chmod(Name(m_dir.path()), 0755); }
    ListFolder(const ListFolder&) = delete;
    ListFolder& operator=(const ListFolder&) = delete;

    QString Path() const { return m_dir.path(); }
    QString TopList() const { return m_dir.filePath(QStringLiteral("Top.lst")); }
    bool ReadOnly() const { return m_readOnly; }
    QStringList Entries() const {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // The entries besides the list and its writers' lock: what a save under way leaves.
    qsizetype Temporaries() const { return Entries().size() - 1 - (m_readOnly ? 0 : 1); }

private:
    static QByteArray Name(const QString& path) { return QFile::encodeName(path); }
    static uid_t kPlayerOrSelf() { return ::geteuid() == 0 ? kPlayer : ::geteuid(); }

    QTemporaryDir m_dir;
    bool m_readOnly;
};

bool StopLoop(pid_t loop) {
    ::kill(loop, SIGKILL);
    int status = 0;
    return ::waitpid(loop, &status, 0) == loop && WIFSIGNALED(status);
}

// When the file last changed, and its size: a write in place changes them as it begins.
std::pair<qint64, std::int64_t> Change(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return {status.st_size, status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
}

// Waits until the file at `path` changes from `before`, at most a few seconds.
void WaitForAChange(const QString& path, const std::pair<qint64, std::int64_t>& before) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Change(path) == before && std::chrono::steady_clock::now() < deadline) {
    }
}

struct CrashCase {
    const char* name;
    bool readOnlyFolder;
    qsizetype entriesAtStart;
    int kills;
    // Kills fall anywhere in the first saves of each run, or, for a write in place, which is
    // a small part of a save, anywhere in the first write, and most in its first millisecond,
    // when the old list is overwritten.
    int mostMicrosecondsBeforeKill;
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveCrash : public testing::TestWithParam<CrashCase> {};

} // namespace

TEST_P(SaveCrash, killedSaveLeavesTheOldOrTheNewListByteForByte) {
    const CrashCase& c = GetParam();
    if (c.readOnlyFolder && !PlayerCanRunTheLoop())
        GTEST_SKIP() << kLoopOutOfReach;
    CompleteFiles complete;
    const ListFolder folder(c.readOnlyFolder, complete, c.entriesAtStart);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> share(0, 1);
    const auto microseconds = [&] {
        const double part = share(random);
        return c.mostMicrosecondsBeforeKill * (c.readOnlyFolder ? part * part * part : part);
    };
    qsizetype entries = c.entriesAtStart;
    int killsWithinASave = 0;  // that left a temporary file, or more than the list in the file
    int killsWhileCopying = 0; // that left the new list whole behind a mixed one
    for (int kill = 0; kill < c.kills; ++kill) {
        const auto before = Change(folder.TopList());
        const pid_t loop = StartSaveLoop(folder.Path(), c.readOnlyFolder);
        ASSERT_GT(loop, 0);
        if (c.readOnlyFolder)
            WaitForAChange(folder.TopList(), before);
        ::usleep(static_cast<useconds_t>(microseconds()));
        ASSERT_TRUE(StopLoop(loop)) << "the save loop ended by itself";

        // The text ends at a NUL: behind it, a write in place may have begun its journal.
        const QByteArray bytes = ReadFile(folder.TopList());
        const QByteArray content = SavedContent(bytes);
        const QByteArray text =
            content.left(content.contains('\0') ? content.indexOf('\0') : content.size());
        const qsizetype now = TopListLines(text).size();
        ASSERT_GE(now, entries) << "kill " << kill << ", seed " << seed;
        ASSERT_EQ(text, complete.WithEntries(now)) << "kill " << kill << ", seed " << seed;
        if (!c.readOnlyFolder) {
            ASSERT_EQ(bytes, text) << "kill " << kill << ", seed " << seed;
        }
        entries = now;
        if (folder.Temporaries() > 0 || bytes != text)
            ++killsWithinASave;
        if (bytes != content)
            ++killsWhileCopying;
    }
    std::printf("%d kills, %d of them within a save, %d while copying the new list over the old; "
                "%lld saves completed\n",
                c.kills, killsWithinASave, killsWhileCopying,
                static_cast<long long>(entries - c.entriesAtStart));
    EXPECT_GT(entries, c.entriesAtStart) << "no save completed";

    int status = 0;
    const pid_t last = StartSaveLoop(folder.Path(), c.readOnlyFolder, "--once");
    ASSERT_GT(last, 0);
    ASSERT_EQ(::waitpid(last, &status, 0), last);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(folder.TopList()), complete.WithEntries(entries + 1));
    // Where the folder forbids new files, the list itself is the writers' lock.
    const QStringList expected =
        c.readOnlyFolder ? QStringList{"Top.lst"} : QStringList{".Top.lst.lock", "Top.lst"};
    EXPECT_EQ(folder.Entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveCrash,
                         testing::Values(CrashCase{"replaced", false, 0, 300, 20000},
                                         CrashCase{"written in place", true, 1000, 100, 30000}),
                         [](const auto& info) {
                             return std::string(info.param.readOnlyFolder ? "inPlace" : "replaced");
                         });

// Two running copies: one saves entry after entry where the folder forbids new files, so each
// save writes the list in place; the other reads the list meanwhile, and never gets part of one
// list and part of the next.
TEST(TwoCopies, readerNeverSeesAListWrittenInPlaceHalfWay) {
    if (!PlayerCanRunTheLoop())
        GTEST_SKIP() << kLoopOutOfReach;
    constexpr int kReads = 150;
    constexpr qsizetype kEntriesAtStart = 1000;
    CompleteFiles complete;
    const ListFolder folder(true, complete, kEntriesAtStart);
    const pid_t loop = StartSaveLoop(folder.Path(), true);
    ASSERT_GT(loop, 0);
    int torn = 0;
    QString firstTorn;
    qsizetype seen = 0;
    for (int read = 0; read < kReads; ++read) {
        QStringList lines;
        try {
            lines = LoadTopList(folder.TopList()).Strings();
        } catch (const PlatformError& error) {
            ++torn;
            firstTorn = error.Message();
            continue;
        }
        if (EncodeTopList(lines) != complete.WithEntries(lines.size())) {
            ++torn;
            firstTorn = QStringLiteral("a mixed list of %1 lines").arg(lines.size());
        }
        seen = std::max(seen, lines.size());
    }
    ASSERT_TRUE(StopLoop(loop));
    std::printf("%d reads, %d of them torn, while %lld saves were made\n", kReads, torn,
                static_cast<long long>(seen - kEntriesAtStart));
    EXPECT_EQ(torn, 0) << firstTorn.toStdString();
    EXPECT_GT(seen, kEntriesAtStart + 5) << "too few saves were made to tell";
}
