// A file system that keeps no locks, as some network shares are: it passes every call through
// to the folder it is given, and answers ENOLCK to flock and to POSIX locks.
//
// Use: no_lock_fs FOLDER MOUNTPOINT [FUSE OPTIONS]  (runs until unmounted)

#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The folder's absolute path, set once in main before fuse_main starts. FUSE gives every path
// starting with '/', so each handler appends it to this value; for example, "/tmp/d/disk" and
// "/Top.lst" give "/tmp/d/disk/Top.lst".
static const char* g_folder = nullptr;

// The path in the folder of `path` in the file system.
static void Real(char out[PATH_MAX], const char* path) {
    snprintf(out, PATH_MAX, "%s%s", g_folder, path);
}

// Declares a PATH_MAX stack buffer called `name` and fills it with the real path, so each handler
// gets its path in one line and the buffer lasts until the handler returns.
#define REAL(name, path)                                                                           \
    char name[PATH_MAX];                                                                           \
    Real(name, path)

// Libc calls fail with -1 and set errno, but FUSE wants the negated error, so a failed call
// becomes something like -ENOENT. Zero and byte counts pass through unchanged.
static int Result(int result) {
    return result < 0 ? -errno : result;
}

// With an open file, fh holds the descriptor from Open or Create, so fstat still works after the
// path is renamed or unlinked. Without one, lstat describes a symlink itself rather than its
// target.
static int GetAttr(const char* path, struct stat* status, struct fuse_file_info* file) {
    if (file)
        return Result(fstat(static_cast<int>(file->fh), status));
    REAL(real, path);
    return Result(lstat(real, status));
}

static int Access(const char* path, int mask) {
    REAL(real, path);
    return Result(access(real, mask));
}

// Each entry is filled with no attributes and offset 0, so the whole folder goes out in one call
// and FUSE asks getattr for each name separately.
static int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                   struct fuse_file_info* file, enum fuse_readdir_flags flags) {
    (void)offset;
    (void)file;
    (void)flags;
    REAL(real, path);
    DIR* folder = opendir(real);
    if (!folder)
        return -errno;
    for (struct dirent* entry; (entry = readdir(folder));)
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags{});
    closedir(folder);
    return 0;
}

static int MakeDir(const char* path, mode_t mode) {
    REAL(real, path);
    return Result(mkdir(real, mode));
}

static int Unlink(const char* path) {
    REAL(real, path);
    return Result(unlink(real));
}

static int RemoveDir(const char* path) {
    REAL(real, path);
    return Result(rmdir(real));
}

// FUSE's flags, such as RENAME_NOREPLACE, go straight to renameat2, so a rename over an existing
// file replaces it in one step, just as on the folder itself.
static int Rename(const char* from, const char* to, unsigned int flags) {
    REAL(realFrom, from);
    REAL(realTo, to);
    return Result(renameat2(AT_FDCWD, realFrom, AT_FDCWD, realTo, flags));
}

static int Link(const char* from, const char* to) {
    REAL(realFrom, from);
    REAL(realTo, to);
    return Result(link(realFrom, realTo));
}

// The target is stored as given and not put under the folder, because a link's text is resolved by
// whoever follows it.
static int SymLink(const char* target, const char* path) {
    REAL(real, path);
    return Result(symlink(target, real));
}

// readlink adds no NUL, but FUSE expects one, so at most size-1 bytes are read. For example, a
// 20-byte target with size 10 gives its first 9 bytes and then '\0'.
static int ReadLink(const char* path, char* buffer, size_t size) {
    REAL(real, path);
    const ssize_t got = readlink(real, buffer, size - 1);
    if (got < 0)
        return -errno;
    buffer[got] = '\0';
    return 0;
}

static int ChangeMode(const char* path, mode_t mode, struct fuse_file_info* file) {
    if (file)
        return Result(fchmod(static_cast<int>(file->fh), mode));
    REAL(real, path);
    return Result(chmod(real, mode));
}

static int ChangeOwner(const char* path, uid_t uid, gid_t gid, struct fuse_file_info* file) {
    if (file)
        return Result(fchown(static_cast<int>(file->fh), uid, gid));
    REAL(real, path);
    return Result(lchown(real, uid, gid));
}

static int Truncate(const char* path, off_t size, struct fuse_file_info* file) {
    if (file)
        return Result(ftruncate(static_cast<int>(file->fh), size));
    REAL(real, path);
    return Result(truncate(real, size));
}

static int SetTimes(const char* path, const struct timespec times[2], struct fuse_file_info* file) {
    if (file)
        return Result(futimens(static_cast<int>(file->fh), times));
    REAL(real, path);
    // AT_SYMLINK_NOFOLLOW sets the times of a link itself, in line with lstat and lchown above.
    return Result(utimensat(AT_FDCWD, real, times, AT_SYMLINK_NOFOLLOW));
}

