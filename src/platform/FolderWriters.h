#pragma once

#include <QString>

#include <sys/types.h>

// Who may make files in a folder that several accounts share: a family's group (a folder of
// the group, writable for it or setgid) or everybody. The files that all of them write there,
// a list and its writers' lock, are made so that each of them can write them.
struct FolderWriters {
    enum Kind { OwnerAlone, Group, Everybody } kind = OwnerAlone;
    gid_t group = static_cast<gid_t>(-1); // of Group: the folder's group
};

// The writers of the folder `folder`; OwnerAlone where it cannot be told.
FolderWriters WritersOfFolder(const QString& folder);
