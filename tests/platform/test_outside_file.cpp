/*
 * Checks that ReadOutsideFile hands back a file's bytes only for a regular file within a byte
 * limit, and otherwise names why it did not. Each parameterized case gets a fresh temporary
 * folder, builds one entry called "entry" in it through its Maker, reads it with a limit of 16
 * bytes, and compares the failure kind and the count of bytes returned. The expected results show
 * that links are followed: a dangling link counts as missing, and a link's target decides whether
 * the entry is regular. Two plain tests cover a file under /proc that reports no size and a file
 * its owner may not read.
 */
#include "platform/OutsideFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The limit is inclusive, as the cases show: a 16-byte file reads whole, while a 17-byte one fails
// as TooLarge and returns no bytes.
constexpr qint64 kLimit = 16;

// Makes the entry `name` in `dir`; gives whether it could.
using Maker = std::function<bool(const QString& dir, const QString& name)>;

// True only if the file opens for writing and all `count` bytes land. With a count of 0 the write
// returns 0, so an empty file counts as made.
bool WriteBytes(const QString& path, qsizetype count) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(count, 'x')) == count;
}

Maker RegularFile(qsizetype size) {
    return [size](const QString& dir, const QString& name) { return WriteBytes(dir + name, size); };
}

// `target` is kept as a raw pointer, and only string literals are passed to it. symlink does not
// need its target to exist, which is what lets the dangling case be built.
Maker LinkTo(const char* target) {
    return [target](const QString& dir, const QString& name) {
        return ::symlink(target, QFile::encodeName(dir + name).constData()) == 0;
    };
}

struct HostileCase {
    const char* what;
    Maker make;
    OutsideFileFailure failure;
    // The size the returned bytes must have; every failing case expects 0.
    qsizetype bytesRead;
};

// Lets googletest name a parameter by its `what` in failure messages.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.what;
}

class HostileEntry : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileEntry, readsOnlyRegularFilesUpToTheLimit) {
    const HostileCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The trailing slash is needed because every Maker joins folder and name by plain
    // concatenation.
    const QString folder = dir.path() + u'/';
    ASSERT_TRUE(c.make(folder, QStringLiteral("entry")));
    const OutsideFileRead read = ReadOutsideFile(folder + QStringLiteral("entry"), kLimit);
    EXPECT_EQ(read.failure, c.failure);
    EXPECT_EQ(read.bytes.size(), c.bytesRead);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HostileEntry,
    testing::Values(
        HostileCase{"empty file", RegularFile(0), OutsideFileFailure::None, 0},
        HostileCase{"file at the limit", RegularFile(kLimit), OutsideFileFailure::None, kLimit},
        HostileCase{"file one byte over", RegularFile(kLimit + 1), OutsideFileFailure::TooLarge, 0},
        HostileCase{"missing", [](const QString&, const QString&) { return true; },
                    OutsideFileFailure::Missing, 0},
        HostileCase{"folder",
                    [](const QString& dir, const QString& name) {
                        // A folder exists under the name but is not a regular file, so the
                        // expected result is NotRegular rather than Missing.
                        return ::mkdir(QFile::encodeName(dir + name).constData(), 0700) == 0;
                    },
                    OutsideFileFailure::NotRegular, 0},
        HostileCase{"FIFO without a writer",
                    [](const QString& dir, const QString& name) {
                        // Opening a FIFO for reading blocks until a writer opens it, unless the
                        // open is nonblocking. This case therefore hangs unless the entry's kind
                        // is judged without a blocking open.
                        return ::mkfifo(QFile::encodeName(dir + name).constData(), 0600) == 0;
                    },
                    OutsideFileFailure::NotRegular, 0},
        HostileCase{"link to /dev/zero", LinkTo("/dev/zero"), OutsideFileFailure::NotRegular, 0},
        HostileCase{"dangling link", LinkTo("/nonexistent/kavoli"), OutsideFileFailure::Missing, 0},
        HostileCase{"link to a regular file",
                    [](const QString& dir, const QString& name) {
                        // The link's relative target resolves against the link's own folder, so it
                        // reaches the 3-byte file made beside it.
                        return WriteBytes(dir + QStringLiteral("target"), 3) &&
                               ::symlink("target", QFile::encodeName(dir + name).constData()) == 0;
                    },
                    OutsideFileFailure::None, 3}));

// A file that reports no size may still hold bytes: the limit counts what is read.
TEST(OutsideFile, readsFilesThatReportNoSize) {
    // Files under /proc report a size of 0, yet with a limit of 1 MiB the whole status text fits.
    const OutsideFileRead read = ReadOutsideFile(QStringLiteral("/proc/self/status"), 1 << 20);
    EXPECT_TRUE(read.Ok());
    EXPECT_TRUE(read.bytes.startsWith("Name:"));
    // With a limit of 4 the read fails even though the reported size is 0, since "Name:" alone is
    // 5 bytes.
    EXPECT_EQ(ReadOutsideFile(QStringLiteral("/proc/self/status"), 4).failure,
              OutsideFileFailure::TooLarge);
}

TEST(OutsideFile, tellsAFileWithoutReadPermission) {
    // Root is exempt from permission bits, so chmod 0 would not lock the file for it.
    if (::geteuid() == 0)
        GTEST_SKIP()
            << "root reads every file; test_core_as_player runs this as an ordinary account";
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/locked");
    ASSERT_TRUE(WriteBytes(path, 4));
    // Mode 0 takes away every permission, the owner's included.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    EXPECT_EQ(ReadOutsideFile(path, kLimit).failure, OutsideFileFailure::Unreadable);
}

} // namespace
