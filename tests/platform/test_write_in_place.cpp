// What a reader makes of the end of a file that a write in place may have left: the journal's
// new content only where it is there whole, and the file's own bytes for anything else that a
// cut-off write, another program or a hostile player may have put there.

#include "platform/WriteInPlace.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QtEndian>

#include <limits>

namespace {

const QByteArray kOld = QByteArrayLiteral("0100 Ida\r\n");
const QByteArray kNew = QByteArrayLiteral("0200 Bo\r\n0100 Ida\r\n");

// What follows the new content: its length, its checksum and the mark. Other running copies
// finish each other's cut-off writes, so this layout is a file format.
QByteArray Trailer(quint64 length, const QByteArray& checksummed) {
    QByteArray lengthBytes(8, Qt::Uninitialized);
    qToLittleEndian<quint64>(length, lengthBytes.data());
    return lengthBytes + QCryptographicHash::hash(checksummed, QCryptographicHash::Sha256) +
           QByteArrayLiteral("\0kavoli-in-place");
}

// The old list, the NUL that ends it for every reader and the new content behind it.
const QByteArray kJournalled = kOld + '\0' + kNew;

struct JournalCase {
    const char* what;
    QByteArray file;
    QByteArray content;
};

void PrintTo(const JournalCase& c, std::ostream* out) {
    *out << c.what;
}

class SavedContentOf : public testing::TestWithParam<JournalCase> {};

TEST_P(SavedContentOf, takesOnlyAWholeJournal) {
    EXPECT_EQ(SavedContent(GetParam().file), GetParam().content);
}

// A file that holds no whole journal means its own bytes.
JournalCase Unchanged(const char* what, const QByteArray& file) {
    return {what, file, file};
}

const QByteArray kWhole = kJournalled + Trailer(kNew.size(), kNew);

INSTANTIATE_TEST_SUITE_P(
    Files, SavedContentOf,
    testing::Values(Unchanged("list without a journal", kOld),
                    JournalCase{"whole journal", kWhole, kNew},
                    JournalCase{"journal with its copy half done over the old list",
                                kNew.first(4) + kWhole.sliced(4), kNew},
                    Unchanged("checksum of other content",
                              kJournalled + Trailer(kNew.size(), kOld)),
                    Unchanged("length reaching before the file's start",
                              kJournalled + Trailer(kJournalled.size() + 1, kJournalled)),
                    Unchanged("largest length",
                              kJournalled + Trailer(std::numeric_limits<quint64>::max(), kNew)),
                    Unchanged("mark without room for a length and checksum",
                              kOld + QByteArrayLiteral("\0kavoli-in-place"))));

} // namespace
