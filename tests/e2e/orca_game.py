#!/usr/bin/python3
"""Plays a game's first turns by keyboard, as a blind player with Orca does, and checks from
Orca's debug log what it said: the chooser, each card the focus reaches (numbered row by row as
the board lies on screen), each turned card's picture, the turn-back, and the pair found.
Every utterance is printed as it comes.

Usage: orca_game.py ORCA_LOG NAMES_FILE SLOW GAME_PID
"""

import os
import re
import subprocess
import sys
import time

COLUMNS = 6
ROWS = 4
# A line of the debug file: SPEECH OUTPUT: 'what is said' followed by the voice.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{")


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


class OrcaLog:
    """What Orca said, read from its debug file as it grows."""

    def __init__(self, path, slow, game_pid):
        self.path = path
        self.slow = slow
        self.timeout = 15 * slow
        self.game_pid = game_pid
        self.offset = 0
        self.pending = b""
        self.log_lines = []

    def _new_utterances(self):
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            data = log.read()
        self.offset += len(data)
        data = self.pending + data
        complete, _, self.pending = data.rpartition(b"\n")
        lines = complete.decode("utf-8", "replace").splitlines() if complete else []
        self.log_lines += lines
        return [m.group(1).strip() for m in map(UTTERANCE.search, lines) if m]

    def wait_for(self, pattern, what, timeout=None):
        """Waits for an utterance matching `pattern`; earlier ones are printed and passed. Fails
        after the timeout, unless given one of its own: then returns None."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            for said in self._new_utterances():
                print(f"Orca: {said}", flush=True)
                match = re.fullmatch(pattern, said)
                if match:
                    return match
            if time.monotonic() > deadline:
                if timeout:
                    return None
                fail(f"Orca did not say {what} within {self.timeout} s")
            try:
                os.kill(self.game_pid, 0)
            except ProcessLookupError:
                fail("the program ended")
            time.sleep(0.05)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


class Player:
    """Plays by keys and knows where it is from what Orca says. Under load the AT-SPI bus can
    drop a key on its way to the program (Qt logs "keyEventError"); a key that brought no word
    within a few seconds is pressed again, where that is safe."""

    TRIES = 3

    def __init__(self, orca, names):
        self.orca = orca
        self.names = names
        self.focus = 1
        self.retry_after = 4 * orca.slow

    def say_card(self, card, state=r"(.+)"):
        return self.orca.wait_for(rf"Kort {card}: {state} push button\.", f"'Kort {card}: …'")

    def _press_until(self, name, pattern, what):
        for _ in range(self.TRIES):
            key(name)
            match = self.orca.wait_for(pattern, what, self.retry_after)
            if match:
                return match
        fail(f"Orca did not say {what} after {self.TRIES} presses of {name}")

    def go_to(self, card):
        """Moves by arrows, hearing each card reached by its number in reading order."""
        for _ in range(2 * (COLUMNS + ROWS)):
            if self.focus == card:
                return
            row, column = divmod(self.focus - 1, COLUMNS)
            to_row, to_column = divmod(card - 1, COLUMNS)
            if to_column != column:
                arrow = "Right" if to_column > column else "Left"
            else:
                arrow = "Down" if to_row > row else "Up"
            # Wherever a pressed-again arrow took it, the focus is where Orca says it is.
            heard = self._press_until(arrow, r"Kort (\d+): .+ push button\.",
                                      f"the card after {arrow} from {self.focus}")
            self.focus = int(heard.group(1))
        fail(f"the arrows did not lead to card {card}")

    def turn(self):
        """Space on the focused card; returns its picture and whether its pair is found. Space
        again on a card that did turn does nothing."""
        turned = rf"Kort {self.focus}: (?!skjult)(.+?)(, fundet)? push button\."
        state = self._press_until("space", turned, f"the picture of card {self.focus}").groups()
        picture, found = state[0], state[1] is not None
        if picture not in self.names:
            fail(f"card {self.focus} was spoken as '{picture}', no picture of the series")
        return picture, found


def play_until_a_pair(player):
    """Turns two cards at a time, left to right, top to bottom, remembering what each showed,
    until a pair is found."""
    seen = {}
    unknown = iter(range(1, COLUMNS * ROWS + 1))
    while True:
        first = next(unknown)
        player.go_to(first)
        picture, _ = player.turn()
        partner = seen.get(picture)
        if partner is None:
            seen[picture] = first
            partner = next(unknown)
        player.go_to(partner)
        second, found = player.turn()
        if second == picture:
            if not found:
                fail(f"the pair of '{picture}' was not called found")
            return picture
        if found:
            fail(f"card {partner} was called found without its pair")
        # The mismatch turns back while the focus is on it, and Orca hears so.
        player.say_card(partner, "skjult")
        if second in seen:
            player.go_to(seen[second])
            player.turn()
            player.go_to(partner)
            again, found = player.turn()
            if not found:
                fail(f"the pair of '{again}' was not called found")
            return again
        seen[second] = partner


def main():
    log_path, names_path = sys.argv[1], sys.argv[2]
    slow, game_pid = int(sys.argv[3]), int(sys.argv[4])
    with open(names_path, encoding="utf-8") as names_file:
        names = {line.strip() for line in names_file if line.strip()}
    orca = OrcaLog(log_path, slow, game_pid)
    orca.wait_for(r"Kavoli dialog\.", "the chooser")
    orca.wait_for(r"List with \d+ items?\.", "the chooser's list")
    dealt_at = len(orca.log_lines)
    key("Return")
    player = Player(orca, names)
    player.say_card(1, "skjult")
    picture = play_until_a_pair(player)
    print(f"found: the pair of {picture}")
    spoken_since_deal = orca.log_lines[dealt_at:]
    percent = [line for line in spoken_since_deal if "SPEECH OUTPUT" in line and "percent" in line]
    if percent:
        fail(f"the clock was read out as a percentage: {percent[0]}")
    dropped = [line for line in spoken_since_deal if "bad content sent to speak()" in line]
    if dropped:
        fail(f"Orca dropped an announcement: {dropped[0]}")


main()
