#!/usr/bin/env python3
"""Synthesises the game's sound effects and its two music loops, and writes the clip tables.

Run from anywhere: python3 content/scripts/make_sounds.py [output folder]
Writes <folder>/effects/*.wav, <folder>/music/*.wav (22.05 kHz, mono, 16-bit) and
<folder>/sound_data.json, which maps each sound name to its file. Fixed seeds: every run writes the
same bytes.
"""
import json
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(track, clip, at_seconds, gain=1.0):
    start = int(at_seconds * RATE)
    if len(track) < start + len(clip):
        track.extend([0.0] * (start + len(clip) - len(track)))
    for i, v in enumerate(clip):
        track[start + i] += v * gain


def envelope(n, attack, release, curve=1.0):
    """Attack then a decay to zero by the end; times in seconds."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, n - a)
            out.append((1.0 - t) ** curve)
    r = int(release * RATE)
    for i in range(max(0, n - r), n):
        out[i] *= (n - i) / max(1, r)
    return out


def tone(freq, seconds, shape="sine", attack=0.005, curve=2.0, freq_end=None, harmonics=(1.0,), vibrato=0.0):
    """A note whose pitch may glide from freq to freq_end."""
    n = int(seconds * RATE)
    env = envelope(n, attack, 0.01, curve)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq if freq_end is None else freq * (freq_end / freq) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 6.0 * i / RATE)
        phase += f / RATE
        v = 0.0
        for k, h in enumerate(harmonics, start=1):
            p = (phase * k) % 1.0
            if shape == "sine":
                v += h * math.sin(2 * math.pi * p)
            elif shape == "triangle":
                v += h * (4 * abs(p - 0.5) - 1)
            elif shape == "square":
                v += h * (0.6 if p < 0.5 else -0.6)
        out.append(v * env[i])
    return out


def noise(seconds, seed, smooth=0.5, attack=0.002, curve=3.0):
    """Noise through a one-pole low-pass: `smooth` near 1 is darker."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, 0.01, curve)
    out = []
    y = 0.0
    for i in range(n):
        y = smooth * y + (1 - smooth) * (rng.random() * 2 - 1)
        out.append(y * env[i])
    return out


