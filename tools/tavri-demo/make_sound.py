#!/usr/bin/env python3
"""Writes the program's short sounds, 16-bit mono PCM:

    make_sound.py OUT           "bip.wav" of the demo installation: a soft two-note chime
    make_sound.py --beep OUT    the program's beep: one short plain note
"""
import math
import os
import struct
import sys
import tempfile
import wave

RATE = 22050

# Each sound: its notes (frequency, start in seconds), its length, how fast each note
# dies away and its loudness.
CHIME = ([(880.0, 0.0), (1318.5, 0.11)], 0.45, 9.0, 0.35)   # A5, then E6 a little later
BEEP = ([(740.0, 0.0)], 0.16, 14.0, 0.45)                   # F#5, short


def samples(sound):
    notes, length, decay, loudness = sound
    count = int(RATE * length)
    for i in range(count):
        t = i / RATE
        value = 0.0
        for frequency, start in notes:
            if t >= start:
                age = t - start
                attack = min(1.0, age / 0.005)
                value += attack * math.exp(-age * decay) * math.sin(2 * math.pi * frequency * age)
        fade = min(1.0, (length - t) / 0.02)
        yield int(max(-1.0, min(1.0, loudness * value * fade)) * 32767)


def main(argv):
    sound = CHIME
    if len(argv) == 3 and argv[1] == "--beep":
        sound = BEEP
        argv = argv[1:]
    if len(argv) != 2:
        sys.stderr.write("Uso: make_sound.py [--beep] USCITA\n")
        return 2
    folder = os.path.dirname(os.path.abspath(argv[1]))
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-")
    os.close(fd)
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples(sound)))
    os.chmod(tmp, 0o644)
    os.replace(tmp, argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
