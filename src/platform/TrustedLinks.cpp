/*
 * Follows a path's chain of symbolic links one step at a time, refusing a link owned by neither
 * the effective user nor the owner of its folder.
 */
#include "platform/TrustedLinks.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMostLinks = 40;

} // namespace

QString FollowTrustedLinks(const QString& path) {
    QString current = path;
    for (int link = 0; link <= kMostLinks; ++link) {
        struct stat entry {};
        // A path that lstat cannot read, such as one that does not exist, ends the chain as it
        // stands.
        if (::lstat(QFile::encodeName(current).constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return current;
        const QFileInfo info(current);
        struct stat folder {};
        if (::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) != 0 ||
            (entry.st_uid != ::geteuid() && entry.st_uid != folder.st_uid))
            return {};
        current = info.symLinkTarget();
    }
    // Too many links are treated like a loop.
    return {};
}
