#!/usr/bin/env python3
"""Writes content/emoji/vectors.json: the 144 base emojis as vector drawings, split into their parts.

The drawings are the Noto emoji set (Apache-2.0, content/emoji/vectors-LICENSE), the family of the
colour font the game shows, as published in the npm package @iconify-json/noto. The package version
and its integrity are pinned, so every run writes the same bytes.

  python3 content/scripts/import_emoji_vectors.py            # fetches the pinned package with npm
  python3 content/scripts/import_emoji_vectors.py --package DIR   # an unpacked copy of it

What the picture server needs from a drawing is its parts grouped by what they are, so that a mix can
take the eyes of one face and the mouth of another, or dress a face in an animal's colours:
- every top-level shape of a drawing is one part, kept as SVG text as it stands (groups, clips and
  transforms inside it included); a group that only passes paint down is split into its shapes, and
  a face's path that draws eyes and mouth as subpaths of one shape into two; gradients and clip paths
  go to the emoji's "defs";
- ids are renamed "<emoji>-<n>" so that two drawings can share one document;
- each part gets its box (viewBox units, 128 a side) and a role. A face (an emoji of the face pages
  whose first shape is the round head) has "disc" (the head and its shading), "eyes" (and brows,
  glasses), "mouth", "tears", "hands" and "extra" (hats, halos, horns: what lies outside the head);
  any other emoji has "body" (its large shapes) and "detail".
"""
import argparse
import base64
import hashlib
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PACKAGE = "@iconify-json/noto"
VERSION = "1.2.9"
INTEGRITY = "sha512-DQiuXENbun41ch+XPSV55H9FaWKpHTyz46YIKtSaKYD4fIDDzL1tR6H4np/T38jfrTAeI3rcKF0mqHYeZVAuaw=="
SIZE = 128
SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Pages whose emojis are faces on a round head; the costume characters (ghost, skull, alien, robot,
# clown, poo) are not, and neither is the moon.
FACE_PAGES = {"Emoji", "EmojiNew1", "EmojiNew2"}
NOT_FACES = {"1f47d", "1f916", "1f47b", "1f480", "1f921", "1f4a9"}
MORE_FACES = {"1f618", "1f60d"}


def fetch_package(folder):
    out = subprocess.run(["npm", "pack", "--silent", f"{PACKAGE}@{VERSION}"], cwd=folder, check=True,
                         capture_output=True, text=True).stdout.strip().splitlines()[-1]
    tarball = os.path.join(folder, out)
    digest = base64.b64encode(hashlib.sha512(open(tarball, "rb").read()).digest()).decode()
    if "sha512-" + digest != INTEGRITY:
        sys.exit(f"{tarball}: integrity {digest} is not the pinned one")
    subprocess.run(["tar", "xzf", tarball, "-C", folder], check=True)
    return os.path.join(folder, "package")


def base_emojis():
    with open(os.path.join(ROOT, "content/emoji/catalogues.json"), encoding="utf-8") as f:
        pages = json.load(f)["pages"]
    return [(page["page"], name.replace("u", "").replace("_", "-")) for page in pages for name in page["emojis"]]


# --- geometry: boxes of shapes, good to a fraction of a unit (control points bound a curve) ----------

def mat_mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3],
            a[1] * b[2] + a[3] * b[3], a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


IDENTITY = (1, 0, 0, 1, 0, 0)


def parse_transform(text):
    m = IDENTITY
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text or ""):
        v = [float(x) for x in re.findall(r"-?[\d.]+(?:e-?\d+)?", args)]
        if name == "matrix":
            t = tuple(v)
        elif name == "translate":
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            a = math.radians(v[0])
            t = (math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 0, 0)
            if len(v) == 3:
                t = mat_mul(mat_mul((1, 0, 0, 1, v[1], v[2]), t), (1, 0, 0, 1, -v[1], -v[2]))
        else:
            continue
        m = mat_mul(m, t)
    return m


def apply(m, x, y):
    return (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])


def path_points(d):
    tokens = re.findall(r"[MmLlHhVvCcSsQqTtAaZz]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?", d)
    points, i, cmd = [], 0, None
    x = y = sx = sy = 0.0
    counts = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}
    while i < len(tokens):
        if tokens[i].isalpha():
            cmd = tokens[i]
            i += 1
            if cmd in "Zz":
                x, y = sx, sy
                continue
        n = counts[cmd.upper()]
        v = [float(t) for t in tokens[i:i + n]]
        i += n
        rel = cmd.islower()
        up = cmd.upper()
        ox, oy = (x, y) if rel else (0.0, 0.0)
        if up == "H":
            x = v[0] + (x if rel else 0)
        elif up == "V":
            y = v[0] + (y if rel else 0)
        elif up == "A":
            nx, ny = v[5] + ox, v[6] + oy
            r = max(abs(v[0]), abs(v[1]))
            # The arc stays within its radius of the chord's middle.
            mx, my = (x + nx) / 2, (y + ny) / 2
            half = math.hypot(nx - x, ny - y) / 2
            reach = max(r, half)
            points += [(mx - reach, my - reach), (mx + reach, my + reach)] if r < 2 * half + 1 else []
            x, y = nx, ny
        else:
            for k in range(0, n - 2, 2):
                points.append((v[k] + ox, v[k + 1] + oy))
            x, y = v[n - 2] + ox, v[n - 1] + oy
        points.append((x, y))
        if up == "M":
            sx, sy = x, y
            cmd = "l" if rel else "L"
    return points


