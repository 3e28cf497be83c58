#!/usr/bin/env python3
"""Makes the player's five built-in sounds: start, select, click, change, exit.

Each is a complete WAVE file, PCM, mono, 8 bits, 12000 samples per second,
written into resources/sounds/ (or the folder given as the only argument).
The sounds are synthesised from decaying sine partials with short fades, with
no randomness, so running the script again gives the same bytes. Standard
library only:  python3 tools/make_sounds.py [out-folder]
"""

import math
import os
import sys
import wave

RATE = 12000


def note(freq):
    """Frequency of a note given as semitones above A4 (440 Hz)."""
    return 440.0 * 2.0 ** (freq / 12.0)


def bell(buf, start, freq, length, amp, decay, partials=((1.0, 1.0), (2.0, 0.25), (3.0, 0.08))):
    """Adds a struck tone: sine partials (ratio, level), 3 ms attack, exponential decay."""
    first = int(start * RATE)
    count = int(length * RATE)
    attack = int(0.003 * RATE)
    for i in range(count):
        j = first + i
        if j >= len(buf):
            break
        t = i / RATE
        env = amp * math.exp(-t / decay)
        if i < attack:
            env *= i / attack
        value = 0.0
        for ratio, level in partials:
            f = freq * ratio
            if f < RATE / 2 * 0.9:  # keep every partial well below half the sample rate
                # Higher partials die away faster, which keeps the tail soft.
                value += level * math.exp(-t * (ratio - 1.0) * 8.0) * math.sin(2.0 * math.pi * f * t)
        buf[j] += env * value


def tick(buf, f_from, f_to, length, amp, decay):
    """Adds a short tone whose pitch slides from f_from to f_to."""
    phase = 0.0
    count = int(length * RATE)
    attack = int(0.002 * RATE)
    for i in range(min(count, len(buf))):
        t = i / RATE
        f = f_from + (f_to - f_from) * (i / count)
        phase += 2.0 * math.pi * f / RATE
        env = amp * math.exp(-t / decay)
        if i < attack:
            env *= i / attack
        buf[i] += env * (math.sin(phase) + 0.2 * math.sin(2.0 * phase))


def finish(buf, fade=0.02):
    """Fades the last `fade` seconds to silence and turns the samples into unsigned bytes."""
    n = len(buf)
    fade_n = int(fade * RATE)
    out = bytearray(n)
    for i, v in enumerate(buf):
        if i >= n - fade_n:
            v *= (n - i) / fade_n
        s = int(math.floor(128.0 + 127.0 * v + 0.5))
        out[i] = min(255, max(0, s))
    return bytes(out)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def make_start():
    # A rising major arpeggio (C5 E5 G5 C6).
    buf = silence(0.80)
    for k, semis in enumerate((3, 7, 10, 15)):
        bell(buf, 0.085 * k, note(semis), 0.80, 0.22, 0.22)
    return finish(buf, 0.06)


def make_select():
    # A soft, very short blip.
    buf = silence(0.05)
    tick(buf, 1320.0, 1480.0, 0.05, 0.30, 0.012)
    return finish(buf, 0.01)


def make_click():
    # A short wooden "tock" that drops in pitch.
    buf = silence(0.09)
    tick(buf, 1050.0, 650.0, 0.09, 0.55, 0.018)
    return finish(buf, 0.015)


def make_change():
    # Two rising notes (G5 D6).
    buf = silence(0.40)
    bell(buf, 0.0, note(10), 0.40, 0.30, 0.12)
    bell(buf, 0.09, note(17), 0.31, 0.30, 0.12)
    return finish(buf, 0.04)


def make_exit():
    # A falling arpeggio (C6 G5 E5 C5).
    buf = silence(0.70)
    for k, semis in enumerate((15, 10, 7, 3)):
        bell(buf, 0.08 * k, note(semis), 0.70, 0.22, 0.18)
    return finish(buf, 0.06)


SOUNDS = {
    "start.wav": make_start,
    "select.wav": make_select,
    "click.wav": make_click,
    "change.wav": make_change,
    "exit.wav": make_exit,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS.items():
        frames = make()
        with wave.open(os.path.join(out_dir, name), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(1)
            w.setframerate(RATE)
            w.writeframes(frames)
        print(f"{name}: {len(frames)} samples")


if __name__ == "__main__":
    main()