def sweep_noise(seconds, seed, start, end):
    """A whoosh: noise whose low-pass opens or closes over time."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, seconds * 0.35, seconds * 0.3, 1.0)
    out = []
    y = 0.0
    for i in range(n):
        s = start + (end - start) * i / n
        y = s * y + (1 - s) * (rng.random() * 2 - 1)
        out.append(y * env[i] * 2.5)
    return out


def note(name):
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave + 1) - 69) / 12)


def bell(freq, seconds, gain=1.0):
    return [v * gain for v in tone(freq, seconds, harmonics=(1.0, 0.35, 0.15, 0.08), curve=3.0)]


def arpeggio(notes, step, length, gain=1.0, maker=bell):
    track = []
    for i, n in enumerate(notes):
        mix_into(track, maker(note(n), length), i * step, gain)
    return track


def babble(seed, syllables, base):
    """A cartoon voice: short vowel-like blips with a pitch contour, for the tutorial character."""
    rng = random.Random(seed)
    track = []
    t = 0.0
    for _ in range(syllables):
        f = base * (1.0 + rng.uniform(-0.18, 0.25))
        d = rng.uniform(0.055, 0.09)
        blip = tone(f, d, shape="triangle", attack=0.006, curve=1.5, freq_end=f * rng.uniform(0.85, 1.2),
                    harmonics=(1.0, 0.5, 0.25))
        mix_into(track, blip, t, 0.8)
        t += d + rng.uniform(0.012, 0.03)
    return track


def normalise(samples, peak):
    top = max((abs(v) for v in samples), default=0.0) or 1.0
    return [v * peak / top for v in samples]


def write_wav(path, samples, peak):
    samples = normalise(samples, peak)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def effects():
    fx = {}
    for i, f in enumerate((110.0, 150.0, 200.0), start=1):
        thud = tone(f, 0.16, freq_end=f * 0.55, curve=3.0)
        mix_into(thud, noise(0.05, 10 + i, smooth=0.7), 0.0, 0.4)
        fx[f"BallImpact{i}"] = thud
    click = noise(0.03, 2, smooth=0.2, curve=4.0)
    mix_into(click, tone(1800.0, 0.03, curve=4.0), 0.0, 0.6)
    fx["Click"] = click
    fx["Button_normal"] = tone(900.0, 0.07, freq_end=650.0, curve=3.0, harmonics=(1.0, 0.2))
    fx["Item_pickup"] = tone(420.0, 0.1, freq_end=820.0, curve=1.5, harmonics=(1.0, 0.3))
    drop = tone(720.0, 0.11, freq_end=360.0, curve=2.0, harmonics=(1.0, 0.3))
    mix_into(drop, tone(140.0, 0.08, freq_end=90.0, curve=3.0), 0.07, 0.7)
    fx["Item_drop"] = drop
    fx["Merge_succeed"] = arpeggio(["C5", "E5", "G5", "C6"], 0.06, 0.45)
    failed = tone(330.0, 0.14, shape="triangle", freq_end=290.0, curve=1.2)
    mix_into(failed, tone(250.0, 0.2, shape="triangle", freq_end=200.0, curve=1.5), 0.13)
    fx["Merge_failed"] = failed
    fx["Merge_dup"] = arpeggio(["G4", "G4"], 0.1, 0.14, maker=lambda f, d: tone(f, d, harmonics=(1.0, 0.4), curve=2.5))
    fx["Workspace_delete"] = sweep_noise(0.45, 3, 0.95, 0.35)
    bubble = tone(600.0, 0.09, freq_end=1250.0, curve=1.2, vibrato=0.02)
    mix_into(bubble, tone(750.0, 0.08, freq_end=1500.0, curve=1.2), 0.1, 0.8)
    fx["Bubble_chat"] = bubble
    sparkle = arpeggio(["E6", "G6", "B6", "E7"], 0.05, 0.3, 0.7)
    mix_into(sparkle, noise(0.3, 4, smooth=0.05, curve=3.0), 0.0, 0.08)
    fx["Hint_showed"] = sparkle
    fx["Hint_suggest"] = arpeggio(["C5", "G5"], 0.13, 0.25, maker=lambda f, d: tone(f, d, harmonics=(1.0, 0.3), vibrato=0.01))
    fx["ItemAdded"] = arpeggio(["E5", "A5"], 0.08, 0.18)
    fx["Item_removed"] = arpeggio(["A5", "E5"], 0.08, 0.18, maker=lambda f, d: tone(f, d, shape="triangle", curve=2.0))
    fx["Button_Favorite"] = arpeggio(["A6", "C#7"], 0.05, 0.35)
    fanfare = arpeggio(["C5", "E5", "G5"], 0.12, 0.3)
    for n in ("C5", "E5", "G5", "C6"):
        mix_into(fanfare, tone(note(n), 0.9, shape="triangle", attack=0.02, curve=1.6, harmonics=(1.0, 0.3)), 0.38, 0.5)
    fx["Level_complete"] = fanfare
    popup = tone(320.0, 0.08, freq_end=640.0, curve=1.2)
    mix_into(popup, bell(note("E6"), 0.2), 0.06, 0.5)
    fx["Normal_popup"] = popup
    appear = arpeggio(["C7", "G6", "E6", "C6", "G5"], 0.07, 0.5, 0.6)
    for n in ("C4", "G4"):
        mix_into(appear, tone(note(n), 1.0, attack=0.3, curve=1.0, harmonics=(1.0, 0.2)), 0.0, 0.35)
    fx["God_appear"] = appear
    fx["God_first_chat"] = babble(101, 10, 260.0)
    fx["God_normal_chat_1"] = babble(102, 6, 240.0)
    fx["God_normal_chat_2"] = babble(103, 7, 280.0)
    fx["God_normal_chat_3"] = babble(104, 5, 300.0)
    fx["God_normal_chat_4"] = babble(105, 8, 250.0)
    return fx


def music_loop(bpm, progression, melody, bass_octave, lead, seed):
    """Bars of four beats; each chord is a bar. Notes end before the loop does, so it loops cleanly."""
    beat = 60.0 / bpm
    bars = len(progression)
    length = bars * 4 * beat
    track = silence(length)
    rng = random.Random(seed)
    for bar, chord in enumerate(progression):
        t0 = bar * 4 * beat
        for n in chord:  # soft pad
            mix_into(track, tone(note(n), 4 * beat * 0.97, shape="sine", attack=0.25, curve=0.8,
                                 harmonics=(1.0, 0.15)), t0, 0.12)
        root = chord[0][:-1] + str(bass_octave)
        for b in range(4):  # bass on each beat
            mix_into(track, tone(note(root), beat * 0.8, shape="triangle", attack=0.01, curve=1.8), t0 + b * beat, 0.3)
        for k in range(8):  # arpeggio in eighths
            n = chord[k % len(chord)]
            mix_into(track, lead(note(n) * 2, beat * 0.45), t0 + k * beat / 2, 0.1 + 0.04 * rng.random())
    for start_beat, n, beats in melody:
        mix_into(track, tone(note(n), beats * beat * 0.9, shape="triangle", attack=0.02, curve=1.2,
                             harmonics=(1.0, 0.25), vibrato=0.004), start_beat * beat, 0.28)
    return track[: int(length * RATE)]


def music():
    home = music_loop(
        84,
        [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]] * 2,
        [(0, "E5", 2), (2, "G5", 2), (4, "A5", 3), (7, "G5", 1), (8, "F5", 2), (10, "E5", 2), (12, "D5", 4),
         (16, "E5", 2), (18, "G5", 2), (20, "C6", 3), (23, "B5", 1), (24, "A5", 2), (26, "G5", 2), (28, "C5", 3.5)],
        2, lambda f, d: tone(f, d, curve=2.5, harmonics=(1.0, 0.2)), 7)
    game = music_loop(
        108,
        [["F3", "A3", "C4"], ["D3", "F3", "A3"], ["A#3", "D4", "F4"], ["C4", "E4", "G4"]] * 2,
        [(0, "A5", 1), (1, "C6", 1), (2, "A5", 1), (3, "F5", 1), (4, "F5", 1.5), (6, "D5", 2), (8, "D5", 1),
         (9, "F5", 1), (10, "A#5", 2), (12, "C6", 1), (13, "A#5", 1), (14, "A5", 1), (15, "G5", 1),
         (16, "A5", 1), (17, "C6", 1), (18, "D6", 2), (20, "C6", 1), (21, "A5", 1), (22, "F5", 2),
         (24, "D5", 1), (25, "F5", 1), (26, "A#5", 1), (27, "A5", 1), (28, "G5", 3.5)],
        2, lambda f, d: tone(f, d, shape="square", curve=3.0, harmonics=(1.0,)), 8)
    return {"BGHome1": home, "BGInGame": game}


def file_name(name):
    return name.lower() + ".wav"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "sounds")
    os.makedirs(os.path.join(folder, "effects"), exist_ok=True)
    os.makedirs(os.path.join(folder, "music"), exist_ok=True)
    tables = {"music": {}, "effects": {}}
    for name, samples in music().items():
        write_wav(os.path.join(folder, "music", file_name(name)), samples, 0.6)
        tables["music"][name] = "music/" + file_name(name)
    for name, samples in effects().items():
        write_wav(os.path.join(folder, "effects", file_name(name)), samples, 0.8)
        tables["effects"][name] = "effects/" + file_name(name)
    with open(os.path.join(folder, "sound_data.json"), "w", encoding="utf-8") as f:
        json.dump(tables, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
