"""Monsters (walk and invincibility frames), their holder and base, the 36 spirits and the boss."""

import math

from .draw import INK, Canvas, darken, lighten, mix, soft_glow
from . import symbols
from .palette import BLUSH, BODY, GOLD, LETTERS

MONSTER_SIZE = 100  # drawn at scale 0.8 in play: 80 points, the size of a block


def _eye(c, x, y, r, look=(-0.25, -0.35), closed=False, ink=INK):
    if closed:
        c.arc(x, y - r * 0.2, r * 0.8, 20, 160, ink, max(2, r * 0.28))
        return
    c.circle(x, y, r + 1.6, ink)
    c.circle(x, y, r, (255, 255, 255))
    px, py = x + look[0] * r * 0.8, y + look[1] * r * 0.8
    c.circle(px, py, r * 0.55, (44, 36, 60))
    c.circle(px - r * 0.2, py - r * 0.22, r * 0.2, (255, 255, 255))


def _phase(frame):
    """Where in its climbing stride frame `frame` of eight is, as an angle, and how far the body bobs."""
    t = frame / 8.0 * 2 * math.pi
    return t, math.sin(t) * 2.5


BELLY_X, BELLY_Y, BELLY_SYMBOL_R = 40, 73, 7.5


def _belly_symbol(c, letter, frame):
    symbols.draw(c, letter, BELLY_X, BELLY_Y + _phase(frame)[1], BELLY_SYMBOL_R, rim=1.4)


def monster(letter, frame, invincible=False, eyes_shut=False):
    """Round big-eyed monster clinging to a wall on its right side, head up."""
    W = H = MONSTER_SIZE
    t, bob = _phase(frame)
    col = (255, 238, 160) if invincible else BODY[letter]
    ink = INK if letter != "y" or invincible else (28, 22, 38, 255)
    limb = darken(col, 0.12)
    c = Canvas(W, H)
    if invincible:
        pulse = 0.55 + 0.35 * (0.5 + 0.5 * math.cos(t))
        c.paste_image(soft_glow(W, H, (255, 250, 200), inner=pulse, power=1.4), 0, 0)
    g = c.layer()
    # hands and feet grip the wall at the right edge, alternating as it climbs
    up = math.sin(t)
    g.ellipse(86, 27 + 7 * up + bob * 0.3, 9, 7, limb)
    g.ellipse(86, 79 - 7 * up + bob * 0.3, 9, 7, limb)
    g.ellipse(70, 88 - 4 * up + bob, 9, 6, limb)
    # ears on top of the head
    g.poly([(26, 30 + bob), (30, 12 + bob), (42, 24 + bob)], col)
    g.poly([(50, 22 + bob), (62, 9 + bob), (66, 28 + bob)], col)
    g.ellipse(46, 55 + bob, 34, 35, col)
    g = g.outlined(3, ink)
    g.shade(bottom=0.16, y0=20, y1=95)
    c.paste(g)
    # belly, ear insides, face
    c.ellipse(40, 66 + bob, 18, 15, lighten(col, 0.35))
    c.poly([(30, 27 + bob), (32, 17 + bob), (38, 25 + bob)], lighten(col, 0.4))
    c.poly([(54, 23 + bob), (61, 15 + bob), (62, 26 + bob)], lighten(col, 0.4))
    c.ellipse(33, 34 + bob, 9, 5, lighten(col, 0.5))  # head shine
    if invincible:
        for (x, y, r) in ((28, 45, 9), (54, 43, 10)):
            c.star(x, y + bob, r + 2, r * 0.45, 5, GOLD)
            c.star(x, y + bob, r, r * 0.38, 5, (255, 255, 255))
    else:
        if eyes_shut:  # skin over the eyes, then the closed lids
            c.ellipse(28, 46 + bob, 11, 11, col)
            c.ellipse(54, 44 + bob, 12, 12, col)
        _eye(c, 28, 46 + bob, 9, closed=eyes_shut, ink=ink)
        _eye(c, 54, 44 + bob, 10, closed=eyes_shut, ink=ink)
    c.ellipse(20, 58 + bob, 6, 3.5, (*BLUSH, 170))
    c.ellipse(64, 57 + bob, 6, 3.5, (*BLUSH, 170))
    c.arc(41, 57 + bob, 6, 20, 160, ink, 2.2)
    if not invincible:
        _belly_symbol(c, letter, frame)
    if invincible:
        for k in range(4):
            a = t + k * math.pi / 2
            c.star(50 + 40 * math.cos(a), 50 + 40 * math.sin(a), 6, 2.2, 4, (255, 255, 255))
    return c.result()


