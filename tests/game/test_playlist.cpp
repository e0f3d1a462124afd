/*
 * Tests the music playlist. NextMusicTrack steps through the tracks and wraps, and MusicTrackName
 * and NowPlayingHint give a track's file name and hint text. TrackFailures is told which track
 * plays and whether it failed or played to its end. Failed() answers whether every track has now
 * failed, which the rows check over runs of plays.
 */
#include "game/Playlist.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class NextTrack : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(NextTrack, followsInOrderAndWraps) {
    EXPECT_EQ(NextMusicTrack(GetParam().first), GetParam().second);
}

// Track 6 wraps to 0, so the rows imply seven tracks.
INSTANTIATE_TEST_SUITE_P(Tracks, NextTrack,
                         testing::Values(std::pair{0, 1}, std::pair{3, 4}, std::pair{5, 6},
                                         std::pair{6, 0}));

TEST(Playlist, namesTheTrackAsItsFileIsNamed) {
    EXPECT_EQ(MusicTrackName(0), "mus0");
    EXPECT_EQ(NowPlayingHint(6), "Nu spiller: mus6.mid");
}

// Plays of tracks, in order: each track's number and whether its play failed (or played to its
// end). The last one fails; does the music stop then?
struct FailureCase {
    const char* name;
    std::vector<std::pair<int, bool>> plays;
    // What Failed() must answer for the last play.
    bool everyTrackFailed;
};

class TrackFailuresAfter : public testing::TestWithParam<FailureCase> {};

TEST_P(TrackFailuresAfter, stopTheMusicOnlyOnceEveryTrackHasFailed) {
    TrackFailures failures;
    bool everyTrackFailed = false;
    // Only the last play's answer is compared; earlier answers from Failed() are overwritten.
    for (const auto& [track, failed] : GetParam().plays) {
        failures.Playing(track);
        if (failed)
            everyTrackFailed = failures.Failed();
        else
            failures.Ended();
    }
    EXPECT_EQ(everyTrackFailed, GetParam().everyTrackFailed);
}

constexpr bool kFails = true;
constexpr bool kEnds = false;

// The rows count distinct tracks, not failures. Seven failures in a row, with track 3 twice and
// track 0 not yet, give false, and the failure of 0 after them gives true. A track that played to
// its end starts the count again: after 3 ends, the failures of 4, 5, 6, 0, 1 and 2 make only six
// tracks, and the failure of 3 makes seven.
INSTANTIATE_TEST_SUITE_P(
    Plays, TrackFailuresAfter,
    testing::Values(FailureCase{"allSevenInARow",
                                {{0, kFails},
                                 {1, kFails},
                                 {2, kFails},
                                 {3, kFails},
                                 {4, kFails},
                                 {5, kFails},
                                 {6, kFails}},
                                true},
                    // The first track is a random one; the playlist then goes on from another.
                    FailureCase{"sevenInARowWithOneTwiceAndOneNotYet",
                                {{3, kFails},
                                 {1, kFails},
                                 {2, kFails},
                                 {3, kFails},
                                 {4, kFails},
                                 {5, kFails},
                                 {6, kFails}},
                                false},
                    FailureCase{"theLastOneAfterOneTwice",
                                {{3, kFails},
                                 {1, kFails},
                                 {2, kFails},
                                 {3, kFails},
                                 {4, kFails},
                                 {5, kFails},
                                 {6, kFails},
                                 {0, kFails}},
                                true},
                    FailureCase{"allButOneThatPlayedToItsEnd",
                                {{0, kFails},
                                 {1, kFails},
                                 {2, kFails},
                                 {3, kEnds},
                                 {4, kFails},
                                 {5, kFails},
                                 {6, kFails},
                                 {0, kFails},
                                 {1, kFails},
                                 {2, kFails}},
                                false},
                    FailureCase{"allAfterOneThatPlayedToItsEnd",
                                {{3, kEnds},
                                 {4, kFails},
                                 {5, kFails},
                                 {6, kFails},
                                 {0, kFails},
                                 {1, kFails},
                                 {2, kFails},
                                 {3, kFails}},
                                true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });
