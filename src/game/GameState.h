#pragma once

#include "game/PlayerChoices.h"
#include "game/Shuffle.h"
#include "platform/GameFolders.h"

#include <QString>

#include <array>

// The variables that hold one game and the program run around it. Windows hand their results
// to each other through them (SeriesChosen, QuitConfirmed...). Everything starts at 0, false
// or empty; the main window's creation sets the rest.
struct TGameState {
    Deck DeckA{};           // pictures of cards 1..12
    Deck DeckB{};           // pictures of cards 13..24
    int FirstPick = 0;      // picture of the turn's first card; 0 = no card turned yet
    int SecondPick = 0;     // picture of the second card while the turn is compared
    int FirstPickCard = 0;  // card of the current or last turn's first card; never reset
    int SecondPickCard = 0; // card of the last completed turn's second card; never reset
    int PairsFound = 0;     // 12 also marks a game that is over
    // Per picture 1..12: the player found its pair in this game. Show-all and the end of the
    // time turn up the rest without their being found.
    std::array<bool, kCardsPerDeck + 1> FoundByPlayer{};
    int MusicTrack = 0;    // the track from which the playlist goes on
    int PictureOffset = 0; // 12 in the small layout, 0 in the large
    QString ProgramDir;    // the program's folder, ending with '/'
    GameFolders Folders;   // where series, music and Top.lst are read and written
    QString SeriesName;    // the chosen series as listed (upper-cased); empty = none yet
    QString ScorePoints;
    QString ScoreGrade;
    QString PlayerName;
    bool MusicOn = false;
    bool ClockWasRunning = false; // the clock ran when a modal window or the settings paused it
    bool ClockOff = false;
    bool SeriesChosen = false;
    bool LayoutChanged = false;
    PlayerChoices Choices;       // players and pairs of the next deal, and the players' names
    bool ChoicesChanged = false; // players or pairs were changed since the settings opened
    bool QuitConfirmed = false;
    bool FirstActivation = false;

    // The picture on card 1..24.
    int PictureOfCard(int card) const {
        return card <= kCardsPerDeck ? DeckA[card - 1] : DeckB[card - kCardsPerDeck - 1];
    }

    bool PairFoundByPlayer(int card) const { return FoundByPlayer[PictureOfCard(card)]; }
};
