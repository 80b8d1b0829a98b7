#!/usr/bin/env python3
"""Writes the Emoji mode's content:
- content/emoji/catalogues.json: the 144 base emojis grouped into the eight menu pages;
- content/emoji/pair_data.json: which pairs of base emojis have a mixed picture.

Run from anywhere: python3 content/scripts/make_emoji_content.py [output folder]
The pair data is drawn with a fixed seed, so every run writes the same bytes.

Pair data form: one JSON object; each property is a base emoji in code-point form ("1f3d6-fe0f") and
holds the list of entries {"leftEmoji": ..., "rightEmoji": ...} of the pairs it can make. A listed pair
appears under both of its emojis, with the same left-right order (the order of its picture's address).
"""
import json
import os
import random
import sys

SEED = 20240611
# Share of unordered pairs (an emoji with itself included) that have a picture.
LISTED_SHARE = 0.8

# Page order is the menu's: Emoji, Animail, Food, Special, then the four pages that unlock with levels.
PAGES = [
    ("Emoji", "Faces", [
        "u1f9d0", "u1f60a", "u1f600", "u1f601", "u1f602", "u1f606", "u1f609", "u1f61c", "u1f62d",
        "u1f62f", "u1f911", "u1f914", "u1f929", "u1f970", "u1f973", "u1f975", "u1f976", "u1f97a"]),
    ("Animail", "Animals", [
        "u1f410", "u1f414", "u1f419", "u1f41d", "u1f422", "u1f426", "u1f42d", "u1f42f", "u1f431",
        "u1f436", "u1f437", "u1f43c", "u1f648", "u1f981", "u1f984", "u1f989", "u1f98a", "u1f98c",
        "u1f41f", "u1fabf"]),
    ("Food", "Food", [
        "u1f32e", "u1f353", "u1f354", "u1f35f", "u1f366", "u1f367", "u1f368", "u1f369", "u1f379",
        "u1f37f", "u1f959", "u1f968", "u1f969", "u1f96f", "u1f9c0", "u1f9c1", "u1f9cb", "u2615",
        "u1f382"]),
    ("Special", "Nature and weather", [
        "u1f308", "u1f31f", "u1f4ab", "u1f31c", "u1f327_ufe0f", "u1f32a_ufe0f", "u1f30a", "u1f525",
        "u1f332", "u1f339", "u1fab5", "u26c4", "u1f3d6_ufe0f", "u1f9a0"]),
    ("EmojiNew1", "More faces", [
        "u1f605", "u1f607", "u1f60b", "u1f62e_u200d_u1f4a8", "u1f642", "u1f910", "u1f917",
        "u1f920", "u1f923", "u1f925", "u1f92b", "u1f92d", "u1f972", "u1fae0", "u1fae1", "u1fae3",
        "u1f608"]),
    # Costume faces (ghost, skull, clown, poo, alien, robot) sit with the moods, as emoji keyboards
    # put them.
    ("EmojiNew2", "Moods and characters", [
        "u1f60e", "u1f60f", "u1f616", "u1f621", "u1f62a", "u1f630", "u1f634", "u1f644", "u1f913",
        "u1f915", "u1f922", "u1f924", "u1f927", "u1f928", "u1f92c", "u1f92e", "u1f974", "u1f978",
        "u1f47d", "u1f916", "u1f47b", "u1f480", "u1f921", "u1f4a9"]),
    ("EmojiNew3", "Hearts and love", [
        "u2764_ufe0f", "u1f496", "u1f498", "u1f49d", "u1f49e", "u1f494", "u2764_ufe0f_u200d_u1fa79",
        "u1f48c", "u1f48b", "u1fae6", "u1f618", "u1f60d"]),
    # The heart suit looks just like the red heart in the emoji font, so it sits with the slot machine,
    # not beside its twin.
    ("EmojiNew4", "Things and party", [
        "u1f381", "u1f38a", "u1f386", "u1fa84", "u1f52e", "u1f3a7", "u1f3b0", "u2665_ufe0f", "u1f3c0",
        "u26bd", "u1f451", "u1f48e", "u1f4a1", "u1f4af", "u1f4f0", "u1f573_ufe0f", "u1faa4",
        "u26a0_ufe0f", "u1f44d", "u1f441_ufe0f"]),
]

# The two emojis of the tutorial: u1f60a is dropped onto u1f9d0, so the pair must have a picture.
TUTORIAL_PAIR = ("u1f9d0", "u1f60a")


def code_point_form(name):
    return name.replace("u", "").replace("_", "-")


def base_emojis():
    names = [name for _, _, emojis in PAGES for name in emojis]
    assert len(names) == 144 and len(set(names)) == 144, "each base emoji belongs to exactly one page"
    return names


def pair_data(names):
    rng = random.Random(SEED)
    # Pairs are drawn in the order of the sorted names, so that moving an emoji to another page does not
    # change which pairs have a picture; the document still lists the properties in page order.
    entries = {name: [] for name in names}
    drawn = sorted(names)
    for i, a in enumerate(drawn):
        for b in drawn[i:]:
            listed = rng.random() < LISTED_SHARE
            left_first = rng.random() < 0.5
            left, right = (a, b) if left_first else (b, a)
            if {a, b} == set(TUTORIAL_PAIR):
                # Always listed, target first, so the tutorial's picture has one known address.
                listed = True
                left, right = TUTORIAL_PAIR
            if not listed:
                continue
            entry = {"leftEmoji": code_point_form(left), "rightEmoji": code_point_form(right)}
            entries[a].append(entry)
            if b != a:
                entries[b].append(entry)
    return {code_point_form(name): entries[name] for name in names}


def write(folder):
    names = base_emojis()
    with open(os.path.join(folder, "catalogues.json"), "w", encoding="utf-8") as f:
        pages = [{"page": page, "title": title, "emojis": emojis} for page, title, emojis in PAGES]
        f.write("{\"pages\": [\n")
        f.write(",\n".join(json.dumps(p, separators=(", ", ": ")) for p in pages))
        f.write("\n]}\n")
    data = pair_data(names)
    with open(os.path.join(folder, "pair_data.json"), "w", encoding="utf-8") as f:
        f.write("{\n")
        lines = [json.dumps(prop) + ":" + json.dumps(entries, separators=(",", ":")) for prop, entries in data.items()]
        f.write(",\n".join(lines))
        f.write("\n}\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "emoji")
    write(folder)


if __name__ == "__main__":
    main()
