#pragma once

#include "Song.h"

#include <vector>

namespace music {

// The game's seven background pieces, in the order of their files mus0.mid .. mus6.mid.
std::vector<Song> AllTunes();

} // namespace music
