#pragma once

#include <sys/stat.h>

#include <optional>

// Which file, and which version of it: a save that replaces a file makes a new one, and a save
// in place changes its length or its change time. As long as these are the same, so are its
// bytes.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    friend bool operator==(const FileVersion& a, const FileVersion& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
               a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
    }
};

// The version of the open file `fd`, or nothing when it cannot be told.
inline std::optional<FileVersion> VersionOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return FileVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                       status.st_ctim};
}
