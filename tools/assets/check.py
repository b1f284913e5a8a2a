#!/usr/bin/python3
"""Checks that every name the game looks up is shipped under assets/.

Frames must be in one of the fourteen preloaded atlases (the reminder's two in its own atlas), files on the
four search paths, sounds real MP3 (44.1 kHz) or PCM WAV, and both string tables must hold every key.
Usage: python3 tools/assets/check.py [path/to/assets-manifest.md]
"""

import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
SEARCH = ["res", "sound", "fonts", "image"]
sys.path.insert(0, HERE)


def plist_value(el):
    tag = el.tag
    if tag == "dict":
        kids = list(el)
        return {kids[i].text or "": plist_value(kids[i + 1]) for i in range(0, len(kids), 2)}
    if tag == "array":
        return [plist_value(k) for k in el]
    if tag == "integer":
        return int(el.text)
    if tag == "real":
        return float(el.text)
    if tag in ("true", "false"):
        return tag == "true"
    return el.text or ""


def load_plist(path):
    root = ET.parse(path).getroot()
    return plist_value(root[0])


def find(name):
    for d in SEARCH:
        p = os.path.join(ASSETS, d, name)
        if os.path.isfile(p):
            return p
    p = os.path.join(ASSETS, name)
    return p if os.path.isfile(p) else None


def sections(manifest):
    out, cur = {}, None
    for line in open(manifest, encoding="utf-8"):
        if line.startswith("## "):
            cur = line[3:].strip()
            out[cur] = []
        elif cur and line.startswith("- "):
            out[cur].append(re.findall(r'"([^"]+)"', line))
    return out


def check_atlas(path, errors):
    d = load_plist(path)
    tex = find(d["metadata"]["textureFileName"])
    if not tex:
        errors.append("%s: texture %s not found" % (path, d["metadata"]["textureFileName"]))
        return {}
    from PIL import Image
    w, h = Image.open(tex).size
    if w > 2048 or h > 2048:
        errors.append("%s: texture larger than 2048" % tex)
    for name, r in d["frames"].items():
        if r["x"] < 0 or r["y"] < 0 or r["x"] + r["width"] > w or r["y"] + r["height"] > h:
            errors.append("%s: frame %s outside its texture" % (path, name))
    return d["frames"]


def check_sound(path, errors):
    data = open(path, "rb").read()
    if path.endswith(".wav"):
        if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
            errors.append(path + ": not a WAV")
            return
        fmt, rate = struct.unpack("<HH", data[20:24])[0], struct.unpack("<I", data[24:28])[0]
        if fmt != 1 or rate != 44100:
            errors.append(path + ": not 44.1 kHz PCM")
        return
    i = 0
    if data[:3] == b"ID3":
        i = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
    if len(data) < i + 4 or data[i] != 0xFF or (data[i + 1] & 0xE0) != 0xE0:
        errors.append(path + ": no MPEG frame at the start")
        return
    version = (data[i + 1] >> 3) & 3
    rate_idx = (data[i + 2] >> 2) & 3
    if version != 3 or rate_idx != 0:
        errors.append(path + ": not MPEG-1 at 44.1 kHz")


def main(argv):
    manifest = argv[0] if argv else os.path.join(ROOT, "tests", "data", "assets-manifest.md")
    if not os.path.isfile(manifest):
        raise SystemExit("manifest not found: " + manifest)
    sec = sections(manifest)
    errors = []
    atlases = [n[0] for n in sec["The fourteen atlases preloaded at start-up, in load order"]]
    frames = {}
    for a in atlases:
        p = find(a)
        if not p:
            errors.append("atlas missing: " + a)
            continue
        for name in check_atlas(p, errors):
            frames.setdefault(name, a)
    want = [n[0] for k, v in sec.items() if k.startswith("Atlas frames") for n in v]
    for name in want:
        if name not in frames:
            errors.append("frame missing: " + name)
    for names in sec["The play-time reminder's own atlas"]:
        pl, tex, *fr = names
        p = find(pl)
        if not p:
            errors.append("reminder atlas missing: " + pl)
            continue
        got = check_atlas(p, errors)
        if not find(tex):
            errors.append("reminder texture missing: " + tex)
        for f in fr:
            if f not in got:
                errors.append("reminder frame missing: " + f)
    for names in sec["Particle effects (6)"]:
        p = find(names[0])
        if not p:
            errors.append("particle missing: " + names[0])
            continue
        d = load_plist(p)
        if not find(d.get("texture", "")) or not os.path.isfile(os.path.join(ASSETS, "image", d["texture"])):
            errors.append("%s: texture %s not in image/" % (names[0], d.get("texture")))
    for names in sec["Sounds and music (30)"]:
        p = find(names[0])
        if not p:
            errors.append("sound missing: " + names[0])
        else:
            check_sound(p, errors)
    from kit.strings import KEYS
    for names in sec["String tables"]:
        p = find(names[0])
        if not p:
            errors.append("string table missing: " + names[0])
            continue
        d = load_plist(p)
        for k in KEYS:
            if not isinstance(d.get(k), str) or not d[k]:
                errors.append("%s: key %s missing or empty" % (names[0], k))
        if d.get("shareEndwenzi", "").count("%") != 1 or "%d" not in d.get("shareEndwenzi", ""):
            errors.append(names[0] + ": shareEndwenzi must hold exactly one %d")
    total = sum(os.path.getsize(os.path.join(dp, f)) for dp, _, fs in os.walk(ASSETS) for f in fs)
    if total >= 20 * 1024 * 1024:
        errors.append("assets are %.1f MB, over 20 MB" % (total / 1048576.0))
    for e in errors:
        print("FAIL", e)
    print("%d frames in %d atlases, %d manifest frames checked; assets %.2f MB; %s" %
          (len(frames), len(atlases), len(want), total / 1048576.0, "OK" if not errors else "%d problems" % len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    try:
        import PIL  # noqa: F401
    except ImportError:
        if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != "/usr/bin/python3":
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit(main(sys.argv[1:]))
