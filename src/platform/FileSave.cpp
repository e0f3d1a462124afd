#include "platform/FileSave.h"

#include "platform/FolderWriters.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsInGroup(gid_t group) {
    if (::geteuid() == 0 || ::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    return count > 0 && ::getgroups(count, groups.data()) == count &&
           std::find(groups.begin(), groups.end(), group) != groups.end();
}

// What a new file in the folder of `path` is made like: in a folder that several accounts
// share, one that all of them may write; else null, for the permissions of the user's umask.
std::optional<struct stat> NewFileLike(const QString& path) {
    const FolderWriters writers = WritersOfFolder(QFileInfo(path).absolutePath());
    if (writers.kind == FolderWriters::OwnerAlone ||
        (writers.kind == FolderWriters::Group && !IsInGroup(writers.group)))
        return std::nullopt;
    struct stat like {};
    like.st_uid = ::geteuid();
    const bool group = writers.kind == FolderWriters::Group;
    like.st_gid = group ? writers.group : ::getegid();
    like.st_mode = S_IFREG | (group ? 0664 : 0666);
    return like;
}

} // namespace

SaveOutcome SaveFileWhole(const QString& path, const QByteArray& bytes, qint64 mostFileBytes,
                          const std::function<bool()>& stillAsRead) {
    const auto changed = [&] { return stillAsRead && !stillAsRead(); };
    if (changed())
        return SaveOutcome::ChangedMeanwhile;
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    if (::lstat(name.constData(), &old) != 0) {
        if (errno != ENOENT)
            return SaveOutcome::Failed;
        const std::optional<struct stat> like = NewFileLike(path);
        if (ReplaceFile(path, bytes, like ? &*like : nullptr, stillAsRead))
            return SaveOutcome::Saved;
        return changed() ? SaveOutcome::ChangedMeanwhile : SaveOutcome::Failed;
    }
    // A file this user may not write stays as it is, though the folder would let it be replaced.
    if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return SaveOutcome::Failed;
    if (ReplaceFile(path, bytes, &old, stillAsRead))
        return SaveOutcome::Saved;
    const int error = errno;
    if (changed())
        return SaveOutcome::ChangedMeanwhile;
    errno = error;
    return WriteInPlace(path, bytes, old, mostFileBytes) ? SaveOutcome::Saved : SaveOutcome::Failed;
}