def blink_lids(letter, frame):
    """What the monster's walk frame looks like with its eyes shut, and nothing else: laid over that frame
    for a blink."""
    import numpy as np
    from PIL import Image
    open_ = np.asarray(monster(letter, frame)).astype(np.int16)
    shut = np.asarray(monster(letter, frame, eyes_shut=True))
    differs = np.abs(shut.astype(np.int16) - open_).sum(axis=2) > 0
    out = shut.copy()
    out[~differs] = 0
    return Image.fromarray(out, "RGBA")


def invincible_mark(letter, frame):
    """The colour's symbol alone, where the belly of the shared invincible frame `frame` carries it: laid
    over that frame, so each monster keeps its sign while both glow alike."""
    c = Canvas(MONSTER_SIZE, MONSTER_SIZE)
    _belly_symbol(c, letter, frame)
    # Cut to a box centred on the frame's centre, as the game lays it: just large enough for the sign
    # wherever the stride carries it (the widest shape, the rim and the bob, plus a pixel or two).
    reach = BELLY_SYMBOL_R * 1.1 + 1.4 + 2
    half_w = math.ceil(abs(BELLY_X - MONSTER_SIZE / 2) + reach)
    half_h = math.ceil(abs(BELLY_Y - MONSTER_SIZE / 2) + 2.5 + reach)
    m = MONSTER_SIZE // 2
    return c.result().crop((m - half_w, m - half_h, m + half_w, m + half_h))


def holder():
    """Transparent holder: only its size matters (the collision box)."""
    return Canvas(80, 80, 1).result()


def base_glow():
    """White halo behind a monster; the game tints it with the monster's colour."""
    c = Canvas(110, 110)
    c.paste_image(soft_glow(110, 110, (255, 255, 255), inner=0.9, power=1.6), 0, 0)
    c.ring(55, 55, 40, 3, (255, 255, 255, 200))
    return c.result()


# ---------------------------------------------------------------- spirits

SPIRIT_SIZE = 72
BODIES = ["round", "tall", "wide", "pear", "drop", "ghost", "bean"]
EARS = ["none", "cat", "bunny", "antenna", "leaf", "horns", "bear", "crown", "tuft"]
EYES = ["two", "one", "three", "sleepy", "big", "wink"]
MOUTHS = ["smile", "o", "fang", "cat", "grin"]
PATTERNS = ["none", "spots", "stripe", "belly", "cheeks", "star"]
EXTRAS = ["none", "wings", "tail", "bow", "halo", "leafhat"]
KIND_LETTERS = {1: "b", 2: "d", 3: "g", 4: "o", 5: "v", 6: "y", 7: "r"}


def kind_letter(kind):
    if kind <= 7:
        return KIND_LETTERS[kind]
    return LETTERS[(kind - 8) % 7]


def _choose_looks():
    """Picks 36 looks far apart from each other, farthest of all from spirits of the same colour."""
    import random
    rng = random.Random(2024)
    axes = (BODIES, EARS, EYES, MOUTHS, PATTERNS, EXTRAS)
    pool = [tuple(rng.randrange(len(a)) for a in axes) for _ in range(4000)]
    chosen = []
    for kind in range(1, 37):
        letter = kind_letter(kind)

        def score(c):
            def dist(o):
                return sum(1 for x, y in zip(c, o) if x != y) + (1 if c[0] != o[0] else 0) + (1 if c[1] != o[1] else 0)
            same = [dist(o) for k, o in enumerate(chosen, 1) if kind_letter(k) == letter]
            allv = [dist(o) for o in chosen]
            return (min(same) if same else 99, min(allv) if allv else 99)
        best = max(pool, key=score)
        chosen.append(best)
        pool.remove(best)
    return [dict(zip(("body", "ears", "eyes", "mouth", "pattern", "extra"), (a[i] for a, i in zip(axes, c))))
            for c in chosen]


