"""Frames of a run: trunk, blocks, puffs, bursts, flowers, score badge, pause button, hints."""

import math

import numpy as np
from PIL import Image

from .draw import INK, Canvas, darken, lighten, soft_glow
from .palette import BARK, GOLD, TEXT_INK

TRUNK_W = 100
TRUNK_H = 1240  # taller than the design height 1209.6: two pieces always cover the screen
JOINT_CALM = 40  # rows at each end of a trunk piece where the bark runs straight
BLOCK = 80  # normal block: 80 x 80, the size of the holder "bb.png"


def trunk(width=TRUNK_W, height=TRUNK_H, opaque=True):
    """Bark that joins seamlessly however much two pieces overlap (they meet edge to edge at first, then
    overlap by 15 pt): towards both ends the grain runs straight and the rings fade out, so the top and
    bottom rows are alike wherever they are cut."""
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
    u = xs / (width - 1)
    per = 2 * math.pi / height
    ends = np.minimum(ys, height - 1 - ys)
    calm = np.clip((ends - JOINT_CALM) / JOINT_CALM, 0, 1)
    calm = calm * calm * (3 - 2 * calm)  # smooth: full pattern in the middle, straight grain at the ends
    grain = (np.sin(xs * 0.55 + 3 * calm * np.sin(ys * per * 7)) * 0.5 +
             np.sin(xs * 0.23 + 2 * calm * np.sin(ys * per * 3 + 1.0)) * 0.5)
    rings = calm * np.maximum(0, np.sin(ys * per * 11 + np.sin(xs * 0.1) * 0.6)) ** 24
    shade = 0.80 + 0.32 * np.clip(np.sin(u * math.pi), 0, 1) ** 0.6 - 0.10 * u
    base = np.array(BARK, np.float32)
    col = base[None, None, :] * (shade[..., None] + 0.05 * grain[..., None] - 0.22 * rings[..., None])
    # soft dark outline on both sides
    edge = np.clip(1 - np.minimum(xs, width - 1 - xs) / 3.0, 0, 1)[..., None]
    ink = np.array(INK[:3], np.float32)
    col = col * (1 - edge) + ink * edge
    arr = np.zeros((height, width, 4), np.uint8)
    arr[..., :3] = np.clip(col, 0, 255).astype(np.uint8)
    arr[..., 3] = 255
    im = Image.fromarray(arr, "RGBA")
    # knots, all well inside the piece
    c = Canvas(width, height, 2)
    for k, (fy, fx) in enumerate(((0.07, 0.3), (0.31, 0.68), (0.55, 0.35), (0.79, 0.62))):
        y, x = fy * height, fx * width
        c.ellipse(x, y, 9, 13, darken(BARK, 0.25))
        c.ellipse(x, y, 5, 8, darken(BARK, 0.4))
        c.ellipse(x - 1, y - 2, 2.5, 3, lighten(BARK, 0.2))
    im.alpha_composite(c.result())
    return im if opaque else im


# Blocks are drawn twice: a light body the game tints with the block's colour, and an untinted "shine"
# laid over it (outline, highlights, a soft sheen), so even the black tint keeps its edges and gloss.
SHINE_WHITE = (255, 255, 255, 150)
SHEEN = (255, 255, 255, 34)


def _block_shape():
    g = Canvas(BLOCK, BLOCK)
    g.rrect(3, 3, 77, 77, 18, (246, 246, 250))
    return g


def block():
    c = Canvas(BLOCK, BLOCK)
    c.paste(_block_shape().outlined(3))
    c.rrect(8, 44, 72, 72, 13, (222, 224, 234))
    c.rrect(8, 8, 72, 52, 13, (252, 252, 255))
    c.ellipse(26, 20, 12, 6, (255, 255, 255))
    c.circle(58, 18, 3.5, (255, 255, 255))
    return c.result()


def block_shine():
    c = Canvas(BLOCK, BLOCK)
    c.paste(_block_shape().rim(3))
    c.rrect(8, 8, 72, 40, 13, SHEEN)
    c.ellipse(26, 20, 12, 6, SHINE_WHITE)
    return c.result()


def _special_shape():
    g = Canvas(BLOCK, BLOCK)
    g.star(40, 40, 39, 29, 10, (236, 236, 242), rot=-90)
    g.circle(40, 40, 30, (236, 236, 242))
    return g


def _special_face(c):
    # cross eyes and a frown: this one bites
    for x in (31, 49):
        c.line([(x - 5, 30), (x + 5, 38)], INK, 3)
        c.line([(x + 5, 30), (x - 5, 38)], INK, 3)
    c.arc(40, 54, 7, 200, 340, INK, 3)


