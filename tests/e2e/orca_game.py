#!/usr/bin/python3
"""Plays a whole game by ear, as a blind player with Orca does, and wins it: everything the
player knows comes from what Orca said (its debug log). The player waits after each sentence
as long as speaking it takes, moves by arrows, turns cards with Space, remembers what it heard,
asks for the time with T, and sets the slowest clock ("Begynder") by the keyboard first. On the
way it checks the chooser's prompt, the quit dialog opening on "Nej" twice, the focus coming
back from the settings panel, the name kept after Tab, Tab, and no word of warning for a result.
A second, quick game lets the clock run out, for its two warnings and the loss.
Every utterance is printed as it comes.

Usage: orca_game.py ORCA_LOG NAMES_FILE SLOW GAME_PID TOP_LIST
"""

import os
import re
import subprocess
import sys
import time

COLUMNS = 6
ROWS = 4
# Orca's default speech rate, in characters a second.
SPOKEN_PER_SECOND = 14
# A line of the debug file: SPEECH OUTPUT: 'what is said' followed by the voice.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{")
# A card as the focus reaches it (news told on a card, "Tid: 45 af 100. Kort 1: ...", is not).
CARD = r"Kort (?P<card>\d+): (?P<state>.+?), række \d, kolonne \d push button\."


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
        self.unread = []  # read from the file, not yet waited for
        self.heard = []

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

    def wait_for(self, pattern, what, timeout=None, listen_to=None):
        """Waits for an utterance matching `pattern`; earlier ones are printed and passed. Fails
        after the timeout, unless given one of its own: then returns None. The player listens
        to the sentence as long as speaking it takes, or, given groups of the pattern in
        `listen_to`, until the last of them that was said is spoken: then it knows what it
        needs and presses on, as screen reader users do (the next key cuts the speech)."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            self.unread += self._new_utterances()
            while self.unread:
                said = self.unread.pop(0)
                print(f"Orca: {said}", flush=True)
                self.heard.append(said)
                match = re.fullmatch(pattern, said)
                if match:
                    ends = [match.end(group) for group in listen_to or () if match.group(group)]
                    heard_until = max(ends) if ends else len(said)
                    time.sleep(heard_until / SPOKEN_PER_SECOND)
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

    def __init__(self, orca, names):
        self.orca = orca
        self.names = names
        self.focus = 1
        self.retry_after = 4 * orca.slow

    def press_until(self, name, pattern, what, listen_to=None):
        for _ in range(self.TRIES):
            key(name)
            match = self.orca.wait_for(pattern, what, self.retry_after, listen_to)
            if match:
                return match
        fail(f"Orca did not say {what} after {self.TRIES} presses of {name}")

    def tab_to(self, name, pattern, what, limit=12):
        """Tab (or Shift+Tab) until Orca names the control wanted: after each key, all that
        Orca says about the focus's new place (a group's name, then the control) is heard."""
        for _ in range(limit):
            key(name)
            heard = len(self.orca.heard)
            self.orca.wait_for(r".+", "where the focus went")
            # What more comes about the same move comes at once.
            while self.orca.wait_for(r".+", "more", timeout=0.7):
                pass
            for said in self.orca.heard[heard:]:
                match = re.fullmatch(pattern, said)
                if match:
                    return match
        fail(f"{name} did not lead to {what}")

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
            # Wherever a pressed-again arrow took it, the focus is where Orca says it is. The
            # player knows the board: the card's number is all it listens for.
            heard = self.press_until(arrow, CARD, f"the card after {arrow} from {self.focus}",
                                     ["card"])
            self.focus = int(heard["card"])
        fail(f"the arrows did not lead to card {card}")

    def turn(self):
        """Space on the focused card; returns its picture and whether its pair is found. Space
        again on a card that did turn does nothing. The last pair is heard as the result, which
        comes as the card turns: then the picture is None."""
        turned = (rf"Kort {self.focus}: (?!skjult)(?P<picture>.+?)(?P<found>, fundet)?, "
                  r"række \d, kolonne \d push button\.")
        result = r".*Bravo\.\.\. Tid: (?P<result>\d+) ud af 100.*"
        heard = self.press_until("space", f"{turned}|{result}", f"the picture of card {self.focus}",
                                 ["picture", "found", "result"])
        if heard["result"]:
            return None, True
        picture, found = heard["picture"], heard["found"] is not None
        if picture not in self.names:
            fail(f"card {self.focus} was spoken as '{picture}', no picture of the series")
        return picture, found

    def ask_time(self):
        heard = self.press_until("t", rf"Tid: (\d+) af 100\. Kort {self.focus}: .+", "the time", [1])
        return int(heard.group(1))


def snake_order():
    """The cards row by row, every other row backwards: one arrow from each to the next."""
    order = []
    for row in range(ROWS):
        cards = [row * COLUMNS + column + 1 for column in range(COLUMNS)]
        order += cards if row % 2 == 0 else cards[::-1]
    return order


def play_to_the_end(player):
    """Turns the cards along the board, remembering each picture heard, and pairs every picture
    as soon as both its cards are known. Returns the number of mismatches."""
    seen = {}  # picture -> card, for pictures whose pair is not yet found
    found = set()
    mismatches = 0
    asked = set()
    unknown = iter(snake_order())

    def next_unknown():
        for card in unknown:
            if card not in found and card not in seen.values():
                return card
        return None

    def pair(first, second):
        player.go_to(first)
        player.turn()
        player.go_to(second)
        _, was_found = player.turn()
        if not was_found:
            fail(f"cards {first} and {second} were not called found")
        found.update((first, second))

    while len(found) < COLUMNS * ROWS:
        # Now and then the player asks how much time is left.
        if len(found) in (8, 16) and len(found) not in asked:
            asked.add(len(found))
            print(f"time asked: {player.ask_time()} of 100", flush=True)
        first = next_unknown()
        player.go_to(first)
        picture, _ = player.turn()
        if picture in seen:
            partner = seen.pop(picture)
            player.go_to(partner)
            _, was_found = player.turn()
            if not was_found:
                fail(f"the pair of '{picture}' was not called found")
            found.update((first, partner))
            continue
        seen[picture] = first
        second = next_unknown()
        player.go_to(second)
        other, was_found = player.turn()
        if other is None or other == picture:
            if not was_found:
                fail(f"the pair of '{picture}' was not called found")
            del seen[picture]
            found.update((first, second))
            continue
        if was_found:
            fail(f"card {second} was called found without its pair")
        mismatches += 1
        # Both cards turn back; the player hears it on the card it is on.
        player.orca.wait_for(rf"(Ikke et par)\. Kort {second}: skjult, .+", "'Ikke et par'",
                             listen_to=[1])
        if other in seen:
            pair(seen.pop(other), second)
        else:
            seen[other] = second
    return mismatches


def check_quit_dialog_opens_on_nej(player):
    """Twice: the dialog opens on "Nej", the second time too, after it was left on "Ja"."""
    for showing in range(2):
        player.press_until("ctrl+q", r".*Nej push button\.", f"'Nej' as the quit dialog opens ({showing + 1})")
        if showing == 0:
            player.press_until("Tab", r"Ja push button\.", "'Ja'")
            # Escape answers "Nej" from wherever the focus is.
            key("Escape")
        else:
            key("space")
        player.orca.wait_for(CARD, "the card after the quit dialog")


def set_difficulty(player, keys, expected):
    """Opens the settings panel from the board, moves the difficulty slider by `keys`, hears
    the sounds' check box, and closes the panel; the focus comes back to the card."""
    card = player.focus
    player.tab_to("shift+Tab", r"Indstillinger push button\.", "the settings button")
    player.press_until("space", r"Billedhastighed .+ slider\.", "the picture speed slider")
    player.tab_to("Tab", r"Sværhedsgrad .+ slider\.", "the difficulty slider")
    for slider_key in keys[:-1]:
        key(slider_key)
    player.press_until(keys[-1], rf"{expected} slider\.", f"'{expected}'")
    player.tab_to("Tab", r"Tryk her når du er færdig med at indstille push button\.", "the closing button")
    player.press_until("Tab", r"Lyde check box checked\.", "the sounds' check box")
    player.press_until("shift+Tab", r"Tryk her når du er færdig med at indstille push button\.", "the closing button")
    heard = player.press_until("space", CARD, "the card after the settings panel")
    if int(heard["card"]) != card:
        fail(f"the settings panel gave the focus to card {heard['card']}, not back to {card}")


