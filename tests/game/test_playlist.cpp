#include "game/Playlist.h"

#include <gtest/gtest.h>

class NextTrack : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(NextTrack, followsInOrderAndWraps) {
    EXPECT_EQ(NextMusicTrack(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Tracks, NextTrack,
                         testing::Values(std::pair{0, 1}, std::pair{3, 4}, std::pair{5, 6},
                                         std::pair{6, 0}));

TEST(Playlist, namesTheTrackAsItsFileIsNamed) {
    EXPECT_EQ(MusicTrackName(0), "mus0");
    EXPECT_EQ(NowPlayingHint(6), "Nu spiller: mus6.mid");
}
