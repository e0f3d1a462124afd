// Adds one entry after another to the Top.lst in the folder given, until it is killed: the
// crash test kills it at random moments. The n-th entry is CrashTestEntry(n), so each complete
// file is known from its number of entries. Writes one byte to its output once the saves begin.
// With --once it adds one entry and ends.

#include "CrashTestEntries.h"

#include "platform/PlatformErrors.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool once = argc == 3 && std::strcmp(argv[2], "--once") == 0;
    if (argc != 2 && !once) {
        std::fprintf(stderr, "usage: save_loop <folder> [--once]\n");
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]) + QStringLiteral("/Top.lst");
    std::fputc('!', stdout);
    std::fflush(stdout);
    try {
        do {
            const qsizetype count = QFileInfo::exists(path) ? LoadTopList(path).size() : 0;
            SavedLinesOrThrow(AddTopListEntry(path, CrashTestEntry(count)), path);
        } while (!once);
        return 0;
    } catch (const PlatformError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
