"""How long a sentence is heard when Orca says it in Danish: espeak-ng's render at its default
rate (Orca's default rate is the speech server's), times what the server adds. Shared by the
player of e2e_orca_game and bench/spoken_game_time.py."""

import functools
import subprocess
import tempfile
import wave

# What speech-dispatcher adds to espeak-ng's own render of a sentence. Measured once, on
# 18 December 2026: speech-dispatcher 0.11.4 with its espeak-ng module at its default rate and
# the language "da", its ALSA output led into a file (an .asoundrc with a "file" plugin over
# the "null" device), and spd-say -w said 15 of the game's sentences one by one; the audio each
# added to the file against `espeak-ng -v da -w` of the same text: 1.04 to 1.12, 1.057 over
# all 15 (21.9 s against 20.7 s). Rounded up to 1.1 for the spread and for the server's
# hand-over from one message to the next, which a file does not show.
SPEECH_SERVER_FACTOR = 1.1


@functools.lru_cache(maxsize=None)
def rendered_seconds(text):
    """The length of espeak-ng's Danish render of `text`."""
    with tempfile.NamedTemporaryFile(suffix=".wav") as out:
        subprocess.run(["espeak-ng", "-v", "da", "-w", out.name, text], check=True,
                       stderr=subprocess.DEVNULL)
        with wave.open(out.name) as render:
            return render.getnframes() / render.getframerate()


def spoken_seconds(text, factor=SPEECH_SERVER_FACTOR):
    """How long `text` is heard through the speech server."""
    return rendered_seconds(text) * factor
