#!/usr/bin/env python3
"""Makes every sound of the game from scratch: short effect cues as 16-bit mono
WAV and two music loops as OGG (through oggenc of Debian's vorbis-tools, falling
back to WAV without it). Only the standard library; the same run always writes
the same bytes for the WAV files.

    python3 tools/sounds/make_sounds.py [--out content/sounds]
"""
import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TAU = 2.0 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, sound, at=0.0, gain=1.0):
    start = int(at * RATE)
    need = start + len(sound)
    if len(into) < need:
        into.extend([0.0] * (need - len(into)))
    for i, s in enumerate(sound):
        into[start + i] += s * gain
    return into


def envelope(n, attack, release, curve=3.0):
    """Attack in seconds, then an exponential-ish fall to zero at the end: no clicks."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            e = i / a
        else:
            e = 1.0
        left = n - i
        if left < r:
            e *= (left / r) ** 0.5
        t = (i - a) / max(1, n - a) if i >= a else 0.0
        e *= math.exp(-curve * t)
        out.append(e)
    return out


def tone(freq, seconds, kind="sine", attack=0.004, release=0.03, curve=3.0, glide=None, vibrato=0.0):
    """A shaped note; `glide` is the end frequency of a smooth slide."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release, curve)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq if glide is None else freq * (glide / freq) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.5 * i / RATE)
        phase += TAU * f / RATE
        if kind == "sine":
            s = math.sin(phase)
        elif kind == "soft":  # a warm tone: fundamental plus a little second and third
            s = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
            s /= 1.42
        elif kind == "bell":
            s = math.sin(phase) + 0.5 * math.sin(2.76 * phase) * math.exp(-6 * t) + 0.25 * math.sin(5.4 * phase) * math.exp(-10 * t)
            s /= 1.75
        elif kind == "square":  # band-limited: odd harmonics up to a few kHz
            s = 0.0
            k = 1
            while k * f < 5000 and k < 15:
                s += math.sin(k * phase) / k
                k += 2
            s *= 0.8
        else:
            raise ValueError(kind)
        out.append(s * env[i])
    return out


def noise(seconds, attack=0.002, release=0.03, curve=4.0, lowpass=0.2, seed=1):
    """Filtered noise (a one-pole low pass: smaller `lowpass` is darker)."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, release, curve)
    out = []
    y = 0.0
    for i in range(n):
        y += lowpass * (rnd.uniform(-1.0, 1.0) - y)
        out.append(y * env[i])
    peak = max(1e-9, max(abs(s) for s in out))
    return [s / peak for s in out]


def normalise(samples, peak=0.8):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def fade_edges(samples, seconds=0.004):
    n = min(len(samples) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def note(name):
    """'A4' style names to hertz."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((base + 12 * (octave - 4)) / 12.0)


# ---------------------------------------------------------------- the cues

def cue_pickup():
    # A bright wooden "tock" with a little upward chirp; the game raises its pitch with the stack.
    s = tone(note("E5"), 0.12, "soft", curve=5.0, glide=note("A5"))
    mix(s, noise(0.03, lowpass=0.35, seed=2), 0.0, 0.25)
    return s


def cue_step():
    # A plank set down: a low knock and a short woody body.
    s = tone(180.0, 0.16, "soft", curve=6.0, glide=120.0)
    mix(s, noise(0.05, lowpass=0.12, seed=3, curve=6.0), 0.0, 0.6)
    mix(s, tone(note("C5"), 0.08, "sine", curve=5.0), 0.01, 0.25)
    return s


def cue_stairs_complete():
    # A rising arpeggio with a bell on top.
    s = []
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        mix(s, tone(note(n), 0.35, "bell", curve=3.5), 0.07 * i, 0.6)
    return s


def cue_knockdown():
    # A thump and a falling "bwoop".
    s = tone(160.0, 0.3, "soft", curve=3.0, glide=55.0)
    mix(s, noise(0.12, lowpass=0.08, seed=4, curve=5.0), 0.0, 0.9)
    mix(s, tone(note("A4"), 0.28, "sine", curve=2.0, glide=note("D4"), vibrato=0.02), 0.05, 0.35)
    return s


def cue_geyser():
    # A gush of water: noise that swells and fades, with a rising whistle.
    s = noise(0.7, attack=0.08, release=0.25, curve=2.0, lowpass=0.25, seed=5)
    s = [v * 0.7 for v in s]
    mix(s, tone(300.0, 0.6, "sine", attack=0.05, curve=2.0, glide=900.0), 0.02, 0.2)
    return s


def cue_platform_crack():
    # Creaks and a crack: a few short dark noise ticks.
    s = []
    for i, at in enumerate([0.0, 0.07, 0.12, 0.2]):
        mix(s, noise(0.04, lowpass=0.5, seed=10 + i, curve=7.0), at, 0.8 - 0.12 * i)
    mix(s, tone(110.0, 0.25, "soft", curve=4.0, glide=90.0), 0.0, 0.3)
    return s


def cue_platform_fall():
    # A heavy drop: a downward sweep and a dull landing.
    s = tone(300.0, 0.35, "soft", curve=1.5, glide=70.0)
    mix(s, noise(0.25, lowpass=0.06, seed=20, curve=4.0), 0.28, 0.9)
    return s


def cue_boost():
    # A whoosh up: a fast rising sweep with a shimmer.
    s = tone(note("C5"), 0.35, "square", attack=0.01, curve=2.5, glide=note("C7"))
    s = [v * 0.35 for v in s]
    mix(s, noise(0.35, attack=0.05, curve=3.0, lowpass=0.4, seed=30), 0.0, 0.3)
    return s


