#!/usr/bin/python3
"""Reads the running game's accessibility tree through AT-SPI, as a screen reader does.

Usage: screen_reader_tree.py PID SERIES_FOLDER SLOW
PID is the game's process; SERIES_FOLDER the folder of the series that Enter deals
(its navne.txt names the pictures); SLOW multiplies the waits.

The chooser is answered with Enter; then every tool-bar button, the clock counter and
the 24 face-down cards must be named by their short places, and Space on the focused first card must tell the screen reader the
card's picture.
"""

import subprocess
import sys

import pyatspi
from gi.repository import GLib

from atspi_kit import application, descendants, fail, wait_for

TOOL_BAR = [
    "Bland billederne og start nyt spil",
    "Vis alle billederne nu",
    "Musik",
    "Indstillinger",
    "Vælg billedeserie",
    "De bedste Kavoli'er",
    "Om Kavoli",
    "Afslut Kavoli",
]


def nodes(root):
    """Every object under root, as (role name, name, object)."""
    return [(node.getRoleName(), node.name, node) for node in descendants(root)]


def names_by_role(app):
    found = {}
    for role, name, _ in nodes(app):
        found.setdefault(role, set()).add(name)
    return found


def main():
    pid, series_folder, slow = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    with open(f"{series_folder}/navne.txt", encoding="utf-8") as names_file:
        picture_names = [line.strip() for line in names_file if line.strip()]

    app = wait_for("the program on the accessibility bus", lambda: application(pid), 20 * slow)
    wait_for(
        "the chooser 'Kavoli' in the tree",
        lambda: any(name == "Kavoli" for _, name, _ in nodes(app)),
        20 * slow,
    )
    subprocess.run(["xdotool", "key", "Return"], check=True)

    # The first card has the focus and tells the deal; the others say their short place.
    places = {f"{'ABCDEF'[(card - 1) % 6]}{(card - 1) // 6 + 1}" for card in range(2, 25)}
    face_down = places | {"Kortene er delt ud, A1"}
    roles = wait_for(
        "24 face-down cards named by their short place, 'A1' to 'F4'",
        lambda: (lambda r: r if face_down <= r.get("filler", set()) else None)(names_by_role(app)),
        20 * slow,
    )
    missing = [hint for hint in TOOL_BAR if hint not in roles.get("push button", set())]
    if missing:
        fail(f"tool-bar buttons without their names: {missing}; buttons: {roles.get('push button')}")
    counters = {name for name in roles.get("label", set()) if name.startswith("Tid: ")}
    if "Tid: 0 af 100" not in counters and "Tid: 1 af 100" not in counters:
        fail(f"no clock counter named 'Tid: 0 af 100'; labels: {roles.get('label')}")
    print(f"named: {len(TOOL_BAR)} tool-bar buttons, 24 cards, the clock counter")

    # Space on the focused card turns it; the screen reader is told of the card anew, by a
    # focus event, and hears its new name.
    announced = []

    def on_focus(event):
        name = event.source.name if event.source is not None else ""
        if name in picture_names:
            announced.append(name)
            pyatspi.Registry.stop()

    def press_space():
        window = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Kavoli version 1.0$"],
            capture_output=True, text=True, check=True,
        ).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        subprocess.run(["xdotool", "key", "space"], check=True)
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_focus, "focus:")
    GLib.timeout_add(500, press_space)
    GLib.timeout_add_seconds(15 * slow, give_up)
    pyatspi.Registry.start()
    if not announced:
        fail("Space on the first card told the screen reader of no picture of its series")
    print(f"announced: {announced[0]}")


main()
