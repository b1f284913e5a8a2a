"""Background panels and the decorations of the six scenes, plus weather drops."""

import math

import numpy as np
from PIL import Image

from .draw import INK, Canvas, darken, lighten, mix, soft_glow
from .palette import LEAF

SCENE_TINT = {1: (207, 253, 242), 2: (222, 253, 207), 3: (253, 250, 207), 4: (253, 217, 217), 5: (253, 217, 238)}
TILE_W = 360  # ground strips and hill pictures: two or three side by side cover any phone width


def panel():
    """White, flat: stretched to the whole screen and tinted per scene."""
    return Image.new("RGBA", (64, 64), (255, 255, 255, 255))


def night_panel():
    c = Canvas(64, 64, 1)
    c.rect(0, 0, 64, 64, (104, 96, 176))
    return c.result()


def _ridge(width, cycles, amp, base, phase):
    xs = np.arange(width, dtype=np.float32)
    y = np.full(width, base, np.float32)
    for k, (cyc, a) in enumerate(zip(cycles, amp)):
        y += a * np.sin(2 * math.pi * cyc * xs / width + phase + k * 1.7)
    return y


def _hills_canvas(w, h, sky, layers, ss=2):
    """Opaque picture: sky colour on top, periodic hill ridges (tiles side by side)."""
    c = Canvas(w, h, ss)
    c.rect(0, 0, w, h, sky)
    for (cycles, amp, base, col, phase) in layers:
        ridge = _ridge(w * ss, cycles, [a * ss for a in amp], base * ss, phase)
        pts = [(0, h)] + [(i / ss, ridge[i] / ss) for i in range(0, w * ss, 2)] + [(w, ridge[-1] / ss), (w, h)]
        g = c.layer()
        g.poly(pts, col)
        c.paste(g)
        # soft ink line along the ridge
        c.line([(i / ss, ridge[i] / ss) for i in range(0, w * ss, 2)] + [(w, ridge[-1] / ss)], (*INK[:3], 90), 2, False)
    return c


def house(w, h, wall, roof, seed):
    c = Canvas(w, h)
    g = c.layer()
    roof_h = h * 0.32
    g.rect(w * 0.12, roof_h - 4, w * 0.88, h - 3, wall)
    g.poly([(w * 0.03, roof_h + 6), (w * 0.5, 6), (w * 0.97, roof_h + 6)], roof)
    g.rect(w * 0.66, h * 0.06, w * 0.78, roof_h * 0.75, darken(roof, 0.1))  # chimney
    g = g.outlined(3)
    c.paste(g)
    c.poly([(w * 0.09, roof_h + 2), (w * 0.5, 14), (w * 0.91, roof_h + 2), (w * 0.85, roof_h + 2), (w * 0.5, 24),
            (w * 0.15, roof_h + 2)], lighten(roof, 0.25))
    # windows and a door
    for (fx, fy) in ((0.28, 0.46), (0.58, 0.46), (0.28, 0.68)):
        x0, y0 = w * fx, h * fy
        c.rrect(x0 - 2, y0 - 2, x0 + w * 0.16 + 2, y0 + h * 0.13 + 2, 5, INK)
        c.rrect(x0, y0, x0 + w * 0.16, y0 + h * 0.13, 4, (255, 240, 170))
        c.rect(x0 + w * 0.08 - 1, y0, x0 + w * 0.08 + 1, y0 + h * 0.13, INK)
    c.rrect(w * 0.56 - 2, h * 0.66 - 2, w * 0.76 + 2, h - 3, 10, INK)
    c.rrect(w * 0.56, h * 0.66, w * 0.76, h - 3, 9, darken(wall, 0.25))
    c.circle(w * 0.72, h * 0.83, 2.5, (255, 220, 120))
    return c.result()


def cloud(w, h, puff_count=4, tone=(255, 255, 255), outline=True):
    c = Canvas(w, h)
    g = c.layer()
    base_y = h * 0.66
    g.rrect(w * 0.08, base_y - h * 0.18, w * 0.92, h * 0.9, h * 0.22, tone)
    for i in range(puff_count):
        fx = 0.2 + 0.6 * i / max(1, puff_count - 1)
        r = h * (0.3 + 0.12 * math.sin(i * 2.1 + 1))
        g.circle(w * fx, base_y - r * 0.5, r, tone)
    if outline:
        g = g.outlined(2.5, (*INK[:3], 150))
    c.paste(g)
    c.ellipse(w * 0.33, h * 0.38, w * 0.12, h * 0.07, (255, 255, 255, 200))
    return c.result()


