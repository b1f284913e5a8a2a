"""The application icon: the two monsters clinging to the trunk on a rounded sky tile.

Drawn once at the largest size and scaled down, so every size shows the same picture. The desktop's
icon theme takes the hicolor sizes; the window's own icon is one of them, read at run time.
"""

import os

import numpy as np
from PIL import Image

from . import characters, play
from .draw import INK, Canvas, lighten
from .imageio import save_png

SIZES = (48, 64, 128, 256, 512)
WINDOW_ICON_SIZE = 128
SIDE = 512
SKY = (207, 253, 242)  # the title screen's sky


def icon():
    c = Canvas(SIDE, SIDE)
    m = SIDE * 0.04
    c.rrect(m, m, SIDE - m, SIDE - m, SIDE * 0.2, INK)
    b = m + 10
    c.rrect(b, b, SIDE - b, SIDE - b, SIDE * 0.18, SKY)
    c.ellipse(SIDE * 0.5, SIDE * 0.18, SIDE * 0.3, SIDE * 0.08, lighten(SKY, 0.6))
    result = c.result()
    # The trunk runs through the middle, cut by the tile's rounded edge.
    trunk_w = int(SIDE * 0.2)
    trunk = play.trunk(width=100, height=520).resize((trunk_w, SIDE - 2 * int(b)), Image.LANCZOS)
    inside = Image.new("RGBA", result.size, (0, 0, 0, 0))
    inside.alpha_composite(trunk, ((SIDE - trunk_w) // 2, int(b)))
    tile = Canvas(SIDE, SIDE, 1)
    tile.rrect(b, b, SIDE - b, SIDE - b, SIDE * 0.18, (255, 255, 255))
    arr = np.asarray(inside).copy()
    arr[..., 3] = np.where(tile.alpha() > 0, arr[..., 3], 0)
    inside = Image.fromarray(arr, "RGBA")
    result.alpha_composite(inside)
    # A monster on each side of the trunk, facing it, as on the title.
    size = int(SIDE * 0.38)
    left = characters.monster("r", 0).resize((size, size), Image.LANCZOS)
    right = characters.monster("g", 0).resize((size, size), Image.LANCZOS).transpose(Image.FLIP_LEFT_RIGHT)
    y = int(SIDE * 0.44)
    result.alpha_composite(left, (SIDE // 2 - trunk_w // 2 - int(size * 0.86), y))
    result.alpha_composite(right, (SIDE // 2 + trunk_w // 2 - int(size * 0.14), y - int(SIDE * 0.16)))
    return result


def write(icon_dir, image_dir):
    """The hicolor set as icon_dir/brumblet-SIZE.png, and the window's icon in image_dir."""
    os.makedirs(icon_dir, exist_ok=True)
    big = icon()
    for s in SIZES:
        im = big if s == SIDE else big.resize((s, s), Image.LANCZOS)
        save_png(im, os.path.join(icon_dir, "brumblet-%d.png" % s))
        if s == WINDOW_ICON_SIZE:
            save_png(im, os.path.join(image_dir, "window-icon.png"))
