#!/usr/bin/python3
"""Regenerates every asset of the game under assets/ (pictures, atlases, particles, strings, sounds).

Usage: python3 tools/assets/generate.py [--only pictures|sounds|text|icons]
Everything is drawn or synthesized from fixed seeds, so a rerun writes byte-identical files.
"""

import os
import sys


def _reexec_with_system_python():
    # Pillow and numpy come from Debian's python3-pil / python3-numpy; a pyenv or venv python may lack them.
    try:
        import numpy  # noqa: F401
        import PIL  # noqa: F401
    except ImportError:
        if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
        raise SystemExit("needs python3-pil and python3-numpy (apt-get install python3-pil python3-numpy)")


_reexec_with_system_python()

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from kit import frames, icons, particles, sounds, strings  # noqa: E402
from kit.packer import write_atlas  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
RES, SOUND, FONTS, IMAGE = (os.path.join(ASSETS, d) for d in ("res", "sound", "fonts", "image"))
# The desktop's icon theme sizes; installed apart from the search paths.
ICONS = os.path.join(ASSETS, "icons")


def pictures():
    for name, build in frames.ATLASES:
        fr = build()
        w, h = write_atlas(RES, name, fr)
        print("atlas %-13s %3d frames  %4d x %4d" % (name, len(fr), w, h))
    shop_dir = os.path.join(RES, "ImageRes")
    os.makedirs(shop_dir, exist_ok=True)
    w, h = write_atlas(shop_dir, "shopUI", frames.shop_ui(), texture_name="res/ImageRes/shopUI.png")
    print("atlas shopUI          2 frames  %4d x %4d" % (w, h))


def text():
    strings.write(RES)
    particles.write(RES, IMAGE)
    print("string tables, particle effects")


def audio():
    sounds.write_all(SOUND)
    print("sounds")


def desktop_icons():
    icons.write(ICONS, IMAGE)
    print("icons %s" % " ".join(str(s) for s in icons.SIZES))


def main(argv):
    for d in (RES, SOUND, FONTS, IMAGE):
        os.makedirs(d, exist_ok=True)
    only = argv[argv.index("--only") + 1] if "--only" in argv else None
    if only in (None, "pictures"):
        pictures()
    if only in (None, "text"):
        text()
    if only in (None, "sounds"):
        audio()
    if only in (None, "icons"):
        desktop_icons()


if __name__ == "__main__":
    main(sys.argv[1:])