def round_garden():
    """Round bushes on a little hill (scene 1)."""
    w, h = 260, 200
    c = Canvas(w, h)
    g = c.layer()
    g.ellipse(w / 2, h + 40, w * 0.55, 120, (150, 220, 150))
    for (fx, fy, r, col) in ((0.25, 0.55, 46, (120, 206, 140)), (0.55, 0.45, 58, (100, 196, 130)),
                             (0.82, 0.6, 40, (140, 214, 150))):
        g.circle(w * fx, h * fy, r, col)
    g = g.outlined(3)
    c.paste(g)
    for (fx, fy, col) in ((0.2, 0.5, (255, 160, 190)), (0.5, 0.35, (255, 230, 120)), (0.6, 0.55, (255, 255, 255)),
                          (0.85, 0.55, (255, 180, 120)), (0.35, 0.75, (200, 170, 250))):
        c.circle(w * fx, h * fy, 6, col)
        c.circle(w * fx, h * fy, 2.2, (255, 240, 160))
    return c.result()


def hoop(size=180, colours=((255, 150, 180), (255, 220, 110), (140, 210, 255))):
    c = Canvas(size, size)
    g = c.layer()
    r = size / 2 - 8
    g.ring(size / 2, size / 2, r, 16, colours[0])
    g = g.outlined(2.5)
    c.paste(g)
    # striped like a toy ring
    for k in range(12):
        a0 = k * 30
        c.arc(size / 2, size / 2, r - 1, a0, a0 + 12, colours[1 + k % 2], 14)
    c.arc(size / 2, size / 2, r - 6, 200, 250, (255, 255, 255, 200), 3)
    return c.result()


def canopy():
    """Leafy strip hanging from the top of scene 1 (opaque)."""
    w, h = TILE_W, 140
    c = Canvas(w, h, 2)
    c.rect(0, 0, w, h, SCENE_TINT[1])
    g = c.layer()
    g.rect(0, 0, w, 50, (110, 196, 140))
    for i in range(7):
        x = (i + 0.5) * w / 6 - w / 12
        g.circle(x, 52 + 10 * math.sin(i * 1.3), 34, (120 + 10 * (i % 2), 206, 146))
    c.paste(g.outlined(3))
    # hanging bunting: periodic across the width
    pts = [(x, 60 + 22 * math.sin(math.pi * x / (w / 3)) ** 2) for x in range(0, w + 1, 4)]
    c.line(pts, INK, 2, False)
    for k in range(6):
        x = (k + 0.5) * w / 6
        y = 60 + 22 * math.sin(math.pi * x / (w / 3)) ** 2
        col = [(255, 150, 180), (255, 220, 110), (140, 210, 255)][k % 3]
        c.poly([(x - 12, y), (x + 12, y), (x, y + 28)], INK)
        c.poly([(x - 9, y + 1.5), (x + 9, y + 1.5), (x, y + 24)], col)
    im = c.result()
    im.putalpha(255)
    return im


def fog():
    """A soft fog bank. Two stand side by side, each with a copy flipped upside down on top of it: the
    picture is densest along its top edge and fades to nothing at its bottom and sides, so the stacked
    pair is a band that thins out at its top, its bottom and where the pairs overlap."""
    w, h = 420, 110
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    wav = 0.10 * np.sin(xs / w * 2 * math.pi * 2 + 0.7) + 0.06 * np.sin(xs / w * 2 * math.pi * 5 + 1.9)
    d = np.clip((h - 1 - ys) / (h - 1) + wav * (ys / (h - 1)), 0, 1)  # 0 at the bottom row, 1 at the top
    vertical = np.sin(d * math.pi / 2) ** 2.2
    horizontal = np.clip(np.sin(math.pi * xs / (w - 1)), 0, 1)
    a = 0.62 * vertical * horizontal
    arr = np.zeros((h, w, 4), np.uint8)
    arr[..., :3] = 255
    arr[..., 3] = np.clip(a * 255, 0, 255).astype(np.uint8)
    arr[arr[..., 3] == 0] = 0
    return Image.fromarray(arr, "RGBA")


