#!/usr/bin/env python3
"""Writes content/alchemy/elements.json, the Alchemy catalogue: 112 elements in enum order, each with
its display name, its icon (colour-emoji glyphs) and the recipes that make it.

Run from anywhere: python3 content/scripts/make_alchemy_catalogue.py [output path]
The table below is the source; the JSON is what the game reads. Recipes name elements by their word
(the last part of the enum name); the script checks the rules the game relies on before writing.
"""
import json
import os
import sys

# (enum name, display name, icon, recipes)
# icon: one glyph ("1f525"), or two as (main, badge) where the badge sits small at the bottom right,
# or ("pair", a, b) for two glyphs side by side. Glyphs are code points in hex joined by "-".
ELEMENTS = [
    ("Tier00_T01_Air", "Air", "1f4a8", []),
    ("Tier00_T02_Earth", "Earth", "1f30d", []),
    ("Tier00_T03_Fire", "Fire", "1f525", []),
    ("Tier00_T04_Water", "Water", "1f4a7", []),
    ("Tier01_T01_Dust", "Dust", ("1f7e4", "1f4a8"), ["Air+Earth"]),
    ("Tier01_T02_Energy", "Energy", "26a1", ["Fire+Fire"]),
    ("Tier01_T03_Land", "Land", ("1f7eb", "1f331"), ["Earth+Earth"]),
    ("Tier01_T04_Lava", "Lava", ("1faa8", "1f525"), ["Earth+Fire"]),
    ("Tier01_T05_Mist", "Mist", "1f32b-fe0f", ["Air+Water"]),
    ("Tier01_T06_Mud", "Mud", ("1f7eb", "1f4a7"), ["Earth+Water"]),
    ("Tier01_T07_Pressure", "Pressure", "1f5dc-fe0f", ["Air+Air"]),
    ("Tier01_T08_Puddle", "Puddle", "1f4a6", ["Water+Water"]),
    ("Tier01_T09_Smoke", "Smoke", ("1f4a8", "1f525"), ["Air+Fire"]),
    ("Tier01_T10_Steam", "Steam", "2668-fe0f", ["Fire+Water"]),
    ("Tier02_T01_Brick", "Brick", "1f9f1", ["Mud+Fire", "Clay+Fire"]),
    ("Tier02_T02_Continent", "Continent", "1f5fa-fe0f", ["Land+Land", "Land+Earth"]),
    ("Tier02_T03_Earthquake", "Earthquake", "1fae8", ["Earth+Energy", "Land+Energy"]),
    ("Tier02_T04_Eruption", "Eruption", ("1f30b", "1f4a5"), ["Volcano+Energy", "Lava+Pressure"]),
    ("Tier02_T05_Geyser", "Geyser", "26f2", ["Steam+Earth", "Water+Pressure"]),
    ("Tier02_T06_Granite", "Granite", "1f5ff", ["Stone+Pressure", "Lava+Earth"]),
    ("Tier02_T07_Gunpowder", "Gunpowder", "1f9e8", ["Dust+Energy", "Dust+Fire"]),
    ("Tier02_T08_Heat", "Heat", "1f321-fe0f", ["Fire+Energy", "Steam+Fire"]),
    ("Tier02_T09_Obsidian", "Obsidian", ("2b1b", "2728"), ["Lava+Water"]),
    ("Tier02_T10_Pond", "Pond", "1fab7", ["Puddle+Puddle", "Puddle+Water"]),
    ("Tier02_T11_Stone", "Stone", "1faa8", ["Lava+Air", "Earth+Pressure"]),
    ("Tier02_T12_Volcano", "Volcano", "1f30b", ["Lava+Land", "Mountain+Fire", "Lava+Lava"]),
    ("Tier02_T13_Wind", "Wind", "1f32c-fe0f", ["Air+Energy", "Air+Pressure"]),
    ("Tier03_T01_Chimney", "Chimney", ("1f9f1", "1f4a8"), ["Brick+Smoke", "House+Smoke"]),
    ("Tier03_T02_Clay", "Clay", "1f3fa", ["Mud+Sand", "Mud+Stone"]),
    ("Tier03_T03_Explosion", "Explosion", "1f4a5", ["Gunpowder+Fire", "Gunpowder+Energy"]),
    ("Tier03_T04_Lake", "Lake", "1f3de-fe0f", ["Pond+Pond", "Pond+Water"]),
    ("Tier03_T05_Metal", "Metal", "1f529", ["Stone+Fire", "Stone+Heat"]),
    ("Tier03_T06_Mountain", "Mountain", "26f0-fe0f", ["Stone+Stone", "Earthquake+Land"]),
    ("Tier03_T07_Planet", "Planet", "1fa90", ["Continent+Continent", "Continent+Sea"]),
    ("Tier03_T08_Plasma", "Plasma", "1f52e", ["Energy+Energy", "Heat+Energy"]),
    ("Tier03_T09_sand", "Sand", ("1f7e8", "1f41a"), ["Stone+Wind", "Stone+Water"]),
    ("Tier03_T10_Tornado", "Tornado", "1f32a-fe0f", ["Wind+Wind", "Wind+Energy"]),
    ("Tier03_T11_Wall", "Wall", ("pair", "1f9f1", "1f9f1"), ["Brick+Brick", "Brick+Stone"]),
    ("Tier03_T12_Warmth", "Warmth", "1f9e3", ["Heat+Air", "Heat+House"]),
    ("Tier04_T01_Atmosphere", "Atmosphere", "1f310", ["Planet+Air", "Planet+Wind"]),
    ("Tier04_T02_AtomicBomb", "Atomic Bomb", "2622-fe0f", ["Explosion+Energy", "Explosion+Plasma"]),
    ("Tier04_T03_Avalanche", "Avalanche", ("26f0-fe0f", "1faa8"), ["Mountain+Earthquake", "Mountain+Explosion"]),
    ("Tier04_T04_Beach", "Beach", "1f3d6-fe0f", ["Sea+Sand", "Ocean+Sand"]),
    ("Tier04_T05_Blade", "Blade", "1f52a", ["Metal+Stone", "Metal+Pressure"]),
    ("Tier04_T06_Boiler", "Boiler", ("1f6e2-fe0f", "2668-fe0f"), ["Metal+Steam", "Steam+Pressure"]),
    ("Tier04_T07_Bullet", "Bullet", "1f3af", ["Gunpowder+Metal"]),
    ("Tier04_T08_Dam", "Dam", "1f9ab", ["River+Wall", "Lake+Wall"]),
    ("Tier04_T09_Desert", "Desert", "1f3dc-fe0f", ["Sand+Sand", "Sand+Heat"]),
    ("Tier04_T10_Dune", "Dune", ("1f3dc-fe0f", "1f32c-fe0f"), ["Sand+Wind", "Desert+Wind"]),
    ("Tier04_T11_Firewall", "Firewall", ("1f9f1", "1f525"), ["Fire+Wall", "Lava+Wall"]),
    ("Tier04_T12_Glass", "Glass", "1fa9f", ["Sand+Fire", "Sand+Plasma"]),
    ("Tier04_T13_Gold", "Gold", "1fa99", ["River+Sand", "Metal+Rainbow"]),
    ("Tier04_T14_Grenade", "Grenade", "1f4a3", ["Explosion+Metal", "Gunpowder+Stone"]),
    ("Tier04_T15_House", "House", "1f3e0", ["Wall+Wall", "Wall+Clay"]),
    ("Tier04_T16_Mercury", "Mercury", ("1f529", "1f4a7"), ["Planet+Heat", "Metal+Puddle"]),
    ("Tier04_T17_Moon", "Moon", "1f319", ["Planet+Stone", "Sky+Stone"]),
    ("Tier04_T18_MountainRange", "Mountain Range", "1f3d4-fe0f", ["Mountain+Mountain", "Mountain+Continent"]),
    ("Tier04_T19_Plow", "Plow", "1f69c", ["Metal+Land", "Blade+Earth"]),
    ("Tier04_T20_River", "River", "1f6f6", ["Water+Mountain", "Lake+Land"]),
    ("Tier04_T21_Rust", "Rust", ("2699-fe0f", "1f7e4"), ["Metal+Water", "Metal+Air"]),
    ("Tier04_T22_Sandstone", "Sandstone", ("1faa8", "1f7e8"), ["Sand+Stone", "Sand+Pressure"]),
    ("Tier04_T23_Sandstorm", "Sandstorm", ("1f3dc-fe0f", "1f32a-fe0f"), ["Tornado+Sand", "Desert+Tornado"]),
    ("Tier04_T24_Sea", "Sea", "1f30a", ["Lake+Lake", "Lake+Water"]),
    ("Tier04_T25_SolarSystem", "Solar System", ("2600-fe0f", "1fa90"), ["Sun+Planet", "Planet+Planet"]),
    ("Tier04_T26_Sun", "Sun", "2600-fe0f", ["Plasma+Planet", "Fire+Sky"]),
    ("Tier04_T27_Venus", "Venus", "2640-fe0f", ["Planet+Steam", "Planet+Smoke"]),
    ("Tier04_T28_Waterfall", "Waterfall", ("26f0-fe0f", "1f4a6"), ["River+Mountain", "River+Stone"]),
    ("Tier04_T29_Wave", "Wave", "1f3c4", ["Sea+Wind", "Water+Wind"]),
    ("Tier05_T01_Aquarium", "Aquarium", "1f420", ["Glass+Water", "Glass+Sea"]),
    ("Tier05_T02_Aurora", "Aurora", ("1f303", "2728"), ["Atmosphere+Energy", "Atmosphere+Sun"]),
    ("Tier05_T03_Bank", "Bank", "1f3e6", ["Gold+House", "Safe+House"]),
    ("Tier05_T04_BlackHole", "Black Hole", "1f573-fe0f", ["Supernova+Pressure", "Supernova+Supernova"]),
    ("Tier05_T05_Blender", "Blender", "1f964", ["Blade+Energy", "Glass+Blade"]),
    ("Tier05_T06_Bridge", "Bridge", "1f309", ["River+Metal", "River+Brick"]),
    ("Tier05_T07_Cloud", "Cloud", "2601-fe0f", ["Mist+Air", "Steam+Air"]),
    ("Tier05_T08_Current", "Current", "1f50c", ["Metal+Energy", "River+Energy"]),
    ("Tier05_T09_Eclipse", "Eclipse", ("2600-fe0f", "1f311"), ["Sun+Moon"]),
    ("Tier05_T10_Factory", "Factory", "1f3ed", ["Boiler+House", "Chimney+House"]),
    ("Tier05_T11_Field", "Field", "1f33e", ["Plow+Land", "Plow+Mud"]),
    ("Tier05_T12_Firework", "Firework", "1f386", ["Gunpowder+Sky", "Explosion+Rainbow"]),
    ("Tier05_T13_Flood", "Flood", ("1f327-fe0f", "1f30a"), ["River+Water", "River+Cloud"]),
    ("Tier05_T14_Galaxy", "Galaxy", "1f30c", ["Solar System+Solar System", "Sun+Sun"]),
    ("Tier05_T15_Glasses", "Glasses", "1f453", ["Glass+Glass"]),
    ("Tier05_T16_Gun", "Gun", "1f52b", ["Bullet+Metal", "Bullet+Pressure"]),
    ("Tier05_T17_Hourglass", "Hourglass", "23f3", ["Glass+Sand"]),
    ("Tier05_T18_Hurricane", "Hurricane", "1f300", ["Tornado+Sea", "Tornado+Ocean"]),
    ("Tier05_T19_Island", "Island", "1f3dd-fe0f", ["Land+Sea", "Volcano+Ocean"]),
    ("Tier05_T20_Katana", "Katana", "1f977", ["Sword+Water", "Sword+Fire"]),
    ("Tier05_T21_Mars", "Mars", "2642-fe0f", ["Planet+Rust", "Planet+Desert"]),
    ("Tier05_T22_Meteroid", "Meteoroid", "2604-fe0f", ["Stone+Atmosphere", "Stone+Solar System"]),
    ("Tier05_T23_Mirror", "Mirror", "1fa9e", ["Glass+Metal", "Glass+Mercury"]),
    ("Tier05_T24_Oasis", "Oasis", "1f334", ["Desert+Water", "Desert+Pond"]),
    ("Tier05_T25_Ocean", "Ocean", "1f40b", ["Sea+Sea", "Sea+Water"]),
    ("Tier05_T26_PrimodialSoup", "Primordial Soup", ("1f372", "1f9a0"), ["Ocean+Energy", "Sea+Energy"]),
    ("Tier05_T27_Piramid", "Pyramid", ("1f3dc-fe0f", "1f53a"), ["Sandstone+Desert", "Desert+Stone"]),
    ("Tier05_T28_Rainbow", "Rainbow", "1f308", ["Sun+Mist", "Sun+Waterfall"]),
    ("Tier05_T29_Rocket", "Rocket", "1f680", ["Metal+Sky", "Firework+Metal"]),
    ("Tier05_T30_Safe", "Safe", "1f510", ["Gold+Metal", "Metal+Wall"]),
    ("Tier05_T31_Salt", "Salt", "1f9c2", ["Sea+Sun", "Sea+Heat"]),
    ("Tier05_T32_Scissor", "Scissors", "2702-fe0f", ["Blade+Blade"]),
    ("Tier05_T33_Sky", "Sky", "1f324-fe0f", ["Atmosphere+Air", "Air+Cloud"]),
    ("Tier05_T34_SolarCell", "Solar Cell", ("1f50b", "2600-fe0f"), ["Sun+Metal", "Sun+Glass"]),
    ("Tier05_T35_Sound", "Sound", "1f50a", ["Air+Wave", "Explosion+Air"]),
    ("Tier05_T36_SpaceStation", "Space Station", "1f6f0-fe0f", ["Rocket+House", "Rocket+Moon"]),
    ("Tier05_T37_Supernova", "Supernova", ("2600-fe0f", "1f4a5"), ["Sun+Explosion", "Sun+Energy"]),
    ("Tier05_T38_SwimmingPool", "Swimming Pool", "1f3ca", ["Pond+Wall", "Pond+House"]),
    ("Tier05_T39_Sword", "Sword", "1f5e1-fe0f", ["Blade+Metal", "Blade+Stone"]),
    ("Tier05_T40_Telescope", "Telescope", "1f52d", ["Glasses+Sky", "Glasses+Moon"]),
    ("Tier05_T41_Tide", "Tide", ("1f30a", "1f319"), ["Ocean+Moon", "Sea+Moon"]),
    ("Tier05_T42_Tsunami", "Tsunami", ("1f30a", "26a0-fe0f"), ["Earthquake+Ocean", "Earthquake+Sea"]),
    ("Tier05_T43_Village", "Village", "1f3d8-fe0f", ["House+House", "House+Field"]),
    ("Tier05_T44_Windmill", "Windmill", ("1f3e0", "1f300"), ["Wind+House", "Field+Wind"]),
]