def check_name_kept(orca):
    orca.wait_for(r".*Skriv dit navn.*", "the name dialog")
    subprocess.run(["xdotool", "type", "--delay", "80", "Ida"], check=True)
    time.sleep(1)
    key("Tab")
    orca.wait_for(r"Færdig push button\.", "'Færdig'")
    key("Tab")
    orca.wait_for(r".*Ida.*", "the name kept in the name box")
    key("Return")
    orca.wait_for(r".*\d+ point, sværhedsgrad 4, Ida.*", "the entry in words in the list")


def main():
    log_path, names_path = sys.argv[1], sys.argv[2]
    slow, game_pid, top_list = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    with open(names_path, encoding="utf-8") as names_file:
        names = {line.strip() for line in names_file if line.strip()}
    orca = OrcaLog(log_path, slow, game_pid)
    started = time.monotonic()
    orca.wait_for(r"Kavoli dialog\.", "the chooser")
    orca.wait_for(r"Vælg BilledeSerie.*", "the chooser's prompt")
    dealt_at = len(orca.log_lines)
    key("Return")
    player = Player(orca, names)
    orca.wait_for(CARD, "the first card")

    check_quit_dialog_opens_on_nej(player)
    set_difficulty(player, ["End"], "Sværhedsgrad 4 af 4, fra Øvede 0 til Begynder 4")
    print(f"time asked: {player.ask_time()} of 100", flush=True)
    mismatches = play_to_the_end(player)
    key("Return")
    check_name_kept(orca)
    with open(top_list, "rb") as entries:
        if b"Ida" not in entries.read():
            fail("the name typed is not in the high-score list")
    print(f"won by ear with {mismatches} mismatches in {time.monotonic() - started:.0f} s")

    # The list window is open beside the game; Escape closes it and the board has the focus.
    key("Escape")
    player.focus = int(orca.wait_for(CARD, "the board again")["card"])
    # A clock of 12 s: its warnings come seconds before the time is up, not in the same breath.
    set_difficulty(player, ["Home", "Prior"], "Sværhedsgrad 0,1 af 4, fra Øvede 0 til Begynder 4")
    key("ctrl+n")
    orca.wait_for(r"Tid: 75 af 100, tre fjerdedele er gået\. .+", "the first clock warning")
    orca.wait_for(r"Tid: 90 af 100, skynd dig\. .+", "the second clock warning")
    orca.wait_for(r".*Desværre! Tiden er gået! Du fandt: 0 par.*", "the loss")
    key("Return")

    warned = [said for said in orca.heard if re.search(r"\b(alert|advarsel)\b", said, re.I)]
    if warned:
        fail(f"a message was announced as a warning: {warned[0]}")
    spoken_since_deal = orca.log_lines[dealt_at:]
    percent = [line for line in spoken_since_deal if "SPEECH OUTPUT" in line and "percent" in line]
    if percent:
        fail(f"the clock was read out as a percentage: {percent[0]}")
    dropped = [line for line in spoken_since_deal if "bad content sent to speak()" in line]
    if dropped:
        fail(f"Orca dropped an announcement: {dropped[0]}")


main()