def hills_picture(scene):
    if scene == 2:
        layers = [((1, 2), (22, 10), 250, (190, 236, 170), 0.3), ((2, 3), (18, 8), 330, (160, 222, 150), 1.1),
                  ((1, 4), (14, 6), 420, (140, 208, 140), 2.0)]
        c = _hills_canvas(TILE_W, 520, SCENE_TINT[2], layers)
    else:
        layers = [((1, 3), (26, 8), 220, (236, 226, 170), 0.9), ((2, 1), (16, 10), 300, (200, 226, 170), 0.2),
                  ((1, 2), (10, 6), 390, (170, 210, 200), 1.5)]
        c = _hills_canvas(TILE_W, 480, SCENE_TINT[3], layers)
        for i in range(3):  # a calm pond
            y = 420 + i * 14
            c.line([(40 + i * 30, y), (TILE_W - 60 + i * 10, y)], (255, 255, 255, 120), 3)
    im = c.result()
    im.putalpha(255)
    return im


def ground(w, h, top, soil, flowers=True, mirrored=True, seed=0):
    c = Canvas(w, h, 2)
    g = c.layer()
    xs = range(0, w + 1, 4)
    if mirrored:
        ridge = [(x, 16 + 8 * math.sin(x / w * 2 * math.pi * 1.5 + seed) * math.sin(math.pi * x / w)) for x in xs]
    else:
        ridge = [(x, 16 + 8 * math.sin(x / w * 2 * math.pi * 2 + seed)) for x in xs]
    g.poly([(0, h)] + ridge + [(w, h)], top)
    c.paste(g.outlined(3))
    band = [(x, y + 30) for x, y in ridge]
    c.poly([(0, h)] + band + [(w, h)], soil)
    c.line(band, (*INK[:3], 120), 2, False)
    for i in range(9):
        x = (i * 97 + 23 + seed * 11) % (w - 20) + 10
        c.circle(x, h * 0.75 + (i % 3) * 10, 4 + i % 3, darken(soil, 0.1))
    if flowers:
        for i in range(6):
            x = (i * 61 + 30 + seed * 7) % (w - 30) + 15
            y = 14 + 8 * math.sin(x / w * 2 * math.pi * 1.5 + seed) * (math.sin(math.pi * x / w) if mirrored else 1)
            col = [(255, 255, 255), (255, 160, 190), (255, 220, 110)][i % 3]
            c.line([(x, y + 12), (x, y + 2)], (90, 160, 100), 2)
            c.circle(x, y, 4.5, col)
            c.circle(x, y, 1.8, (255, 200, 90))
    return c.result()


def tree(w, h, crown_col, trunk_col=(176, 122, 92), island=False, snowy=False, round_crown=True):
    c = Canvas(w, h)
    g = c.layer()
    base = h - (34 if island else 4)
    g.rrect(w * 0.43, h * 0.45, w * 0.57, base + 2, 6, trunk_col)
    if island:
        g.ellipse(w / 2, h - 30, w * 0.34, 16, (140, 214, 150))
        g.poly([(w * 0.18, h - 30), (w * 0.82, h - 30), (w * 0.5, h - 2)], (190, 150, 120))
    if round_crown:
        for (fx, fy, fr) in ((0.5, 0.22, 0.3), (0.3, 0.38, 0.24), (0.7, 0.38, 0.24), (0.5, 0.45, 0.25)):
            g.circle(w * fx, h * fy, w * fr, crown_col)
    else:  # pine
        for k in range(4):
            y0 = h * (0.06 + k * 0.16)
            half = w * (0.2 + k * 0.09)
            g.poly([(w / 2, y0), (w / 2 + half, y0 + h * 0.24), (w / 2 - half, y0 + h * 0.24)], crown_col)
    c.paste(g.outlined(3))
    if round_crown:
        c.circle(w * 0.4, h * 0.16, w * 0.08, lighten(crown_col, 0.3))
        for (fx, fy) in ((0.35, 0.35), (0.62, 0.28), (0.55, 0.48), (0.75, 0.42)):
            c.circle(w * fx, h * fy, 5, (255, 150, 170))
    if snowy:
        for k in range(4):
            y0 = h * (0.06 + k * 0.16)
            half = w * (0.2 + k * 0.09)
            c.poly([(w / 2, y0), (w / 2 + half * 0.45, y0 + h * 0.1), (w / 2, y0 + h * 0.08),
                    (w / 2 - half * 0.45, y0 + h * 0.1)], (255, 255, 255))
    return c.result()


