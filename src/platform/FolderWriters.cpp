/*
 * Reads the folder's mode bits. Writable by others means Everybody; group-writable or setgid means
 * Group, with the folder's group. Anything else, or a failed stat, means OwnerAlone.
 */
#include "platform/FolderWriters.h"

#include <QFile>

#include <sys/stat.h>

FolderWriters WritersOfFolder(const QString& folder) {
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return {};
    if (status.st_mode & S_IWOTH)
        return {FolderWriters::Everybody};
    if (status.st_mode & (S_IWGRP | S_ISGID))
        return {FolderWriters::Group, status.st_gid};
    return {};
}
