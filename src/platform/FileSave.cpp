#include "platform/FileSave.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool SaveFileWhole(const QString& path, const QByteArray& bytes, qint64 mostFileBytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    if (::lstat(name.constData(), &old) != 0)
        return errno == ENOENT && ReplaceFile(path, bytes, nullptr);
    // A file this user may not write stays as it is, though the folder would let it be replaced.
    if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    return ReplaceFile(path, bytes, &old) || WriteInPlace(path, bytes, old, mostFileBytes);
}
