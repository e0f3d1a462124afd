#!/usr/bin/python3
"""How long a game at "Begynder" takes a blind player who listens to every word: a simulation
over many random deals of what Orca says, each sentence as long as espeak-ng speaks it.

The player is the one of the end-to-end run e2e_orca_game: it remembers every card, moves by
arrows (along the row first, then the column), turns the cards in reading order, every other
row backwards, and pairs a picture as soon as both of its cards are known. It waits for every
sentence to its end as the speech server queues them, one after the other, and acts 0.5 s after
the last has ended. A mismatched pair turns back after the picture speed (1 s) and says so.

Two sets of sentences are compared: the cards as they were read before they became short news
("before": "Kort 14: frø, række 3, kolonne 2 trykknap"), and as they are now ("after": "B3" on
a move, "B3 fundet" over a found pair, "frø" on a turn, "Ikke et par" alone). Each sentence's length is that of espeak-ng's
Danish render (espeak-ng -v da -w), times FACTOR for what the speech server adds (by default the
factor measured for the end-to-end run, tests/e2e/spoken_length.py).

Usage: spoken_game_time.py [--deals N] [--factor F] [--seed S]
Prints, for each set, the median, p10 and p90 of the seconds a game needs and its clock result
at Begynder (a clock step of 4 s), and how many deals end with the result 75 or less.
"""

import argparse
import random
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from spoken_length import SPEECH_SERVER_FACTOR, spoken_seconds  # noqa: E402

COLUMNS, ROWS = 6, 4
REACTION = 0.5  # seconds from the end of the speech to the next key
TURN_BACK = 1.0  # the picture speed at its default
STEP = 4.0  # a clock step at Begynder
PICTURES = ["elefant", "giraf", "frø", "gris", "pingvin", "løve", "sommerfugl", "mariehøne",
            "blæksprutte", "hval", "bi", "snegl"]
SPACE = "mellemrum"  # Orca's echo of the key Space


def full_place(card):
    return f"række {(card - 1) // COLUMNS + 1}, kolonne {(card - 1) % COLUMNS + 1}"


def short_place(card):
    return f"{'ABCDEF'[(card - 1) % COLUMNS]}{(card - 1) // COLUMNS + 1}"


class Before:
    """The card read whole with its role word at every move, turn and turn-back."""

    @staticmethod
    def card(card, picture, up, found):
        state = "skjult" if not up else f"{picture}, fundet" if found else picture
        return [f"Kort {card}: {state}, {full_place(card)} trykknap."]

    deal = []

    def moved(self, card, picture, up, found):
        return self.card(card, picture, up, found)

    def turned(self, card, picture, found):
        return [SPACE] + self.card(card, picture, True, found)

    def turned_back(self, card):
        return [f"Ikke et par. Kort {card}: skjult, {full_place(card)} trykknap."]


class After:
    """Short news: the place on a move, the picture on a turn, "Ikke et par" alone."""

    deal = ["Kortene er delt ud, A1"]

    @staticmethod
    def moved(card, picture, up, found):
        if not up:
            return [short_place(card)]
        return [f"{short_place(card)} fundet" if found else f"{short_place(card)} {picture}"]

    @staticmethod
    def turned(card, picture, found):
        return [SPACE, f"{picture}, par" if found else picture]

    @staticmethod
    def turned_back(card):
        return ["Ikke et par"]


class Game:
    """One deal played; `now` is the time since the deal, when the player's next key comes."""

    def __init__(self, deck, words, factor):
        self.deck = deck  # picture of each card in reading order, index card - 1
        self.words = words
        self.factor = factor
        self.up = set()
        self.found = set()
        self.focus = 1
        self.speech_ends = 0.0
        self.now = 0.0
        self.turn_back_at = None
        self.hear(words.deal, 0.0)
        self.act()

    def hear(self, sentences, said_at):
        for sentence in sentences:
            start = max(said_at, self.speech_ends)
            self.speech_ends = start + spoken_seconds(sentence, self.factor)

    def act(self):
        """The player waits out the speech, a turn-back included, then reacts."""
        if self.turn_back_at is not None:
            first, second = self.turn_back
            self.up -= {first, second}
            self.hear(self.words.turned_back(self.focus), self.turn_back_at)
            self.turn_back_at = None
        self.now = max(self.now, self.speech_ends) + REACTION

    def state(self, card):
        return self.deck[card - 1], card in self.up, card in self.found

    def go_to(self, card):
        while self.focus != card:
            row, column = divmod(self.focus - 1, COLUMNS)
            to_row, to_column = divmod(card - 1, COLUMNS)
            if to_column != column:
                self.focus += 1 if to_column > column else -1
            else:
                self.focus += COLUMNS if to_row > row else -COLUMNS
            self.hear(self.words.moved(self.focus, *self.state(self.focus)), self.now)
            self.act()

    def turn(self, first_of_turn=None):
        self.last_key = self.now
        card = self.focus
        self.up.add(card)
        pair = first_of_turn is not None and self.deck[first_of_turn - 1] == self.deck[card - 1]
        if pair:
            self.found |= {first_of_turn, card}
        self.hear(self.words.turned(card, self.deck[card - 1], pair), self.now)
        if first_of_turn is not None and not pair:
            self.turn_back = (first_of_turn, card)
            self.turn_back_at = self.now + TURN_BACK
        self.act()
        return self.deck[card - 1]


def snake_order():
    order = []
    for row in range(ROWS):
        cards = [row * COLUMNS + column + 1 for column in range(COLUMNS)]
        order += cards if row % 2 == 0 else cards[::-1]
    return order


def play(deck, words, factor):
    """Seconds from the deal to the last pair turned."""
    game = Game(deck, words, factor)
    seen = {}
    unknown = iter(snake_order())

    def next_unknown():
        return next(card for card in unknown if card not in game.found and card not in seen.values())

    def pair(first, second):
        game.go_to(first)
        game.turn()
        game.go_to(second)
        game.turn(first)

    while len(game.found) < COLUMNS * ROWS:
        first = next_unknown()
        game.go_to(first)
        picture = game.turn()
        if picture in seen:
            partner = seen.pop(picture)
            game.go_to(partner)
            game.turn(first)
            continue
        seen[picture] = first
        second = next_unknown()
        game.go_to(second)
        other = game.turn(first)
        if other == picture:
            del seen[picture]
            continue
        if other in seen:
            pair(seen.pop(other), second)
        else:
            seen[other] = second
    # The clock stops as the last card turns.
    return game.last_key


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--deals", type=int, default=500)
    parser.add_argument("--factor", type=float, default=SPEECH_SERVER_FACTOR)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    generator = random.Random(options.seed)
    decks = []
    for _ in range(options.deals):
        deck = PICTURES * 2
        generator.shuffle(deck)
        decks.append(deck)
    print(f"{options.deals} deals, speech factor {options.factor}, reaction {REACTION} s")
    for name, words in (("before", Before()), ("after", After())):
        seconds = [play(deck, words, options.factor) for deck in decks]
        results = [int(s // STEP) for s in seconds]
        within = sum(result <= 75 for result in results)
        print(f"{name:>6}: median {statistics.median(seconds):.0f} s, "
              f"p10 {percentile(seconds, 0.1):.0f} s, p90 {percentile(seconds, 0.9):.0f} s; "
              f"result at Begynder median {statistics.median(results):.0f}, "
              f"p90 {percentile(results, 0.9)}; {within} of {len(decks)} deals at 75 or less")


main()
