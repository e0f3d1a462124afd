#pragma once

#include <QString>

// Why `name` cannot be the folder name of a new picture series, in Danish, or an empty text
// when it can: it must be a name the game's chooser lists as a series, and one folder name.
QString SeriesNameProblem(const QString& name);
