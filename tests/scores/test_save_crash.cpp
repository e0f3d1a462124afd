// A save killed at any moment leaves Top.lst as it was before that save or as it is after it,
// byte for byte, and the next save removes what the killed one left behind.

#include "CrashTestEntries.h"

#include "platform/ListOrder.h"
#include "platform/PlatformErrors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kKills = 300;
// Kills fall anywhere in the first saves of each run of the loop.
constexpr int kMostMicrosecondsBeforeKill = 20000;

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The complete files, known by their number of entries.
class CompleteFiles {
public:
    QByteArray WithEntries(qsizetype count) {
        while (m_lines.size() < count)
            m_lines.append(CrashTestEntry(m_lines.size()));
        QStringList first = m_lines.first(count);
        SortInListOrder(first);
        return EncodeTopList(first);
    }

private:
    QStringList m_lines; // in the order the loop adds them
};

// Starts the save loop on `folder` and gives its process once its saves begin.
pid_t StartSaveLoop(const QString& folder) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ready[1], STDOUT_FILENO);
        ::execl(KAVOLI_SAVE_LOOP, KAVOLI_SAVE_LOOP, QFile::encodeName(folder).constData(), nullptr);
        ::_exit(127);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return started ? pid : -1;
}

} // namespace

TEST(SaveCrash, killedSaveLeavesTheOldOrTheNewFileByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Top.lst"));
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, kMostMicrosecondsBeforeKill);
    CompleteFiles complete;
    const QDir folder(dir.path());
    const auto folderEntries = [&] {
        return folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    qsizetype entries = 0;
    int killsWithinASave = 0; // that left a temporary file
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t loop = StartSaveLoop(dir.path());
        ASSERT_GT(loop, 0);
        ::usleep(static_cast<useconds_t>(microseconds(random)));
        ::kill(loop, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(loop, &status, 0), loop);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself, status " << status;

        const QByteArray bytes = ReadFile(path);
        const qsizetype now = DecodeTopList(bytes).size();
        ASSERT_GE(now, entries) << "kill " << kill << ", seed " << seed;
        ASSERT_EQ(bytes, complete.WithEntries(now)) << "kill " << kill << ", seed " << seed;
        entries = now;
        if (folderEntries().size() > 1)
            ++killsWithinASave;
    }
    std::printf("%d kills, %d of them within a save; %lld saves completed\n", kKills,
                killsWithinASave, static_cast<long long>(entries));
    EXPECT_GT(entries, 0) << "no save completed";

    AddTopListEntry(path, CrashTestEntry(entries));
    EXPECT_EQ(ReadFile(path), complete.WithEntries(entries + 1));
    EXPECT_EQ(folderEntries(), QStringList{"Top.lst"});
}