def bush():
    w, h = 220, 170
    c = Canvas(w, h)
    g = c.layer()
    for (fx, fy, r) in ((0.25, 0.65, 52), (0.5, 0.5, 66), (0.78, 0.66, 48)):
        g.circle(w * fx, h * fy, r, (120, 206, 140))
    g.rect(12, h * 0.7, w - 12, h - 3, (120, 206, 140))
    c.paste(g.outlined(3))
    for (fx, fy) in ((0.3, 0.5), (0.5, 0.3), (0.7, 0.55), (0.45, 0.7)):
        c.circle(w * fx, h * fy, 7, (255, 120, 150))
        c.circle(w * fx - 2, h * fy - 2, 2.5, (255, 220, 230))
    return c.result()


def cloud_bank():
    """Row of clouds, tiles side by side (flat left and right ends at the same height)."""
    w, h = TILE_W, 150
    c = Canvas(w, h)
    g = c.layer()
    g.rect(0, 70, w, 130, (255, 255, 255))
    for i in range(5):
        x = i * w / 4
        g.circle(x, 70, 44 + 10 * (i % 2), (255, 255, 255))
    g = g.outlined(2.5, (*INK[:3], 140))
    c.paste(g)
    c.rect(0, 126, w, 150, (0, 0, 0, 0))
    im = c.result()
    arr = np.asarray(im).copy()
    arr[118:, :, :] = 0  # the bottom of the bank fades into the sky
    for y in range(96, 118):
        arr[y, :, 3] = (arr[y, :, 3].astype(np.float32) * (118 - y) / 22.0).astype(np.uint8)
    return Image.fromarray(arr, "RGBA")


def raindrop():
    c = Canvas(10, 46)
    c.ellipse(5, 34, 4, 8, (170, 210, 255, 230))
    c.poly([(2, 32), (8, 32), (5, 2)], (190, 222, 255, 200))
    return c.result()


def wreath():
    c = Canvas(170, 170)
    g = c.layer()
    for k in range(16):
        a = k * math.pi / 8
        g.circle(85 + 62 * math.cos(a), 85 + 62 * math.sin(a), 18, (140, 210, 170) if k % 2 else (120, 196, 160))
    c.paste(g.outlined(2.5))
    for k in range(8):
        a = k * math.pi / 4 + 0.3
        c.circle(85 + 64 * math.cos(a), 85 + 64 * math.sin(a), 5, (255, 110, 140))
    for k in range(16):
        a = k * math.pi / 8 + 0.2
        c.circle(85 + 58 * math.cos(a), 85 + 58 * math.sin(a), 4, (255, 255, 255, 220))  # frost
    c.poly([(85, 26), (70, 12), (70, 34)], (255, 130, 160))
    c.poly([(85, 26), (100, 12), (100, 34)], (255, 130, 160))
    c.circle(85, 24, 5, (255, 100, 140))
    return c.result()


def snow_ground():
    c = _hills_canvas(TILE_W, 300, SCENE_TINT[4], [((1, 2), (20, 8), 90, (255, 255, 255), 0.4),
                                                   ((1, 3), (12, 6), 170, (236, 242, 255), 1.3)])
    for i in range(10):
        x = (i * 37 + 11) % TILE_W
        c.circle(x, 230 + (i % 4) * 14, 3, (200, 215, 245))
    im = c.result()
    im.putalpha(255)
    return im


def snowflake():
    c = Canvas(44, 44)
    for k in range(6):
        a = k * math.pi / 3
        x, y = 22 + 18 * math.cos(a), 22 + 18 * math.sin(a)
        c.line([(22, 22), (x, y)], (255, 255, 255), 3.5)
        mx, my = 22 + 11 * math.cos(a), 22 + 11 * math.sin(a)
        for s in (-1, 1):
            b = a + s * 0.7
            c.line([(mx, my), (mx + 6 * math.cos(b), my + 6 * math.sin(b))], (255, 255, 255), 2.5)
    c.circle(22, 22, 4, (255, 255, 255))
    return c.result()