def subpaths(d):
    """A path's subpaths as (d, points), each starting from an absolute move, so they can stand alone."""
    tokens = re.findall(r"[MmLlHhVvCcSsQqTtAaZz]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?", d)
    starts = [i for i, t in enumerate(tokens) if t in "Mm"]
    out = []
    x = y = 0.0
    for n, start in enumerate(starts):
        end = starts[n + 1] if n + 1 < len(starts) else len(tokens)
        piece = tokens[start:end]
        # Where this subpath begins, in absolute terms: a relative move counts from where the last
        # one ended (its start, when it was closed).
        if piece[0] == "m":
            x, y = x + float(piece[1]), y + float(piece[2])
        else:
            x, y = float(piece[1]), float(piece[2])
        text = f"M{x:g} {y:g}" + (("l" if piece[0] == "m" else "L") + " ".join(piece[3:]) if len(piece) > 3 and not piece[3].isalpha() else " ".join(piece[3:]))
        points = path_points(text)
        out.append((text, points))
        closed = any(t in "Zz" for t in piece)
        if not closed and points:
            x, y = points[-1]
    return out


def split_features(element, head):
    """A face's path that draws the eyes and the mouth as subpaths of one shape, as two shapes, so
    that each can go its own way. Subpaths stay whole and in order."""
    path = element if local(element.tag) == "path" else None
    if path is None and local(element.tag) == "g" and len(element) == 1 and local(element[0].tag) == "path":
        path = element[0]
    if path is None or "transform" in path.attrib or path.get("fill-rule") == "evenodd":
        return [element]
    pieces = subpaths(path.get("d", ""))
    if len(pieces) < 2:
        return [element]
    line = head[1] + 0.55 * (head[3] - head[1])
    upper = [t for t, pts in pieces if pts and centre(box_of(pts))[1] < line]
    lower = [t for t, pts in pieces if pts and centre(box_of(pts))[1] >= line]
    if not upper or not lower:
        return [element]
    out = []
    for texts in (upper, lower):
        copy = ET.fromstring(ET.tostring(element))
        target = copy if local(copy.tag) == "path" else copy[0]
        target.set("d", "".join(texts))
        out.append(copy)
    return out


def local(tag):
    return tag.split("}")[-1]


def shape_points(element, by_id, m):
    m = mat_mul(m, parse_transform(element.get("transform")))
    tag = local(element.tag)
    a = element.attrib
    pts = []
    if tag == "path":
        pts = path_points(a.get("d", ""))
    elif tag in ("circle", "ellipse"):
        cx, cy = float(a.get("cx", 0)), float(a.get("cy", 0))
        rx = float(a.get("r", a.get("rx", 0)))
        ry = float(a.get("r", a.get("ry", 0)))
        pts = [(cx + rx * math.cos(t / 8 * math.pi), cy + ry * math.sin(t / 8 * math.pi)) for t in range(16)]
    elif tag == "rect":
        x, y, w, h = (float(a.get(k, 0)) for k in ("x", "y", "width", "height"))
        pts = [(x, y), (x + w, y + h)]
    elif tag in ("polygon", "polyline"):
        v = [float(t) for t in re.findall(r"-?[\d.]+", a.get("points", ""))]
        pts = list(zip(v[0::2], v[1::2]))
    elif tag == "use":
        ref = by_id.get((a.get("href") or a.get(f"{{{XLINK_NS}}}href") or "#")[1:])
        return shape_points(ref, by_id, m) if ref is not None else []
    elif tag == "g":
        out = []
        for child in element:
            out += shape_points(child, by_id, m)
        return out
    return [apply(m, px, py) for px, py in pts]


def box_of(points):
    if not points:
        return [0, 0, 0, 0]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return [round(max(min(xs), -64), 2), round(max(min(ys), -64), 2), round(min(max(xs), 192), 2),
            round(min(max(ys), 192), 2)]


# --- colours ------------------------------------------------------------------------------------------