def special_block():
    """Spiky block that matches no monster: light so its random tint shows."""
    c = Canvas(BLOCK, BLOCK)
    c.paste(_special_shape().outlined(3))
    c.circle(40, 44, 22, (214, 216, 228))
    c.circle(40, 38, 22, (246, 246, 252))
    _special_face(c)
    return c.result()


def special_block_shine():
    c = Canvas(BLOCK, BLOCK)
    c.paste(_special_shape().rim(3))
    c.ellipse(32, 24, 8, 4, SHINE_WHITE)
    _special_face(c)
    return c.result()


def _spikes_shape():
    g = Canvas(36, BLOCK)
    for i in range(3):
        y = 14 + i * 26
        g.poly([(6, y - 10), (34, y), (6, y + 10)], (250, 250, 255))
    return g


def special_spikes():
    """Thorns on the trunk side of the special block (tinted like it)."""
    c = Canvas(36, BLOCK)
    c.paste(_spikes_shape().outlined(2.5))
    return c.result()


def special_spikes_shine():
    c = Canvas(36, BLOCK)
    c.paste(_spikes_shape().rim(2.5))
    return c.result()


def _fly_shape():
    g = Canvas(BLOCK, BLOCK)
    g.rrect(6, 6, 74, 74, 24, (240, 240, 246))
    return g


def _fly_face(c):
    c.arc(30, 40, 6, 200, 340, INK, 3)
    c.arc(50, 40, 6, 200, 340, INK, 3)
    c.ellipse(40, 56, 5, 4, (150, 70, 100))


def fly_block():
    c = Canvas(BLOCK, BLOCK)
    c.paste(_fly_shape().outlined(3))
    c.rrect(11, 40, 69, 69, 18, (218, 220, 232))
    c.rrect(11, 11, 69, 50, 18, (250, 250, 255))
    _fly_face(c)
    return c.result()


def fly_block_shine():
    c = Canvas(BLOCK, BLOCK)
    c.paste(_fly_shape().rim(3))
    c.rrect(11, 11, 69, 36, 18, SHEEN)
    c.ellipse(28, 20, 10, 5, SHINE_WHITE)
    _fly_face(c)
    return c.result()


def _wings_shape():
    g = Canvas(132, 70)
    for side in (-1, 1):
        cx = 66 + side * 44
        g.ellipse(cx, 30, 22, 14, (255, 255, 255))
        g.ellipse(cx + side * 6, 44, 16, 9, (250, 250, 255))
    return g


def fly_wings():
    """Wings drawn over the fly block, centred; wider than the block."""
    c = Canvas(132, 70)
    c.paste(_wings_shape().outlined(2.5))
    for side in (-1, 1):
        cx = 66 + side * 44
        c.arc(cx, 36, 12, 200, 340, (200, 205, 225), 2)
    return c.result()


def fly_wings_shine():
    c = Canvas(132, 70)
    c.paste(_wings_shape().rim(2.5))
    for side in (-1, 1):
        cx = 66 + side * 44
        c.arc(cx, 36, 12, 200, 340, (255, 255, 255, 110), 2)
        c.ellipse(cx - side * 6, 24, 7, 3.5, SHINE_WHITE)
    return c.result()


def puff():
    c = Canvas(44, 44)
    c.paste_image(soft_glow(44, 44, (255, 255, 255), inner=1.0, power=1.2), 0, 0)
    c.circle(22, 22, 11, (255, 255, 255, 230))
    return c.result()


def burst():
    c = Canvas(110, 110)
    c.paste_image(soft_glow(110, 110, (255, 255, 255), inner=0.7, power=2.0), 0, 0)
    c.star(55, 55, 48, 20, 8, (255, 255, 255, 235))
    c.star(55, 55, 30, 14, 8, (255, 255, 255), rot=-67.5)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        c.circle(55 + 46 * math.cos(a), 55 + 46 * math.sin(a), 4, (255, 255, 255, 220))
    return c.result()


def burst_shine():
    """A small white core and sparks over the tinted burst: a black burst still flashes."""
    c = Canvas(110, 110)
    c.paste_image(soft_glow(110, 110, (255, 255, 255), inner=0.45, power=3.2), 0, 0)
    c.star(55, 55, 16, 7, 8, (255, 255, 255, 200), rot=-67.5)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        c.circle(55 + 46 * math.cos(a), 55 + 46 * math.sin(a), 2, (255, 255, 255, 200))
    return c.result()


def ripple():
    c = Canvas(150, 150)
    c.ring(75, 75, 70, 6, (255, 255, 255, 230))
    c.ring(75, 75, 58, 3, (255, 255, 255, 150))
    return c.result()


