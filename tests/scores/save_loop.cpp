// Adds one entry after another to the Top.lst in the folder given, until it is killed: the
// crash test kills it at random moments. The n-th entry is CrashTestEntry(n), so each complete
// file is known from its number of entries. Writes one byte to its output once the saves begin.

#include "CrashTestEntries.h"

#include "platform/PlatformErrors.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop <folder>\n");
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]) + QStringLiteral("/Top.lst");
    std::fputc('!', stdout);
    std::fflush(stdout);
    try {
        for (;;) {
            const qsizetype count = QFileInfo::exists(path) ? LoadTopList(path).size() : 0;
            AddTopListEntry(path, CrashTestEntry(count));
        }
    } catch (const PlatformError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