def hex_colour(text):
    text = text.strip().lower()
    named = {"white": "#ffffff", "black": "#000000", "gray": "#808080", "orange": "#ffa500"}
    text = named.get(text, text)
    if re.fullmatch(r"#[0-9a-f]{3}", text):
        return tuple(int(c * 2, 16) for c in text[1:])
    if re.fullmatch(r"#[0-9a-f]{6}", text):
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
    found = re.fullmatch(r"rgba?\((\d+),\s*(\d+),\s*(\d+)(?:,\s*[\d.]+)?\)", text)
    if found:
        return tuple(int(found.group(i)) for i in (1, 2, 3))
    return None


def part_colours(element, by_id):
    """The colours a part is painted with, its gradients' stops included."""
    out = []
    for e in element.iter():
        for key in ("fill", "stroke"):
            value = e.get(key)
            if value is None:
                continue
            ref = re.fullmatch(r"url\(#([^)]+)\)", value)
            if ref and ref.group(1) in by_id:
                for stop in by_id[ref.group(1)].iter():
                    c = hex_colour(stop.get("stop-color", ""))
                    if c:
                        out.append(c)
            else:
                c = hex_colour(value)
                if c:
                    out.append(c)
        if local(e.tag) == "use":
            ref = by_id.get((e.get("href") or e.get(f"{{{XLINK_NS}}}href") or "#")[1:])
            if ref is not None:
                out += part_colours(ref, by_id)
    if not out and local(element.tag) != "g":
        out.append((0, 0, 0))  # unpainted shapes are black
    return out


def hsl(c):
    r, g, b = (v / 255 for v in c)
    hi, lo = max(r, g, b), min(r, g, b)
    light = (hi + lo) / 2
    if hi == lo:
        return 0.0, 0.0, light
    d = hi - lo
    sat = d / (2 - hi - lo) if light > 0.5 else d / (hi + lo)
    if hi == r:
        hue = (g - b) / d % 6
    elif hi == g:
        hue = (b - r) / d + 2
    else:
        hue = (r - g) / d + 4
    return hue * 60, sat, light


def is_skin(c):
    h, s, l = hsl(c)
    return 20 <= h <= 58 and s > 0.55 and l > 0.45


def is_blue(c):
    h, s, l = hsl(c)
    return 180 <= h <= 250 and s > 0.4


def is_dark(c):
    return hsl(c)[2] < 0.35


# --- roles ----------------------------------------------------------------------------------------------

def area(box):
    return max(box[2] - box[0], 0) * max(box[3] - box[1], 0)


def centre(box):
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


def is_head(box):
    x, y = centre(box)
    w, h = box[2] - box[0], box[3] - box[1]
    return abs(x - 64) < 10 and 50 < y < 80 and 90 <= w <= 130 and 90 <= h <= 130


def face_role(box, colours, head):
    """The role of a face's part, from where it lies on the head and what it is painted with."""
    x, y = centre(box)
    hx, hy = centre(head)
    radius = (head[2] - head[0]) / 2
    if area(box) > 0.45 * area(head) and abs(x - hx) < 14 and abs(y - hy) < 16 and all(
            is_skin(c) or hsl(c)[1] < 0.2 or not is_dark(c) for c in colours):
        return "disc"
    outside = math.hypot(x - hx, y - hy) > radius * 0.9 or box[1] < head[1] - 2 or box[3] > head[3] + 8
    skin = sum(is_skin(c) for c in colours) > len(colours) / 2
    if skin and area(box) > 300 and (outside or y > hy + radius * 0.3 or box[3] > head[3] - 6):
        return "hands"
    if outside:
        return "extra"
    if sum(is_blue(c) for c in colours) > len(colours) / 2:
        return "tears"
    return "eyes" if y < head[1] + 0.55 * (head[3] - head[1]) else "mouth"


def other_role(box, total):
    return "body" if area(box) > 0.12 * area(total) else "detail"


def rename_ids(body, prefix):
    ids = re.findall(r' id="([^"]+)"', body)
    mapping = {old: f"e{prefix}-{i}" for i, old in enumerate(ids)}
    body = re.sub(r' id="([^"]+)"', lambda m: f' id="{mapping[m.group(1)]}"', body)
    body = re.sub(r'url\(#([^)]+)\)', lambda m: f"url(#{mapping.get(m.group(1), m.group(1))})", body)
    return re.sub(r'href="#([^"]+)"', lambda m: f'href="#{mapping.get(m.group(1), m.group(1))}"', body)


def serialise(element):
    text = ET.tostring(element, encoding="unicode", short_empty_elements=True)
    text = re.sub(r' xmlns(:\w+)?="[^"]+"', "", text)
    text = text.replace("ns0:", "").replace("xlink:href", "href").replace(" />", "/>")
    return re.sub(r"ns\d+:", "", text)