_LOOKS = None


def kind_params(kind):
    global _LOOKS
    if _LOOKS is None:
        _LOOKS = _choose_looks()
    return _LOOKS[kind - 1]


def _spirit_colour(kind):
    base = BODY[kind_letter(kind)]
    # rows drift slightly in lightness so the same letter differs from row to row
    row = (kind - 1) // 7
    return lighten(base, [0.25, 0.1, 0.32, 0.18, 0.05][row % 5]) if kind_letter(kind) != "y" else lighten(base, 0.05 * row)


def spirit(kind, frame=0, size=SPIRIT_SIZE):
    p = kind_params(kind)
    col = _spirit_colour(kind)
    dark = kind_letter(kind) == "y"
    ink = (28, 22, 38, 255) if dark else INK
    S = size / 80.0  # drawn on an 80-unit grid inside the 72-px frame: ears and wings stay inside
    bobs = [0, -1.5, -3, -1.5, 0]
    squash = [1.0, 1.02, 1.04, 1.02, 1.0]
    by = bobs[frame % 5] * S
    sq = squash[frame % 5]
    cx, cy = size / 2.0, size * 0.6 + by
    c = Canvas(size, size)
    g = c.layer()
    rx, ry = 24 * S, 22 * S
    body = p["body"]
    if body == "tall":
        rx, ry = 20 * S, 25 * S
    elif body == "wide":
        rx, ry = 27 * S, 19 * S
    rx, ry = rx * sq, ry / sq
    top = cy - ry
    # extras behind the body
    if p["extra"] == "wings":
        flap = [0, 3, 6, 3, 0][frame % 5] * S
        g.ellipse(cx - rx - 4 * S, cy - 6 * S - flap, 9 * S, 6 * S, lighten(col, 0.6))
        g.ellipse(cx + rx + 4 * S, cy - 6 * S - flap, 9 * S, 6 * S, lighten(col, 0.6))
    if p["extra"] == "tail":
        g.line([(cx + rx * 0.6, cy + ry * 0.6), (cx + rx + 8 * S, cy + 2 * S), (cx + rx + 6 * S, cy - 8 * S)],
               darken(col, 0.08), 5 * S)
    ears = p["ears"]
    if ears == "cat":
        g.poly([(cx - rx * 0.8, top + 6 * S), (cx - rx * 0.6, top - 9 * S), (cx - rx * 0.1, top + 2 * S)], col)
        g.poly([(cx + rx * 0.8, top + 6 * S), (cx + rx * 0.6, top - 9 * S), (cx + rx * 0.1, top + 2 * S)], col)
    elif ears == "bunny":
        wig = [0, 2, 4, 2, 0][frame % 5] * S
        g.ellipse(cx - 8 * S - wig * 0.5, top - 8 * S, 5 * S, 12 * S, col)
        g.ellipse(cx + 8 * S + wig * 0.5, top - 8 * S, 5 * S, 12 * S, col)
    elif ears == "antenna":
        g.line([(cx - 6 * S, top + 4 * S), (cx - 10 * S, top - 10 * S)], darken(col, 0.2), 2.5 * S)
        g.line([(cx + 6 * S, top + 4 * S), (cx + 10 * S, top - 10 * S)], darken(col, 0.2), 2.5 * S)
        g.circle(cx - 10 * S, top - 11 * S, 4 * S, (255, 220, 110))
        g.circle(cx + 10 * S, top - 11 * S, 4 * S, (255, 220, 110))
    elif ears == "leaf":
        g.ellipse(cx + 5 * S, top - 5 * S, 9 * S, 5 * S, (120, 206, 140))
        g.line([(cx, top + 3 * S), (cx + 1 * S, top - 6 * S)], (90, 160, 100), 2.5 * S)
    elif ears == "horns":
        g.poly([(cx - 12 * S, top + 5 * S), (cx - 16 * S, top - 9 * S), (cx - 5 * S, top + 2 * S)], (255, 236, 190))
        g.poly([(cx + 12 * S, top + 5 * S), (cx + 16 * S, top - 9 * S), (cx + 5 * S, top + 2 * S)], (255, 236, 190))
    elif ears == "bear":
        g.circle(cx - rx * 0.7, top + 4 * S, 7 * S, col)
        g.circle(cx + rx * 0.7, top + 4 * S, 7 * S, col)
    elif ears == "crown":
        g.poly([(cx - 11 * S, top + 3 * S), (cx - 11 * S, top - 9 * S), (cx - 5 * S, top - 3 * S), (cx, top - 11 * S),
                (cx + 5 * S, top - 3 * S), (cx + 11 * S, top - 9 * S), (cx + 11 * S, top + 3 * S)], (255, 214, 90))
    elif ears == "tuft":
        for dx in (-6, 0, 6):
            g.ellipse(cx + dx * S, top - 2 * S, 4 * S, 8 * S, darken(col, 0.05))
    # the body itself
    if body == "pear":
        g.ellipse(cx, cy + 4 * S, rx, ry * 0.85, col)
        g.ellipse(cx, cy - 8 * S, rx * 0.7, ry * 0.7, col)
    elif body == "drop":
        g.ellipse(cx, cy + 3 * S, rx, ry * 0.9, col)
        g.poly([(cx - rx * 0.72, cy - 6 * S), (cx, top - 8 * S), (cx + rx * 0.72, cy - 6 * S)], col)
    elif body == "ghost":
        g.ellipse(cx, cy - 2 * S, rx, ry * 0.9, col)
        g.rect(cx - rx, cy - 2 * S, cx + rx, cy + ry * 0.75, col)
        for i in range(4):
            g.circle(cx - rx + rx * 0.25 + i * rx * 0.5, cy + ry * 0.75, rx * 0.25, col)
    elif body == "bean":
        g.ellipse(cx - 3 * S, cy, rx * 0.9, ry, col)
        g.ellipse(cx + 5 * S, cy + 3 * S, rx * 0.8, ry * 0.85, col)
    else:
        g.ellipse(cx, cy, rx, ry, col)
    # little feet
    if body != "ghost":
        g.ellipse(cx - 9 * S, cy + ry - 1 * S, 6 * S, 4 * S, darken(col, 0.12))
        g.ellipse(cx + 9 * S, cy + ry - 1 * S, 6 * S, 4 * S, darken(col, 0.12))
    g = g.outlined(2.6 * S, ink)
    g.shade(bottom=0.15, y0=top, y1=cy + ry)
    c.paste(g)
    # markings
    pat = p["pattern"]
    if pat == "spots":
        for (dx, dy, r) in ((-13, -4, 3.5), (12, -8, 2.8), (14, 6, 3.2)):
            c.circle(cx + dx * S, cy + dy * S, r * S, darken(col, 0.12))
    elif pat == "stripe":
        c.rrect(cx - rx * 0.7, top + 3 * S, cx + rx * 0.7, top + 7 * S, 2 * S, darken(col, 0.12))
    elif pat == "belly":
        c.ellipse(cx, cy + 8 * S, rx * 0.55, ry * 0.4, lighten(col, 0.45))
    elif pat == "star":
        c.star(cx + rx * 0.55, cy + 8 * S, 5 * S, 2.2 * S, 5, (255, 240, 150))
    c.ellipse(cx - rx * 0.45, top + ry * 0.35, rx * 0.3, ry * 0.18, lighten(col, 0.55))
    # face
    eyes = p["eyes"]
    blink = frame % 5 == 2
    ey = cy - 4 * S
    if eyes == "one":
        _eye(c, cx, ey, 8.5 * S, (0, -0.2), blink, ink)
    elif eyes == "three":
        for dx, dy, r in ((-10, 0, 5.5), (0, -7, 5), (10, 0, 5.5)):
            _eye(c, cx + dx * S, ey + dy * S, r * S, (0, -0.2), blink, ink)
    elif eyes == "sleepy":
        for dx in (-9, 9):
            c.arc(cx + dx * S, ey, 5 * S, 20, 160, ink, 2.2 * S)
    elif eyes == "big":
        for dx in (-9, 9):
            _eye(c, cx + dx * S, ey, 7.5 * S, (0.1, -0.1), blink, ink)
    elif eyes == "wink":
        _eye(c, cx - 9 * S, ey, 6 * S, (0, -0.2), blink, ink)
        c.arc(cx + 9 * S, ey + 1 * S, 5 * S, 200, 340, ink, 2.2 * S)
    else:
        for dx in (-9, 9):
            _eye(c, cx + dx * S, ey, 6 * S, (0, -0.2), blink, ink)
    my = cy + 8 * S
    m = p["mouth"]
    if m == "o":
        c.ellipse(cx, my, 3 * S, 3.5 * S, (150, 60, 90))
    elif m == "fang":
        c.arc(cx, my - 3 * S, 5 * S, 20, 160, ink, 2 * S)
        c.poly([(cx + 1 * S, my + 1.5 * S), (cx + 4 * S, my + 1.5 * S), (cx + 2.5 * S, my + 5 * S)], (255, 255, 255))
    elif m == "cat":
        c.arc(cx - 3 * S, my - 2 * S, 3 * S, 10, 170, ink, 1.8 * S)
        c.arc(cx + 3 * S, my - 2 * S, 3 * S, 10, 170, ink, 1.8 * S)
    elif m == "grin":
        c.pie(cx, my - 3 * S, 6 * S, 0, 180, (150, 60, 90))
    else:
        c.arc(cx, my - 3 * S, 5 * S, 25, 155, ink, 2 * S)
    if pat == "cheeks" or eyes in ("two", "big"):
        c.ellipse(cx - 15 * S, my - 2 * S, 4 * S, 2.5 * S, (*BLUSH, 170))
        c.ellipse(cx + 15 * S, my - 2 * S, 4 * S, 2.5 * S, (*BLUSH, 170))
    ex = p["extra"]
    if ex == "bow":
        c.poly([(cx + 8 * S, top + 2 * S), (cx + 18 * S, top - 4 * S), (cx + 18 * S, top + 8 * S)], (255, 120, 160))
        c.poly([(cx + 8 * S, top + 2 * S), (cx - 2 * S, top - 4 * S), (cx - 2 * S, top + 8 * S)], (255, 120, 160))
        c.circle(cx + 8 * S, top + 2 * S, 3 * S, (255, 90, 140))
    elif ex == "halo":
        c.ellipse(cx, top - 8 * S, 11 * S, 3.5 * S, (255, 214, 90))
        c.ellipse(cx, top - 8 * S, 7 * S, 1.6 * S, (255, 255, 255, 0))
    elif ex == "leafhat":
        c.ellipse(cx - 4 * S, top - 2 * S, 8 * S, 4 * S, (120, 206, 140))
    return c.result()


