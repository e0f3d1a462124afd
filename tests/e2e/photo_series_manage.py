#!/usr/bin/python3
"""Drives kavoli-serie's window as a family would, and reads the game's chooser, through AT-SPI.

Usage:
  photo_series_manage.py maker PID GAME_DIR PHOTO SLOW
      In the maker's window, which writes into GAME_DIR: open the series Familie, give card 3 the photo PHOTO and the name
      "Haven", save, rename the series to "Familien Sørensen", and delete the series Ferie.
  photo_series_manage.py given PID SLOW PHOTO...
      The window, started with PHOTO... as a file manager starts it, shows them in its places:
      named by their files, or marked as without a name where a camera named the file.
  photo_series_manage.py chooser PID SLOW NAME...
      The game's chooser must list exactly NAME... .
Clicks go through the X server at the places AT-SPI gives; texts are typed through AT-SPI.
"""

import subprocess
import sys

import pyatspi

from atspi_kit import application, descendants as nodes, fail, wait_for


def find(root, role, name=None, starts=None):
    """The first showing object under root of that role and name (or name's start)."""
    for node in nodes(root):
        if node.getRoleName() != role:
            continue
        if name is not None and node.name != name:
            continue
        if starts is not None and not node.name.startswith(starts):
            continue
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        return node
    return None


def click(node):
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(
        ["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"],
        check=True,
    )


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def type_into(node, value):
    node.queryEditableText().setTextContents(value)


def list_items(app, list_name):
    box = find(app, "list", list_name)
    return [item.name for item in box] if box is not None else None


def window(app, title):
    for node in app:
        if node is not None and node.name == title:
            return node
    return None


def names_of(folder):
    try:
        with open(f"{folder}/navne.txt", encoding="utf-8") as names:
            return [line.rstrip("\n") for line in names]
    except OSError:
        return []


def maker(pid, game_dir, photo, slow):
    app = wait_for("kavoli-serie on the accessibility bus", lambda: application(pid), 20 * slow)
    wait_for(
        "'Dine billedserier' listing Familie and Ferie",
        lambda: list_items(app, "Dine billedserier") == ["Familie", "Ferie"],
        20 * slow,
    )
    click(find(app, "list item", "Familie"))
    click(find(app, "push button", "Åbn"))
    wait_for(
        "the twelve pictures of Familie in the window",
        lambda: all(
            find(app, "filler", f"Billede {n}: bil{n}@2x.bmp") or
            find(app, "panel", f"Billede {n}: bil{n}@2x.bmp")
            for n in range(1, 13)
        ),
        20 * slow,
    )
    name_field = find(app, "text", "Navn på billedserien")
    if text_of(name_field) != "Familie":
        fail(f"the series' name field holds '{text_of(name_field)}'")
    print("opened: Familie, twelve pictures")

    # Card 3 gets another photo, by the file dialog, and another name.
    slot3 = find(app, "filler", starts="Billede 3:") or find(app, "panel", starts="Billede 3:")
    click(slot3)
    click(find(app, "push button", "Skift billede"))
    dialog = wait_for("the file dialog 'Vælg billeder'", lambda: window(app, "Vælg billeder"),
                      10 * slow)
    # Typed into Qt's dialog's file name field, as a family may.
    file_name = wait_for("the file dialog's file name field",
                         lambda: find(dialog, "text", "Filnavn:"), 10 * slow)
    type_into(file_name, photo)
    click(find(dialog, "push button", "Åbn"))
    wait_for("card 3 showing the new photo",
             lambda: find(app, "filler", starts="Billede 3: haven.jpg") or
             find(app, "panel", starts="Billede 3: haven.jpg"),
             10 * slow)
    type_into(find(app, "text", "Hvad viser billede 3?"), "Haven")
    click(find(app, "push button", "Gem"))
    wait_for("the series saved with card 3's new name",
             lambda: names_of(f"{game_dir}/Familie")[2:3] == ["Haven"], 20 * slow)
    print("saved: card 3 as 'Haven' with another photo")

    click(find(app, "push button", "Omdøb"))
    rename = wait_for("the dialog 'Omdøb billedserie'", lambda: window(app, "Omdøb billedserie"),
                      10 * slow)
    type_into(find(rename, "text"), "Familien Sørensen")
    click(find(rename, "push button", "Omdøb"))
    wait_for(
        "the list with 'Familien Sørensen' and 'Ferie'",
        lambda: list_items(app, "Dine billedserier") == ["Familien Sørensen", "Ferie"],
        10 * slow,
    )
    print("renamed: Familie to Familien Sørensen")

    click(find(app, "list item", "Ferie"))
    click(find(app, "push button", "Slet"))
    question = wait_for(
        "the question about deleting Ferie",
        lambda: next(
            (
                node
                for node in app
                if node is not None
                and any("Vil du slette billedserien Ferie?" in (label.name or "")
                        for label in nodes(node) if label.getRoleName() == "label")
            ),
            None,
        ),
        10 * slow,
    )
    click(find(question, "push button", "Slet"))
    wait_for(
        "the list with only 'Familien Sørensen'",
        lambda: list_items(app, "Dine billedserier") == ["Familien Sørensen"],
        10 * slow,
    )
    print("deleted: Ferie")


def shown_list(node):
    """A list in sight: the closed drop-downs of the settings panel hold lists too."""
    return node.getRoleName() == "list" and node.getState().contains(pyatspi.STATE_SHOWING)


def chooser(pid, slow, expected):
    app = wait_for("the game on the accessibility bus", lambda: application(pid), 20 * slow)
    listed = wait_for(
        "the chooser's list of series",
        lambda: (lambda items: items if items else None)(
            [item.name for box in nodes(app) if shown_list(box) for item in box]
        ),
        20 * slow,
    )
    if listed != expected:
        fail(f"the chooser lists {listed}, not {expected}")
    print(f"chooser lists: {listed}")


def given(pid, slow, photos):
    """The window started as a file manager starts it shows the photos, named or marked."""
    app = wait_for("kavoli-serie on the accessibility bus", lambda: application(pid), 20 * slow)
    for number, photo in enumerate(photos, start=1):
        file_name = photo.rsplit("/", 1)[-1]
        wait_for(
            f"place {number} showing {file_name}",
            lambda: find(app, "filler", starts=f"Billede {number}: {file_name}")
            or find(app, "panel", starts=f"Billede {number}: {file_name}"),
            20 * slow,
        )
    fields = [text_of(find(app, "text", f"Hvad viser billede {n}?")) for n in (1, 2, 3)]
    marked = [
        (find(app, "filler", starts=f"Billede {n}:") or find(app, "panel", starts=f"Billede {n}:"))
        .name.endswith("uden navn")
        for n in (1, 2, 3)
    ]
    print(f"given photos: names {fields}, marked as unnamed {marked}")
    if fields != ["", "Bedstemor 80 år", ""] or marked != [True, False, True]:
        fail("the photos given were not named as their files say")


def main():
    mode = sys.argv[1]
    if mode == "maker":
        maker(int(sys.argv[2]), sys.argv[3], sys.argv[4], int(sys.argv[5]))
    elif mode == "given":
        given(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:])
    elif mode == "chooser":
        chooser(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:])
    else:
        fail(f"unknown mode {mode}")


main()