def cue_coin():
    # The classic two-note coin: B5 then E6.
    s = tone(note("B5"), 0.07, "square", curve=0.5, release=0.01)
    s = [v * 0.5 for v in s]
    mix(s, [v * 0.5 for v in tone(note("E6"), 0.3, "square", curve=4.0)], 0.07)
    return s


def cue_win():
    # A short fanfare: a major arpeggio and a held chord.
    s = []
    melody = [("G4", 0.0, 0.16), ("C5", 0.14, 0.16), ("E5", 0.28, 0.16), ("G5", 0.42, 0.9)]
    for n, at, length in melody:
        mix(s, tone(note(n), length, "square", attack=0.01, curve=2.0), at, 0.3)
        mix(s, tone(note(n) * 2, length, "bell", curve=3.0), at, 0.2)
    for n in ["C4", "E4", "G4"]:
        mix(s, tone(note(n), 0.9, "soft", attack=0.03, curve=1.5), 0.42, 0.25)
    return s


def cue_lose():
    # A drooping three-note sting.
    s = []
    for i, n in enumerate(["E4", "D#4", "D4"]):
        mix(s, tone(note(n), 0.22, "soft", attack=0.01, curve=2.0), 0.2 * i, 0.5)
    mix(s, tone(note("C#4"), 0.7, "soft", attack=0.01, curve=2.0, vibrato=0.015, glide=note("A#3")), 0.6, 0.5)
    return s


def cue_click():
    # A soft UI pop.
    s = tone(note("A5"), 0.05, "sine", attack=0.001, curve=6.0, glide=note("E5"), release=0.01)
    mix(s, noise(0.012, lowpass=0.6, seed=40, curve=8.0, release=0.005), 0.0, 0.2)
    return s


CUES = {
    "pickup": cue_pickup,
    "step": cue_step,
    "stairs_complete": cue_stairs_complete,
    "knockdown": cue_knockdown,
    "geyser": cue_geyser,
    "platform_crack": cue_platform_crack,
    "platform_fall": cue_platform_fall,
    "boost": cue_boost,
    "coin": cue_coin,
    "win": cue_win,
    "lose": cue_lose,
    "click": cue_click,
}


# ---------------------------------------------------------------- the music

def music_loop(chords, bpm, bars_per_chord, lead, bass_kind, pad_gain, lead_gain, seed):
    """Chords as lists of note names, one per `bars_per_chord` bars of 4 beats; the
    loop's length is exact so it repeats without a seam (every note ends inside)."""
    beat = 60.0 / bpm
    bar = 4 * beat
    total = len(chords) * bars_per_chord * bar
    out = [0.0] * int(total * RATE)
    rnd = random.Random(seed)
    for ci, chord in enumerate(chords):
        t0 = ci * bars_per_chord * bar
        # A soft pad on the chord, one swell per bar.
        for b in range(bars_per_chord):
            for n in chord:
                mix(out, tone(note(n), bar * 0.98, "soft", attack=0.25, release=0.3, curve=0.8), t0 + b * bar, pad_gain)
        # A bass note on beats one and three.
        root = note(chord[0]) / 2
        for b in range(bars_per_chord * 2):
            mix(out, tone(root, beat * 1.5, bass_kind, attack=0.01, release=0.08, curve=2.5), t0 + b * 2 * beat, 0.35)
        # A light melody from the chord's notes, an eighth-note pattern with rests.
        for step in range(bars_per_chord * 8):
            if lead[step % len(lead)] == ".":
                continue
            pick = chord[int(lead[step % len(lead)]) % len(chord)]
            f = note(pick) * 2
            if rnd.random() < 0.15:
                f *= 2 ** (2 / 12.0)  # a passing tone now and then
            mix(out, tone(f, beat * 0.45, "bell", attack=0.004, curve=4.0), t0 + step * beat / 2, lead_gain)
    out = out[: int(total * RATE)]
    return normalise(out, 0.6)


def music_menu():
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    return music_loop(chords, 84, 2, "0.1.2...2.1.0...", "sine", 0.16, 0.22, 7)


def music_race():
    chords = [["D4", "F#4", "A4"], ["B3", "D4", "F#4"], ["G3", "B3", "D4"], ["A3", "C#4", "E4"]]
    return music_loop(chords, 118, 2, "0120.21.0210.12.", "soft", 0.12, 0.26, 11)


MUSIC = {"music_menu": music_menu, "music_race": music_race}


# ---------------------------------------------------------------- files

def write_wav(path, samples):
    frames = bytearray()
    for s in samples:
        v = max(-1.0, min(1.0, s))
        frames += struct.pack("<h", int(round(v * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def write_ogg(path, samples):
    """OGG through oggenc; False when it is not installed."""
    encoder = shutil.which("oggenc")
    if encoder is None:
        return False
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "in.wav")
        write_wav(source, samples)
        subprocess.run([encoder, "-Q", "-q", "3", "--serial", "1", "-o", path, source], check=True)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in CUES.items():
        samples = fade_edges(normalise(make(), 0.8))
        write_wav(os.path.join(args.out, name + ".wav"), samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")
    for name, make in MUSIC.items():
        samples = make()
        path = os.path.join(args.out, name + ".ogg")
        if not write_ogg(path, samples):
            path = os.path.join(args.out, name + ".wav")
            write_wav(path, samples)
            print("oggenc is missing (Debian's vorbis-tools): music written as WAV", file=sys.stderr)
        print(f"{os.path.basename(path)}  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
