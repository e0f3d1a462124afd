#!/usr/bin/python3
"""Two players, Ida and Bo, play a gentle board of 4 pairs by ear, taking turns at one computer:
everything they know comes from what Orca said (its debug log), each sentence waited out to its
end (orca_player.py). They remember every card heard. The family's rules are checked as they are
heard: the deal tells that Ida begins; a mismatch passes the turn, and Orca says whose turn it is
now; a pair keeps it, and no turn is told. Once a pair has been found, the player with the turn
makes one mismatch on purpose (a known card beside one of another picture), so that a pair
followed by a mismatch is heard; a deal where no known card is left for it is played out and
dealt anew. The end names the winner, or a tie, with each player's pairs as they were counted.

Usage: orca_together.py ORCA_LOG NAMES_FILE SLOW GAME_PID
"""

import re
import sys

from orca_player import Board, OrcaLog, Player, fail

# The gentle board of 4 pairs: four columns, two rows.
BOARD = Board(4, 2)
PLAYERS = ("Ida", "Bo")
# What Orca says as the turn passes to each player.
TURN_WORDS = {"Ida": "Idas tur", "Bo": "Bos tur"}
# The deal tells who begins.
DEALT = r"Kortene er delt ud, A1\. Idas tur\.?"
MISMATCH = r"Ikke et par\. (?P<turn>\S+ tur)\.?"
# The end of the game, in place of the last card's picture or after it.
END = r".*(?:vandt!|Uafgjort!).*"
# About one deal in thirty pairs up every card the player knows, so that no mismatch follows a
# pair: then it is dealt anew.
DEALS = 3


class Tally:
    """Whose turn it is by the family's rules and each player's pairs, as the players count."""

    def __init__(self):
        self.current = 0
        self.pairs = [0] * len(PLAYERS)
        self.mismatches = 0

    def pair(self):
        self.pairs[self.current] += 1

    def mismatch(self):
        self.mismatches += 1
        self.current = (self.current + 1) % len(PLAYERS)

    def expected_end(self):
        """What the end must name: the winner or a tie, then each player's pairs."""
        best = max(self.pairs)
        leaders = [name for name, pairs in zip(PLAYERS, self.pairs) if pairs == best]
        headline = f"{leaders[0]} vandt!" if len(leaders) == 1 else "Uafgjort!"
        return [headline] + [f"{name}: {pairs} par" for name, pairs in zip(PLAYERS, self.pairs)]


def play_to_the_end(player, orca):
    """Plays the deal to its end; returns the tally and what was heard of the end."""
    known = {}  # card -> picture, for cards heard whose pair is not yet found
    found = set()
    unknown = iter(BOARD.snake_order())
    tally = Tally()
    mismatch_wanted = False
    pair_then_mismatch = False

    def next_unknown():
        for card in unknown:
            if card not in found and card not in known:
                return card
        return None

    def known_pair():
        pictures = list(known.values())
        return next((card for card, picture in known.items() if pictures.count(picture) == 2),
                    None)

    def turn(card):
        player.go_to(card)
        return player.turn()

    while True:
        first = known_pair() or next_unknown()
        picture, pair = turn(first)
        if picture is None or pair:
            fail(f"card {first}, the first of two, ended the game or made a pair")
        partner = next((card for card, seen in known.items() if seen == picture and card != first),
                       None)
        others = [card for card, seen in known.items() if seen != picture]
        known[first] = picture
        if mismatch_wanted and others:
            second = others[0]
        else:
            second = partner or next_unknown()
        other, pair = turn(second)
        if other is None:
            tally.pair()
            return tally, pair.group(0), pair_then_mismatch
        known[second] = other
        if other == picture:
            if not pair:
                fail(f"cards {first} and {second}, both '{picture}', were not called a pair")
            tally.pair()
            found.update((first, second))
            del known[first], known[second]
            if len(found) == 2 * 4:
                end = orca.wait_for(END, "the end of the game")
                return tally, end.group(0), pair_then_mismatch
            mismatch_wanted = not pair_then_mismatch
            continue
        if pair:
            fail(f"card {second} was called a pair without its partner")
        tally.mismatch()
        heard = orca.wait_for(MISMATCH, "'Ikke et par' and whose turn it is")["turn"]
        expected = TURN_WORDS[PLAYERS[tally.current]]
        if heard != expected:
            fail(f"after mismatch {tally.mismatches} Orca said '{heard}', not '{expected}'")
        if mismatch_wanted:
            pair_then_mismatch = True
            mismatch_wanted = False


def check_deal(orca, dealt_at, tally, end):
    """The end as heard against the tally, and one turn told for the deal and each mismatch."""
    print(f"pairs: {dict(zip(PLAYERS, tally.pairs))}, {tally.mismatches} mismatches", flush=True)
    for words in tally.expected_end():
        if words not in end:
            fail(f"the end did not say '{words}': {end!r}")
    told = [said for said in orca.heard[dealt_at:] if re.search(r"\btur\b", said)]
    if len(told) != 1 + tally.mismatches:
        fail(f"{len(told)} turns told for a deal and {tally.mismatches} mismatches: {told}")


def main():
    log_path, names_path = sys.argv[1], sys.argv[2]
    slow, game_pid = int(sys.argv[3]), int(sys.argv[4])
    with open(names_path, encoding="utf-8") as names_file:
        names = {line.strip() for line in names_file if line.strip()}
    orca = OrcaLog(log_path, slow, game_pid)
    orca.wait_for(r"Kavoli dialog\.", "the chooser")
    orca.wait_for(r"Vælg BilledeSerie.*", "the chooser's prompt")
    player = Player(orca, names, BOARD, END)
    deal_key = "Return"
    for _ in range(DEALS):
        dealt_at = len(orca.heard)
        player.press_until(deal_key, DEALT, "that the cards are dealt and Ida begins")
        player.focus = 1
        tally, end, pair_then_mismatch = play_to_the_end(player, orca)
        check_deal(orca, dealt_at, tally, end + " " + " ".join(orca.hear_the_rest()))
        if pair_then_mismatch:
            return
        # A deal that paired up every card the player knew: the end's message goes, Ctrl+N deals
        # the next.
        print("no mismatch came after a pair: dealt anew", flush=True)
        player.press_until("Return", r"Kavoli version 1\.0 ramme\.?", "the window after the end")
        deal_key = "ctrl+n"
    fail(f"no mismatch came after a pair in {DEALS} deals")


main()
