"""Shared by the end-to-end runs that read the program through the accessibility bus (AT-SPI):
failing with a message, finding the program by its process, walking its tree, and waiting."""
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass  # an application that left the bus meanwhile
    return None


def descendants(root):
    """Every object under root."""
    found = []
    pending = [root]
    while pending:
        node = pending.pop()
        for child in node:
            if child is not None:
                found.append(child)
                pending.append(child)
    return found


def wait_for(what, check, seconds):
    """check()'s first true result within seconds, looking again every 0.2 s; fails after."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            result = check()
        except GLib.Error:
            result = None  # the tree changed under the walk: look again
        if result:
            return result
        if time.monotonic() > deadline:
            fail(f"{what} within {seconds} s")
        time.sleep(0.2)