def boss(frame=0):
    """The special spirit: a big crowned golden creature with a cape."""
    S = 100
    c = Canvas(S, S)
    c.paste_image(soft_glow(S, S, (255, 240, 170), inner=0.8, power=1.5), 0, 0)
    g = c.layer()
    g.poly([(22, 48), (78, 48), (90, 92), (10, 92)], (200, 90, 200))  # cape
    g.ellipse(50, 60, 32, 30, (255, 214, 100))
    g.poly([(30, 36), (30, 14), (40, 26), (50, 8), (60, 26), (70, 14), (70, 36)], (255, 190, 60))
    g.ellipse(38, 90, 8, 5, (230, 170, 70))
    g.ellipse(62, 90, 8, 5, (230, 170, 70))
    g = g.outlined(3)
    g.shade(bottom=0.15, y0=30, y1=92)
    c.paste(g)
    for x in (40, 50, 60):
        c.circle(x, 24 if x != 50 else 19, 3, (255, 110, 150) if x == 50 else (110, 190, 255))
    c.ellipse(50, 72, 16, 10, (255, 238, 170))
    _eye(c, 39, 56, 8, (0, -0.1))
    _eye(c, 61, 56, 8, (0, -0.1))
    c.arc(50, 66, 7, 20, 160, INK, 2.5)
    c.ellipse(27, 68, 5, 3, (*BLUSH, 180))
    c.ellipse(73, 68, 5, 3, (*BLUSH, 180))
    return c.result()
