#!/usr/bin/python3
"""Plays a whole game by ear, as a blind child with Orca does, and wins it at "Begynder" with at
least a quarter of the clock left: everything the player knows comes from what Orca said (its
debug log). The player listens to every sentence to its end, one after the other as the speech
server queues them, and reacts 0.5 s after the last has ended; it moves by arrows, turns cards
with Space, remembers every card it heard, and asks for the time with T. A sentence lasts as long
as espeak-ng speaks it in Danish, through the speech server (spoken_length.py).

On the way it checks the chooser's prompt, the quit dialog opening on "Nej" twice, the focus
coming back from the settings panel, the news of a new deal, the name kept after Tab, Tab, and no
word of warning for a result. A second, quick game lets the clock run out, for its two warnings
and the loss. Every utterance is printed as it comes.

Usage: orca_game.py ORCA_LOG NAMES_FILE SLOW GAME_PID TOP_LIST
"""

import os
import re
import subprocess
import sys
import time

from orca_player import CARD, DEALT, Board, OrcaLog, Player, fail, key

# The full board: six columns, four rows.
BOARD = Board(6, 4)
# The result at "Begynder" must leave a quarter of the clock.
WORST_RESULT = 75
# The last pair is heard as the result.
RESULT = r".*Bravo\.\.\. Tid: (?P<result>\d+) ud af 100.*"


def play_to_the_end(player):
    """Turns the cards along the board, remembering each picture heard, and pairs every picture
    as soon as both its cards are known. Returns the result as heard (a match of RESULT) and
    the number of mismatches."""
    seen = {}  # picture -> card, for pictures whose pair is not yet found
    found = set()
    mismatches = 0
    asked = set()
    unknown = iter(BOARD.snake_order())

    def next_unknown():
        for card in unknown:
            if card not in found and card not in seen.values():
                return card
        return None

    def second_of_pair(first, second):
        """Turns `second`, the partner of `first`; returns the result if it was the last."""
        player.go_to(second)
        picture, pair = player.turn()
        if picture is None:
            return pair
        if not pair:
            fail(f"cards {first} and {second} were not called a pair")
        found.update((first, second))
        return None

    while True:
        # Now and then the player asks how much time is left.
        if len(found) in (8, 16) and len(found) not in asked:
            asked.add(len(found))
            print(f"time asked: {player.ask_time()} of 100", flush=True)
        first = next_unknown()
        player.go_to(first)
        picture, _ = player.turn()
        if picture in seen:
            result = second_of_pair(first, seen.pop(picture))
            if result is not None:
                return result, mismatches
            continue
        seen[picture] = first
        second = next_unknown()
        player.go_to(second)
        other, pair = player.turn()
        if other is None:
            return pair, mismatches
        if other == picture:
            if not pair:
                fail(f"the pair of '{picture}' was not called a pair")
            del seen[picture]
            found.update((first, second))
            continue
        if pair:
            fail(f"card {second} was called a pair without its partner")
        mismatches += 1
        # Both cards turn back; the player hears it on the card it is on, and nothing more.
        player.orca.wait_for(r"Ikke et par\.?", "'Ikke et par'")
        if other in seen:
            partner = seen.pop(other)
            player.go_to(partner)
            player.turn()
            result = second_of_pair(partner, second)
            if result is not None:
                return result, mismatches
        else:
            seen[other] = second


def check_quit_dialog_opens_on_nej(player):
    """Twice: the dialog opens on "Nej", the second time too, after it was left on "Ja"."""
    for showing in range(2):
        player.press_until("ctrl+q", r".*Nej trykknap\.", f"'Nej' as the quit dialog opens ({showing + 1})")
        if showing == 0:
            player.press_until("Tab", r"Ja trykknap\.", "'Ja'")
            # Escape answers "Nej" from wherever the focus is.
            key("Escape")
        else:
            key("space")
        player.orca.wait_for(CARD, "the card after the quit dialog")