def flatten(element):
    """A group that only passes paint down to its shapes is split into them (each keeping that paint),
    so that the eyes and the mouth drawn in one group become two parts. Groups that clip, move or fade
    what they hold stay whole."""
    if local(element.tag) != "g" or any(k in element.attrib for k in ("clip-path", "transform", "opacity", "mask")):
        return [element]
    out = []
    for child in element:
        if element.attrib:
            wrapper = ET.Element(element.tag, dict(element.attrib))
            wrapper.append(child)
            out += [wrapper] if local(child.tag) != "g" else flatten_into(wrapper, child)
        else:
            out += flatten(child)
    return out


def flatten_into(wrapper, child):
    """A group inside a painting group: its own shapes each get both groups' paint."""
    merged = ET.Element(child.tag, {**wrapper.attrib, **child.attrib})
    for grandchild in child:
        merged.append(grandchild)
    return flatten(merged)


DEF_TAGS = {"defs", "linearGradient", "radialGradient", "clipPath", "mask", "filter", "symbol"}


def split_drawing(code_point, page, body):
    body = rename_ids(body, code_point)
    root = ET.fromstring(f'<svg xmlns="{SVG_NS}" xmlns:xlink="{XLINK_NS}">{body}</svg>')
    by_id = {e.get("id"): e for e in root.iter() if e.get("id")}
    defs, shapes = [], []
    for element in root:
        if local(element.tag) in DEF_TAGS:
            defs += list(element) if local(element.tag) == "defs" else [element]
        else:
            shapes += flatten(element)
    boxes = [box_of(shape_points(e, by_id, IDENTITY)) for e in shapes]
    head = next((i for i, b in enumerate(boxes[:12]) if is_head(b)), None)
    face = (page in FACE_PAGES or code_point in MORE_FACES) and code_point not in NOT_FACES and head is not None
    if face:
        split = []
        for index, element in enumerate(shapes):
            split += [element] if index <= head else split_features(element, boxes[head])
        shapes = split
        boxes = [box_of(shape_points(e, by_id, IDENTITY)) for e in shapes]
    total = box_of([(b[0], b[1]) for b in boxes] + [(b[2], b[3]) for b in boxes])
    parts = []
    for index, (element, box) in enumerate(zip(shapes, boxes)):
        colours = part_colours(element, by_id)
        if not face:
            role = other_role(box, total)
        elif index < head:
            role = "extra"  # drawn behind the head: horns, hair, a hat's brim
        else:
            role = face_role(box, colours, boxes[head])
        parts.append({"role": role, "box": box, "svg": serialise(element)})
    return {
        "kind": "face" if face else "other",
        "box": total,
        "head": boxes[head] if face else total,
        "defs": "".join(serialise(e) for e in defs),
        "parts": parts,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--package", help="an unpacked copy of the pinned package (default: fetch it)")
    parser.add_argument("--out", default=os.path.join(ROOT, "content/emoji/vectors.json"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        package = args.package or fetch_package(scratch)
        with open(os.path.join(package, "package.json"), encoding="utf-8") as f:
            version = json.load(f)["version"]
        if version != VERSION:
            sys.exit(f"{package} holds version {version}, not the pinned {VERSION}")
        with open(os.path.join(package, "icons.json"), encoding="utf-8") as f:
            icons = json.load(f)
        with open(os.path.join(package, "chars.json"), encoding="utf-8") as f:
            chars = json.load(f)
    emojis = {}
    for page, code_point in base_emojis():
        name = chars.get(code_point) or chars.get(code_point.replace("-fe0f", ""))
        if name is None:
            sys.exit(f"{code_point}: not in the package")
        name = icons["aliases"].get(name, {}).get("parent", name)
        icon = icons["icons"][name]
        if icon.get("width", SIZE) != SIZE or icon.get("height", SIZE) != SIZE:
            sys.exit(f"{code_point}: not drawn on the {SIZE}-unit square")
        emojis[code_point] = {"name": name, **split_drawing(code_point, page, icon["body"])}
    document = {"source": f"{PACKAGE} {VERSION} (Noto emoji, Apache-2.0)", "size": SIZE, "emojis": emojis}
    def dumps(value):
        return json.dumps(value, ensure_ascii=False, separators=(",", ":"))
    lines = [f'{dumps(k)}:{dumps(v)}' for k, v in document["emojis"].items()]
    with open(args.out, "w", encoding="utf-8") as f:
        # One emoji a line, so that a changed drawing is one changed line.
        f.write(f'{{"source":{dumps(document["source"])},"size":{SIZE},"emojis":{{\n')
        f.write(",\n".join(lines))
        f.write("\n}}\n")
    faces = sorted(k for k, v in emojis.items() if v["kind"] == "face")
    print(f"{args.out}: {len(emojis)} emojis, {len(faces)} faces")


if __name__ == "__main__":
    main()
