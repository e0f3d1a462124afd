#pragma once

#include <QString>

// The file that `path` stands for: the end of its chain of symbolic links, or `path` itself when
// it is no link. The end need not exist. A link is followed only when this program's user or
// the owner of the folder holding the link made it, as the system's protected-links rule has
// it: anybody else who may write in a shared folder could point it at a file of this user's.
// Empty when a link is refused or the chain loops.
QString FollowTrustedLinks(const QString& path);