def candy_ground():
    w, h = TILE_W, 220
    c = Canvas(w, h, 2)
    g = c.layer()
    ridge = [(x, 40 + 16 * math.sin(2 * math.pi * 2 * x / w)) for x in range(0, w + 1, 4)]
    g.poly([(0, h)] + ridge + [(w, h)], (255, 200, 226))
    c.paste(g.outlined(3))
    band = [(x, y + 40) for x, y in ridge]
    c.poly([(0, h)] + band + [(w, h)], (236, 170, 220))
    drip = [(x, y + 12 + 8 * max(0.0, math.sin(2 * math.pi * 6 * x / w))) for x, y in ridge]
    c.line(drip, (255, 255, 255, 200), 5, False)
    for i in range(8):
        x = (i + 0.5) * w / 8
        c.circle(x, h * 0.8 + 10 * math.sin(i), 5, [(255, 255, 255), (255, 230, 120), (170, 220, 255)][i % 3])
    return c.result()


def portal():
    w, h = 320, 300
    c = Canvas(w, h)
    g = c.layer()
    g.rrect(20, 30, w - 20, h - 4, 140, (255, 210, 236))
    c.paste(g.outlined(3))
    c.rrect(56, 66, w - 56, h - 4, 104, (0, 0, 0, 0))
    inner = c.layer()
    inner.rrect(56, 66, w - 56, h + 60, 104, (255, 255, 255))
    arr = np.asarray(c.im).copy()
    m = np.asarray(inner.im.getchannel("A")) > 128
    arr[m] = 0
    c.im = Image.fromarray(arr, "RGBA")
    from PIL import ImageDraw
    c.d = ImageDraw.Draw(c.im)
    c.arc(w / 2, 170, 105, 180, 360, (*INK[:3], 255), 3)
    for x in (w / 2 - 105 + 1.5, w / 2 + 105 - 1.5):
        c.line([(x, 170), (x, h)], (*INK[:3], 255), 3, round_caps=False)
    for k in range(7):
        a = math.pi + k * math.pi / 6
        c.star(w / 2 + 124 * math.cos(a), 170 + 124 * math.sin(a), 11, 4.5, 5, (255, 236, 130))
    # the legs fade out: an arch standing on another's middle melts into it instead of ending in a cut
    c.clip_to(_fade_towards_bottom(c, fade=70))
    return c.result()


def _fade_towards_bottom(c, fade):
    mask = c.layer()
    ramp = np.clip((c.h - np.arange(c.h * c.ss) / c.ss) / fade, 0, 1)
    a = np.repeat((ramp * 255).astype(np.uint8)[:, None], c.w * c.ss, axis=1)
    mask.im.putalpha(Image.fromarray(a))
    return mask


def meteor():
    w, h = 120, 80
    c = Canvas(w, h)
    # tail towards the upper right, head at the lower left (it falls down-left)
    for i in range(14):
        t = i / 13.0
        c.circle(22 + t * 90, 58 - t * 50, 10 * (1 - t) + 2, (255, 246, 190, int(220 * (1 - t))))
    c.star(22, 58, 17, 7, 5, (255, 220, 90))
    c.star(22, 58, 10, 4.5, 5, (255, 255, 230))
    return c.result()


STAIR_RIM = (255, 244, 214, 235)


def stairs():
    """Floating steps, each a block of its own with a gap to the next: the scene reveals them from the
    left, so at any moment it shows whole steps and the one coming in, never a cut-open outline."""
    w, h = 560, 220
    c = Canvas(w, h)
    steps, gap = 7, 16  # clear columns between the steps, rims and all
    sw = (w - 20 - gap * (steps - 1)) / steps
    for i in range(steps):
        x0 = 10 + i * (sw + gap)
        top = h - 24 - (i + 1) * (h - 44) / steps
        col = [(255, 214, 236), (214, 226, 255), (220, 250, 230)][i % 3]
        g = c.layer()
        g.rrect(x0, top, x0 + sw, top + 34, 9, col)
        # a moonlit rim around the ink, so the steps stand out on the dark night sky
        c.paste(g.outlined(3).outlined(2.5, STAIR_RIM))
        c.rrect(x0 + 6, top + 5, x0 + sw - 6, top + 11, 3, (255, 255, 255, 210))
        c.star(x0 + sw / 2, top + 22, 5, 2.2, 4, (255, 236, 140))
    return c.result()