// The caller's flags, including O_CREAT and O_EXCL, reach open unchanged, so an exclusive create
// still fails with EEXIST when the file exists. The descriptor kept in fh is the one the read,
// write, sync, release and f-call branches use.
static int Create(const char* path, mode_t mode, struct fuse_file_info* file) {
    REAL(real, path);
    const int fd = open(real, file->flags, mode);
    if (fd < 0)
        return -errno;
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

static int Open(const char* path, struct fuse_file_info* file) {
    REAL(real, path);
    const int fd = open(real, file->flags);
    if (fd < 0)
        return -errno;
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

static int Read(const char* path, char* buffer, size_t size, off_t offset,
                struct fuse_file_info* file) {
    (void)path;
    // pread and pwrite take FUSE's offset, so the descriptor's own position never matters and
    // requests on one handle do not disturb each other.
    return Result(static_cast<int>(pread(static_cast<int>(file->fh), buffer, size, offset)));
}

static int Write(const char* path, const char* buffer, size_t size, off_t offset,
                 struct fuse_file_info* file) {
    (void)path;
    return Result(static_cast<int>(pwrite(static_cast<int>(file->fh), buffer, size, offset)));
}

static int StatFs(const char* path, struct statvfs* status) {
    REAL(real, path);
    return Result(statvfs(real, status));
}

static int Release(const char* path, struct fuse_file_info* file) {
    (void)path;
    close(static_cast<int>(file->fh));
    return 0;
}

static int Sync(const char* path, int dataOnly, struct fuse_file_info* file) {
    (void)path;
    return Result(dataOnly ? fdatasync(static_cast<int>(file->fh))
                           : fsync(static_cast<int>(file->fh)));
}

static int Allocate(const char* path, int mode, off_t offset, off_t length,
                    struct fuse_file_info* file) {
    (void)path;
    // Only a plain allocation (mode 0) is offered, since posix_fallocate has no modes.
    if (mode)
        return -EOPNOTSUPP;
    // posix_fallocate returns the error number itself instead of -1 with errno, so it is negated
    // here rather than passed through Result.
    return -posix_fallocate(static_cast<int>(file->fh), offset, length);
}

// The point of it all.
static int RefuseLock(const char* path, struct fuse_file_info* file, int command,
                      struct flock* lock) {
    (void)path;
    (void)file;
    (void)command;
    (void)lock;
    // Every POSIX lock command gets ENOLCK, whether it tests, sets or waits for a lock, so no
    // fcntl lock ever works through this file system.
    return -ENOLCK;
}

static int RefuseFlock(const char* path, struct fuse_file_info* file, int operation) {
    (void)path;
    (void)file;
    (void)operation;
    // flock is refused with the same ENOLCK, which the FUSE test checks before it saves.
    return -ENOLCK;
}

static void* Init(struct fuse_conn_info* connection, struct fuse_config* config) {
    (void)connection;
    // Callers see the folder's own inode numbers, so names made by Link share a number as they do
    // on the disk.
    config->use_ino = 1;
    // Every change is seen at once by every copy, as on one disk.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    // Zero negative timeout means a name that was missing is looked up again, so a file just made
    // by another copy is found at once.
    config->negative_timeout = 0;
    return nullptr;
}

// Operations left null are not provided, and FUSE answers them as unsupported.
static fuse_operations Operations() {
    fuse_operations operations{};
    operations.getattr = GetAttr;
    operations.readlink = ReadLink;
    operations.mkdir = MakeDir;
    operations.unlink = Unlink;
    operations.rmdir = RemoveDir;
    operations.symlink = SymLink;
    operations.rename = Rename;
    operations.link = Link;
    operations.chmod = ChangeMode;
    operations.chown = ChangeOwner;
    operations.truncate = Truncate;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.statfs = StatFs;
    operations.release = Release;
    operations.fsync = Sync;
    operations.readdir = ReadDir;
    operations.init = Init;
    operations.access = Access;
    operations.create = Create;
    operations.lock = RefuseLock;
    operations.utimens = SetTimes;
    operations.flock = RefuseFlock;
    operations.fallocate = Allocate;
    return operations;
}

int main(int argc, char* argv[]) {
    if (argc < 3) {
        fprintf(stderr, "use: %s FOLDER MOUNTPOINT [FUSE OPTIONS]\n", argv[0]);
        return 2;
    }
    // realpath makes the folder absolute, because without -f libfuse runs in the background and
    // changes directory to "/", where a relative folder would miss.
    g_folder = realpath(argv[1], nullptr);
    if (!g_folder) {
        perror(argv[1]);
        return 2;
    }
    // FUSE sees the mount point and what follows.
    argv[1] = argv[0];
    // The kernel has already applied the caller's umask to the modes it passes, so this process
    // must not mask them a second time.
    umask(0);
    const fuse_operations operations = Operations();
    return fuse_main(argc - 1, argv + 1, &operations, nullptr);
}