BASICS = {"Air", "Earth", "Fire", "Water"}


def icon_layers(icon):
    if isinstance(icon, str):
        return [{"glyph": icon}]
    if icon[0] == "pair":
        return [{"glyph": icon[1], "x": -0.2, "scale": 0.6}, {"glyph": icon[2], "x": 0.2, "scale": 0.6}]
    main, badge = icon
    return [{"glyph": main}, {"glyph": badge, "x": 0.26, "y": 0.26, "scale": 0.5}]


def build():
    by_display = {display: enum for enum, display, _, _ in ELEMENTS}
    assert len(ELEMENTS) == 112 and len(by_display) == 112
    seen_pairs = {}
    seen_icons = {}
    elements = []
    for enum, display, icon, recipes in ELEMENTS:
        key = tuple(sorted(str(g) for g in ([icon] if isinstance(icon, str) else icon[-2:])))
        assert key not in seen_icons, f"{display} shares its icon with {seen_icons.get(key)}"
        seen_icons[key] = display
        entry_recipes = []
        for recipe in recipes:
            a, b = recipe.split("+")
            pair = tuple(sorted((a, b)))
            assert pair not in seen_pairs, f"{recipe} makes both {seen_pairs.get(pair)} and {display}"
            seen_pairs[pair] = display
            entry_recipes.append({"id1": by_display[a], "id2": by_display[b]})
        elements.append({"TypeElement": enum, "name": display, "icon": icon_layers(icon), "recipes": entry_recipes})
    # Every element must be reachable from the four basics.
    known = set(BASICS)
    grew = True
    while grew:
        grew = False
        for _, display, _, recipes in ELEMENTS:
            if display in known:
                continue
            if any(all(part in known for part in r.split("+")) for r in recipes):
                known.add(display)
                grew = True
    missing = [d for _, d, _, _ in ELEMENTS if d not in known]
    assert not missing, f"unreachable: {missing}"
    return {"elements": elements}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "alchemy", "elements.json")
    document = build()
    with open(out, "w", encoding="utf-8") as f:
        f.write("{\"elements\": [\n")
        lines = [json.dumps(e, ensure_ascii=False, separators=(", ", ": ")) for e in document["elements"]]
        f.write(",\n".join(lines))
        f.write("\n]}\n")


if __name__ == "__main__":
    main()