FLOWERS = [
    # petals, petal colour, centre colour, petal shape
    (5, (255, 255, 255), (255, 210, 80), "round"),
    (5, (255, 160, 190), (255, 240, 150), "round"),
    (6, (150, 200, 255), (255, 250, 230), "long"),
    (8, (255, 220, 90), (200, 120, 70), "long"),
    (5, (255, 190, 215), (255, 120, 160), "heart"),
    (6, (200, 170, 250), (255, 230, 120), "round"),
    (4, (255, 170, 110), (255, 245, 200), "long"),
    (10, (170, 235, 200), (255, 200, 110), "long"),
]


def flower(n):
    petals, pc, cc, shape = FLOWERS[(n - 1) % 8]
    c = Canvas(64, 64)
    g = c.layer()
    for i in range(petals):
        a = 2 * math.pi * i / petals - math.pi / 2 + (n * 0.3)
        d = 15 if shape != "long" else 17
        rx, ry = (11, 11) if shape == "round" else (7, 13)
        x, y = 32 + d * math.cos(a), 32 + d * math.sin(a)
        if shape == "round" or shape == "heart":
            g.circle(x, y, 11 if petals <= 5 else 9, pc)
        else:
            pts = []
            for t in range(16):
                th = 2 * math.pi * t / 16
                px, py = 6 * math.cos(th), 12 * math.sin(th)
                ca, sa = math.cos(a + math.pi / 2), math.sin(a + math.pi / 2)
                pts.append((x + px * ca - py * sa, y + px * sa + py * ca))
            g.poly(pts, pc)
    g.circle(32, 32, 10, cc)
    g = g.outlined(2.5)
    c.paste(g)
    c.circle(29, 29, 3.5, lighten(cc, 0.6))
    return c.result()


def goal_badge():
    """Score badge: its inner ring leaves room for three digits at the label's pop scale."""
    c = Canvas(120, 120)
    g = c.layer()
    g.star(60, 60, 56, 48, 14, (150, 130, 230))
    g.circle(60, 60, 50, (112, 96, 200))
    g = g.outlined(3)
    c.paste(g)
    c.circle(60, 56, 44, (122, 106, 210))
    c.ring(60, 60, 47, 2.5, (180, 170, 250))
    c.ellipse(44, 26, 12, 5, (255, 255, 255, 60))
    c.star(60, 10, 8, 3.6, 5, GOLD)
    return c.result()


def pause_button():
    c = Canvas(84, 84)
    g = c.layer()
    g.circle(42, 44, 36, (255, 214, 110))
    g = g.outlined(3)
    c.paste(g)
    c.circle(42, 40, 32, (255, 232, 150))
    c.rrect(29, 25, 38, 56, 3, INK)
    c.rrect(46, 25, 55, 56, 3, INK)
    return c.result()


def bubble(text, w=224, h=100):
    """Hint bubble under the hand, its tail pointing up at it; narrow enough to stay clear of the trunk."""
    c = Canvas(w, h)
    g = c.layer()
    g.rrect(4, 18, w - 4, h - 4, 22, (255, 255, 255))
    g.poly([(w / 2 - 14, 20), (w / 2 + 14, 20), (w / 2, 4)], (255, 255, 255))
    g = g.outlined(3)
    c.paste(g)
    lines = text.split("\n")
    size = 24 if any(ord(ch) > 0x2E80 for ch in text) else 22
    for i, line in enumerate(lines):
        y = 18 + (h - 22) / 2 + (i - (len(lines) - 1) / 2) * (size + 6)
        c.text(w / 2, y, line, size, TEXT_INK)
    return c.result()


def hand(press_rings=False):
    w, h = (120, 130) if press_rings else (96, 116)
    c = Canvas(w, h)
    ox = (w - 96) / 2
    oy = h - 116
    if press_rings:
        for r, a in ((34, 120), (24, 170)):
            c.ring(ox + 40, oy + 14, r, 4, (255, 255, 255, a))
    g = c.layer()
    skin = (255, 226, 200)
    g.rrect(ox + 32, oy + 8, ox + 48, oy + 62, 8, skin)  # index finger
    g.rrect(ox + 22, oy + 50, ox + 78, oy + 104, 22, skin)  # palm
    g.rrect(ox + 48, oy + 42, ox + 62, oy + 70, 7, skin)
    g.rrect(ox + 60, oy + 46, ox + 74, oy + 72, 7, skin)
    g.ellipse(ox + 22, oy + 70, 9, 14, skin)  # thumb
    g.rrect(ox + 28, oy + 98, ox + 74, oy + 114, 5, (130, 190, 255))  # sleeve
    g = g.outlined(3)
    c.paste(g)
    c.ellipse(ox + 40, oy + 16, 4, 5, (255, 245, 235))
    return c.result()
