"""Shared by the end-to-end runs that play by ear: what Orca said, read from its debug log and
heard as long as the speech server takes to say it, and a player who moves on the board by arrow
keys and turns cards with Space, knowing only what it heard."""

import os
import re
import subprocess
import sys
import time

from spoken_length import spoken_seconds

# From the end of what Orca said to the player's next key.
REACTION = 0.5
# In the debug file: SPEECH OUTPUT: 'what is said' followed by the voice. What is said may run
# over several lines (a message of several lines), the later ones indented.
UTTERANCE = re.compile(rb"SPEECH OUTPUT: '(.*?)' ?\{", re.S)
# A card as the focus reaches it: its short place, then what it shows ("B3", "B3 frø", "B3 fundet").
CARD = r"(?P<place>[A-F][1-4])(?: (?P<shows>.+?))?\.?"
DEALT = r"Kortene er delt ud, A1\.?"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


class Board:
    """The cards' grid: `columns` x `rows`, counted 1.. row by row; a card's short place is its
    column as a letter and its row ("B3")."""

    def __init__(self, columns, rows):
        self.columns = columns
        self.rows = rows

    def card_at(self, place):
        return (int(place[1]) - 1) * self.columns + "ABCDEF".index(place[0]) + 1

    def snake_order(self):
        """The cards row by row, every other row backwards: one arrow from each to the next."""
        order = []
        for row in range(self.rows):
            cards = [row * self.columns + column + 1 for column in range(self.columns)]
            order += cards if row % 2 == 0 else cards[::-1]
        return order


class OrcaLog:
    """What Orca said, read from its debug file as it grows, and when each sentence ends as
    the speech server would speak them one after the other."""

    def __init__(self, path, slow, game_pid):
        self.path = path
        self.slow = slow
        self.timeout = 15 * slow
        self.game_pid = game_pid
        self.offset = 0
        self.pending = b""
        self.log_lines = []
        self.unread = []  # read from the file, not yet waited for
        self.heard = []
        self.speech_ends = time.monotonic()

    def _new_utterances(self):
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            data = log.read()
        self.offset += len(data)
        data = self.pending + data
        complete, _, self.pending = data.rpartition(b"\n")
        # An utterance whose end is not yet written is read once it is whole.
        last = complete.rfind(b"SPEECH OUTPUT: '")
        if last >= 0 and not UTTERANCE.search(complete, last):
            cut = complete.rfind(b"\n", 0, last) + 1
            complete, self.pending = complete[:cut], complete[cut:] + b"\n" + self.pending
        self.log_lines += complete.decode("utf-8", "replace").splitlines()
        # Heard as one sentence: the lines of a message follow each other.
        said = [" ".join(m.group(1).decode("utf-8", "replace").split())
                for m in UTTERANCE.finditer(complete)]
        now = time.monotonic()
        for sentence in said:
            self.speech_ends = max(now, self.speech_ends) + spoken_seconds(sentence)
        return said

    def listen_to_the_end(self):
        """Waits until all that Orca said, and says meanwhile, is spoken; then reacts. What was
        said after the sentence waited for stays to be read."""
        while True:
            self.unread += self._new_utterances()
            left = self.speech_ends - time.monotonic()
            if left <= 0:
                break
            time.sleep(min(left, 0.05))
        time.sleep(REACTION)

    def hear_the_rest(self):
        """Takes what was said after the sentence last waited for: spoken by now."""
        rest, self.unread = self.unread, []
        for said in rest:
            print(f"Orca: {said}", flush=True)
        self.heard += rest
        return rest

    def wait_for(self, pattern, what, timeout=None):
        """Waits for an utterance matching `pattern`; earlier ones are printed and passed. Fails
        after the timeout, unless given one of its own: then returns None. The player listens
        to the end of all that was said before it acts."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            self.unread += self._new_utterances()
            while self.unread:
                said = self.unread.pop(0)
                print(f"Orca: {said}", flush=True)
                self.heard.append(said)
                match = re.fullmatch(pattern, said)
                if match:
                    self.listen_to_the_end()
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


def key(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


class Player:
    """Plays by keys and knows where it is from what Orca says. Under load the AT-SPI bus can
    drop a key on its way to the program (Qt logs "keyEventError"); a key that brought no word
    within a few seconds is pressed again, where that is safe."""

    TRIES = 3

    def __init__(self, orca, names, board, end):
        self.orca = orca
        self.names = names
        self.board = board
        # What is heard in place of the last card's picture: the game's end.
        self.end = end
        self.focus = 1
        self.retry_after = 4 * orca.slow
        pictures = "|".join(re.escape(name) for name in sorted(names, key=len, reverse=True))
        # A card turned up: its picture, and whether it completes a pair.
        self.turned = rf"(?P<picture>{pictures})(?P<pair>, par)?\.?"

    def press_until(self, name, pattern, what):
        for _ in range(self.TRIES):
            key(name)
            match = self.orca.wait_for(pattern, what, self.retry_after)
            if match:
                return match
        fail(f"Orca did not say {what} after {self.TRIES} presses of {name}")

    def tab_to(self, name, pattern, what, limit=12):
        """Tab (or Shift+Tab) until Orca names the control wanted: after each key, all that
        Orca says about the focus's new place (a group's name, then the control) is heard."""
        for _ in range(limit):
            key(name)
            first = self.orca.wait_for(r".+", "where the focus went").group(0)
            for said in [first] + self.orca.hear_the_rest():
                match = re.fullmatch(pattern, said)
                if match:
                    return match
        fail(f"{name} did not lead to {what}")

    def go_to(self, card):
        """Moves by arrows, hearing each card reached by its short place."""
        columns = self.board.columns
        for _ in range(2 * (columns + self.board.rows)):
            if self.focus == card:
                return
            row, column = divmod(self.focus - 1, columns)
            to_row, to_column = divmod(card - 1, columns)
            if to_column != column:
                arrow = "Right" if to_column > column else "Left"
            else:
                arrow = "Down" if to_row > row else "Up"
            # Wherever a pressed-again arrow took it, the focus is where Orca says it is.
            heard = self.press_until(arrow, CARD, f"the card after {arrow} from {self.focus}")
            self.focus = self.board.card_at(heard["place"])
        fail(f"the arrows did not lead to card {card}")

    def turn(self):
        """Space on the focused card; returns its picture and whether it completes a pair.
        Space again on a card that did turn does nothing. The last pair may be heard as the
        game's end, which comes as the card turns: then the picture is None and the match of
        `end` is returned in its place."""
        heard = self.press_until("space", f"{self.turned}|(?P<end>{self.end})",
                                 f"the picture of card {self.focus}")
        if heard["end"] is not None:
            return None, re.fullmatch(self.end, heard["end"])
        return heard["picture"], heard["pair"] is not None

    def ask_time(self):
        heard = self.press_until("t", r"Tid (\d+) af 100\.?", "the time")
        return int(heard.group(1))