def set_difficulty(player, keys, expected):
    """Opens the settings panel from the board, moves the difficulty slider by `keys`, hears
    the sounds' check box, and closes the panel; the focus comes back to the card."""
    card = player.focus
    player.tab_to("shift+Tab", r"Indstillinger trykknap\.", "the settings button")
    player.press_until("space", r"Billedhastighed .+ skyder\.", "the picture speed slider")
    player.tab_to("Tab", r"Sværhedsgrad .+ skyder\.", "the difficulty slider")
    for slider_key in keys[:-1]:
        key(slider_key)
    player.press_until(keys[-1], rf"{expected} skyder\.", f"'{expected}'")
    player.tab_to("Tab", r"Tryk her når du er færdig med at indstille trykknap\.", "the closing button")
    player.press_until("Tab", r"Lyde afkrydsningsboks tilvalgt\.", "the sounds' check box")
    player.press_until("shift+Tab", r"Tryk her når du er færdig med at indstille trykknap\.", "the closing button")
    heard = player.press_until("space", CARD, "the card after the settings panel")
    if BOARD.card_at(heard["place"]) != card:
        fail(f"the settings panel gave the focus to {heard['place']}, not back to card {card}")


def check_name_kept(orca):
    orca.wait_for(r".*Skriv dit navn.*", "the name dialog")
    subprocess.run(["xdotool", "type", "--delay", "80", "Ida"], check=True)
    time.sleep(1)
    key("Tab")
    orca.wait_for(r"Færdig trykknap\.", "'Færdig'")
    key("Tab")
    orca.wait_for(r".*Ida.*", "the name kept in the name box")
    key("Return")
    orca.wait_for(r".*\d+ point, sværhedsgrad 4, Ida.*", "the entry in words in the list")


def new_deal(player):
    """Ctrl+N: the player hears that the cards are dealt, and where the focus is."""
    player.press_until("ctrl+n", DEALT, "that the cards are dealt")
    player.focus = 1


def main():
    log_path, names_path = sys.argv[1], sys.argv[2]
    slow, game_pid, top_list = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    with open(names_path, encoding="utf-8") as names_file:
        names = {line.strip() for line in names_file if line.strip()}
    orca = OrcaLog(log_path, slow, game_pid)
    orca.wait_for(r"Kavoli dialog\.", "the chooser")
    orca.wait_for(r"Vælg BilledeSerie.*", "the chooser's prompt")
    dealt_at = len(orca.log_lines)
    key("Return")
    player = Player(orca, names, BOARD, RESULT)
    orca.wait_for(DEALT, "that the cards are dealt, after the chooser")

    check_quit_dialog_opens_on_nej(player)
    set_difficulty(player, ["End"], "Sværhedsgrad 4 af 4, fra Øvede 0 til Begynder 4")
    # The game is timed from its own deal, at "Begynder".
    new_deal(player)
    started = time.monotonic()
    heard, mismatches = play_to_the_end(player)
    result = int(heard["result"])
    seconds = time.monotonic() - started
    print(f"won by ear at Begynder: result {result} of 100, {mismatches} mismatches, {seconds:.0f} s")
    if result > WORST_RESULT and os.environ.get("ORCA_GAME_BOUND") != "off":
        fail(f"the game took {result} of 100 at Begynder, more than {WORST_RESULT}")
    key("Return")
    check_name_kept(orca)
    with open(top_list, "rb") as entries:
        if b"Ida" not in entries.read():
            fail("the name typed is not in the high-score list")

    # The list window is open beside the game; Escape closes it and the board has the focus.
    key("Escape")
    player.focus = BOARD.card_at(orca.wait_for(CARD, "the board again")["place"])
    # A clock of 12 s: its warnings come seconds before the time is up, not in the same breath.
    set_difficulty(player, ["Home", "Prior"], "Sværhedsgrad 0,1 af 4, fra Øvede 0 til Begynder 4")
    key("ctrl+n")
    orca.wait_for(r"Tid 75 af 100\.?", "the first clock warning")
    orca.wait_for(r"Tid 90 af 100, skynd dig\.?", "the second clock warning")
    orca.wait_for(r".*Desværre! Tiden er gået! Du fandt: 0 par.*", "the loss")
    key("Return")

    warned = [said for said in orca.heard if re.search(r"\b(alert|advarsel)\b", said, re.I)]
    if warned:
        fail(f"a message was announced as a warning: {warned[0]}")
    spoken_since_deal = orca.log_lines[dealt_at:]
    percent = [line for line in spoken_since_deal if "SPEECH OUTPUT" in line and "procent" in line]
    if percent:
        fail(f"the clock was read out as a percentage: {percent[0]}")
    dropped = [line for line in spoken_since_deal if "bad content sent to speak()" in line]
    if dropped:
        fail(f"Orca dropped an announcement: {dropped[0]}")


main()
