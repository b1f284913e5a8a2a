"""Packs frames into atlas textures (no rotation, no trimming, 2 px transparent gap)."""

import os

from PIL import Image

from . import plist
from .imageio import save_png

PAD = 2
MAX_SIDE = 2048


def _try_pack(frames, width):
    """Shelf packing, tallest first. Returns {name: (x, y)} and the used height."""
    order = sorted(frames, key=lambda n: (-frames[n].size[1], -frames[n].size[0], n))
    x = y = shelf_h = 0
    places = {}
    for name in order:
        w, h = frames[name].size
        if w > width:
            return None, None
        if x + w > width:
            y += shelf_h + PAD
            x = shelf_h = 0
        places[name] = (x, y)
        x += w + PAD
        shelf_h = max(shelf_h, h)
    return places, y + shelf_h


def pack(frames):
    """Finds the smallest-area power-of-two-free layout that fits 2048 x 2048."""
    widest = max(im.size[0] for im in frames.values())
    best = None
    for width in range(max(widest, 64), MAX_SIDE + 1, 32):
        places, height = _try_pack(frames, width)
        if places is None or height > MAX_SIDE:
            continue
        area = width * height
        if best is None or area < best[0]:
            best = (area, width, height, places)
    if best is None:
        raise ValueError("frames do not fit one 2048 x 2048 texture")
    _, width, height, places = best
    return width, height, places


def write_atlas(out_dir, name, frames, texture_name=None):
    """Writes NAME.plist and NAME.png; returns the texture size."""
    width, height, places = pack(frames)
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for fname, (x, y) in places.items():
        sheet.paste(frames[fname], (x, y))
    png_name = name + ".png"
    save_png(sheet, os.path.join(out_dir, png_name))
    entries = {}
    for fname in sorted(frames):
        x, y = places[fname]
        w, h = frames[fname].size
        entries[fname] = {"x": x, "y": y, "width": w, "height": h}
    root = {"frames": entries, "metadata": {"textureFileName": texture_name or png_name}}
    plist.write(os.path.join(out_dir, name + ".plist"), root)
    return width, height
