"""Buttons, panels, icons and the screens' frames (title, settings, achievements, game over, dialogs)."""

import math

from PIL import Image

from .draw import INK, Canvas, darken, lighten, soft_glow
from .palette import (BUTTON_BLUE, BUTTON_GREEN, BUTTON_PINK, BUTTON_YELLOW, CREAM, GOLD, PAPER, TEXT_INK)

WHITE = (255, 255, 255)


# ---------------------------------------------------------------- icons (drawn onto a canvas)

def icon(c, kind, cx, cy, s, col=WHITE):
    """Flat white icon with an ink outline, s = its size."""
    g = c.layer()
    if kind == "gear":
        g.star(cx, cy, s * 0.5, s * 0.38, 8, col, rot=0)
        g.circle(cx, cy, s * 0.4, col)
    elif kind == "trophy":
        g.rrect(cx - s * 0.3, cy - s * 0.42, cx + s * 0.3, cy + s * 0.05, s * 0.18, col)
        g.ring(cx - s * 0.3, cy - s * 0.22, s * 0.14, s * 0.07, col)
        g.ring(cx + s * 0.3, cy - s * 0.22, s * 0.14, s * 0.07, col)
        g.rect(cx - s * 0.07, cy, cx + s * 0.07, cy + s * 0.25, col)
        g.rrect(cx - s * 0.26, cy + s * 0.22, cx + s * 0.26, cy + s * 0.4, s * 0.05, col)
    elif kind == "book":
        g.rrect(cx - s * 0.45, cy - s * 0.35, cx - s * 0.02, cy + s * 0.38, s * 0.06, col)
        g.rrect(cx + s * 0.02, cy - s * 0.35, cx + s * 0.45, cy + s * 0.38, s * 0.06, col)
    elif kind == "podium":
        g.rect(cx - s * 0.15, cy - s * 0.25, cx + s * 0.15, cy + s * 0.38, col)
        g.rect(cx - s * 0.45, cy - s * 0.02, cx - s * 0.15, cy + s * 0.38, col)
        g.rect(cx + s * 0.15, cy + s * 0.1, cx + s * 0.45, cy + s * 0.38, col)
        g.star(cx, cy - s * 0.42, s * 0.13, s * 0.06, 5, col)
    elif kind == "home":
        g.poly([(cx - s * 0.48, cy - s * 0.02), (cx, cy - s * 0.45), (cx + s * 0.48, cy - s * 0.02)], col)
        g.rect(cx - s * 0.32, cy - s * 0.08, cx + s * 0.32, cy + s * 0.4, col)
    elif kind == "share":
        pts = [(cx + s * 0.28, cy - s * 0.3), (cx - s * 0.28, cy), (cx + s * 0.28, cy + s * 0.3)]
        g.line(pts, col, s * 0.1, False)
        for (x, y) in pts:
            g.circle(x, y, s * 0.14, col)
    elif kind == "replay":
        g.arc(cx, cy, s * 0.34, 40, 330, col, s * 0.13)
        g.poly([(cx + s * 0.2, cy - s * 0.45), (cx + s * 0.46, cy - s * 0.2), (cx + s * 0.14, cy - s * 0.1)], col)
    elif kind == "back":
        g.poly([(cx - s * 0.42, cy), (cx - s * 0.02, cy - s * 0.38), (cx - s * 0.02, cy + s * 0.38)], col)
        g.rect(cx - s * 0.06, cy - s * 0.14, cx + s * 0.4, cy + s * 0.14, col)
    elif kind == "close":
        g.line([(cx - s * 0.3, cy - s * 0.3), (cx + s * 0.3, cy + s * 0.3)], col, s * 0.18)
        g.line([(cx + s * 0.3, cy - s * 0.3), (cx - s * 0.3, cy + s * 0.3)], col, s * 0.18)
    elif kind == "play":
        g.poly([(cx - s * 0.3, cy - s * 0.4), (cx + s * 0.42, cy), (cx - s * 0.3, cy + s * 0.4)], col)
    elif kind == "heart":
        g.heart(cx, cy, s, col)
    elif kind == "menu":
        for dy in (-0.25, 0, 0.25):
            g.rrect(cx - s * 0.36, cy + s * dy - s * 0.07, cx + s * 0.36, cy + s * dy + s * 0.07, s * 0.07, col)
    elif kind == "check":
        g.line([(cx - s * 0.36, cy), (cx - s * 0.08, cy + s * 0.28), (cx + s * 0.4, cy - s * 0.32)], col, s * 0.16)
    c.paste(g.outlined(max(2.0, s * 0.06)))
    if kind == "gear":
        c.circle(cx, cy, s * 0.16, INK)
        c.circle(cx, cy, s * 0.11, lighten(col, 0.0) if col != WHITE else (200, 200, 220))
    if kind == "book":
        for k in range(3):
            y = cy - s * 0.18 + k * s * 0.16
            c.line([(cx - s * 0.36, y), (cx - s * 0.12, y)], (*INK[:3], 150), s * 0.04, False)
            c.line([(cx + s * 0.12, y), (cx + s * 0.36, y)], (*INK[:3], 150), s * 0.04, False)
    if kind == "home":
        c.rrect(cx - s * 0.1, cy + s * 0.12, cx + s * 0.1, cy + s * 0.4, s * 0.04, (*INK[:3], 200))


# ---------------------------------------------------------------- buttons and panels

def button(w, h, colour, caption=None, size=None, pressed=False, icon_kind=None, icon_size=None, radius=None,
           text_col=WHITE):
    """Pill button with a darker lip; the pressed frame sits lower and darker."""
    c = Canvas(w, h)
    r = radius if radius is not None else (h - 8) / 2
    lip = 6
    top = 4 + (lip - 2 if pressed else 0)
    body = darken(colour, 0.12) if pressed else colour
    g = c.layer()
    g.rrect(4, top, w - 4, h - 4, r, darken(colour, 0.3))
    c.paste(g.outlined(3))
    c.rrect(4, top, w - 4, h - 4 - (2 if pressed else lip), r, body)
    # the sheen is blended over the body (drawn straight in, its alpha would punch a see-through band)
    sheen = c.layer()
    sheen.rrect(12, top + 5, w - 12, top + (h - lip) * 0.42, r * 0.7, (*lighten(body, 0.35), 150))
    c.paste(sheen)
    cy = (top + h - 4 - (2 if pressed else lip)) / 2
    if icon_kind:
        ix = w / 2 if not caption else 12 + (icon_size or h * 0.5) * 0.5 + 14
        icon(c, icon_kind, ix, cy, icon_size or h * 0.5)
    if caption:
        sz = size or h * 0.42
        tx = w / 2 if not icon_kind else (w + ix + (icon_size or h * 0.5) * 0.5) / 2
        while c.text_width(caption, sz) > (w - 36 - (0 if not icon_kind else ix + 10)) and sz > 10:
            sz -= 1
        c.text(tx, cy, caption, sz, text_col, stroke=max(2, sz * 0.1) if text_col == WHITE else 0,
               stroke_fill=darken(colour, 0.45))
    return c.result()


def round_button(d, colour, icon_kind, pressed=False):
    c = Canvas(d, d)
    g = c.layer()
    off = 4 if pressed else 0
    g.circle(d / 2, d / 2 + 2, d / 2 - 5, darken(colour, 0.3))
    c.paste(g.outlined(3))
    body = darken(colour, 0.12) if pressed else colour
    c.circle(d / 2, d / 2 - 2 + off, d / 2 - 7, body)
    c.ellipse(d / 2 - d * 0.1, d * 0.3 + off, d * 0.22, d * 0.1, (*lighten(body, 0.4), 160))
    icon(c, icon_kind, d / 2, d / 2 - 1 + off, d * 0.48)
    return c.result()


def panel(w, h, fill=CREAM, border=(255, 190, 210), radius=34, ribbon=None):
    c = Canvas(w, h)
    g = c.layer()
    g.rrect(5, 5, w - 5, h - 5, radius, border)
    c.paste(g.outlined(3.5))
    c.rrect(17, 17, w - 17, h - 17, radius - 10, fill)
    c.rrect(17, h - 40, w - 17, h - 17, radius - 12, (*darken(fill, 0.04), 255))
    c.rrect(17, 17, w - 17, h - 30, radius - 10, fill)
    # corner sparkles
    for (x, y) in ((30, 30), (w - 30, 30)):
        c.star(x, y, 8, 3, 4, WHITE)
    if ribbon:
        # a header band behind the dialog's title (titles sit at 0.85 of the height)
        y0, y1 = h * 0.07, h * 0.23
        c.rrect(17, y0, w - 17, y1, 18, (*ribbon, 255))
        c.rrect(17, y1 - 8, w - 17, y1, 4, (*darken(ribbon, 0.06), 255))
    else:
        # soft polka dots so a big board does not look empty
        for i in range(int(w // 60)):
            for j in range(int(h // 60)):
                if (i + j) % 2 == 0:
                    c.circle(40 + i * 60, 44 + j * 60, 5, (*darken(fill, 0.035), 255))
    return c.result()


def nine_frame(size=60):
    """Rounded frame whose 6 x 6 centre stretches (achievement list)."""
    c = Canvas(size, size)
    g = c.layer()
    g.rrect(3, 3, size - 3, size - 3, 22, (255, 190, 210))
    c.paste(g.outlined(3))
    c.rrect(11, 11, size - 11, size - 11, 15, PAPER)
    return c.result()


def divider(w, h=10, colour=(196, 160, 214)):
    c = Canvas(w, h)
    c.rrect(2, h / 2 - 2.5, w - 2, h / 2 + 2.5, 2.5, colour)
    c.rrect(6, h / 2 - 2.5, w - 6, h / 2 - 0.8, 1, (*lighten(colour, 0.5), 255))
    for x in (w * 0.5 - 16, w * 0.5, w * 0.5 + 16):
        c.star(x, h / 2, h / 2, h / 5, 4, (255, 150, 180) if x == w * 0.5 else colour)
    return c.result()


def starburst(size=420):
    c = Canvas(size, size, 2)
    c.paste_image(soft_glow(size, size, (255, 250, 210), inner=0.9, power=1.3), 0, 0)
    for k in range(16):
        a0 = k * 2 * math.pi / 16
        a1 = a0 + math.pi / 22
        r = size / 2
        c.poly([(r, r), (r + r * math.cos(a0), r + r * math.sin(a0)), (r + r * math.cos(a1), r + r * math.sin(a1))],
               (255, 240, 170, 110))
    return c.result()


def glow_backdrop():
    """Dim backdrop with a warm light in the middle (stretched to the screen)."""
    c = Canvas(240, 240, 1)
    c.rect(0, 0, 240, 240, (40, 28, 70, 170))
    c.paste_image(soft_glow(240, 240, (255, 240, 200), inner=0.55, power=1.2), 0, 0)
    return c.result()


def heart_icon(size=60):
    c = Canvas(size, size)
    g = c.layer()
    g.heart(size / 2, size / 2 + 2, size * 0.88, (255, 96, 130))
    c.paste(g.outlined(3))
    c.ellipse(size * 0.33, size * 0.33, size * 0.1, size * 0.07, (255, 220, 230))
    return c.result()


def lives_pill():
    w, h = 170, 66
    c = Canvas(w, h)
    g = c.layer()
    g.rrect(14, 10, w - 4, h - 8, 22, (255, 255, 255))
    c.paste(g.outlined(3))
    c.rrect(18, 14, w - 8, h - 12, 19, (255, 236, 242))
    # the heart stays left of the caption the game centres at 0.47 of the width
    hc = c.layer()
    hc.heart(23, 34, 40, (255, 96, 130))
    c.paste(hc.outlined(3))
    c.ellipse(18, 27, 4.5, 3, (255, 220, 230))
    return c.result()


def soft_card(size=96, radius=32):
    """A see-through rounded card, stretched as a nine-slice behind a group of captions."""
    c = Canvas(size, size)
    g = c.layer()
    g.rrect(3, 3, size - 3, size - 3, radius, (255, 255, 255))
    c.paste(g.outlined(2.5, (*INK[:3], 255)))
    return c.opacity(0.72).result()


def santa_hat():
    """The holiday hat. Every screen hangs it, unrotated, on a monster that stands turned a quarter turn
    clockwise, at a point just beyond the monster's back; so the picture is drawn upright as it should be
    seen, brim a little below that point and shifted towards the middle of the back, and then turned a
    quarter turn the other way (vertical flips keep it upright: they only mirror it left to right)."""
    S = 84
    c = Canvas(S, S)
    g = c.layer()
    cx, brim = 28, 50  # the point of attachment is the picture's centre (42, 42)
    g.poly([(cx - 21, brim - 6), (cx - 4, 12), (cx + 9, 5), (cx + 23, brim - 6)], (236, 62, 84))
    g.circle(cx + 14, 9, 7, WHITE)
    g.rrect(cx - 27, brim - 12, cx + 27, brim, 6, WHITE)
    c.paste(g.outlined(2.5))
    c.ellipse(cx - 6, 26, 4, 8, (255, 130, 145))  # a soft shine on the cloth
    upright = c.result().rotate(-10, resample=Image.BICUBIC, center=(42, 42))  # follows the round back
    return upright.transpose(Image.ROTATE_90)


def trophy_icon(size=84):
    c = Canvas(size, size)
    icon(c, "trophy", size / 2, size / 2, size * 0.82, GOLD)
    return c.result()


def stamp(size=112):
    c = Canvas(size, size)
    g = c.layer()
    g.star(size / 2, size / 2, size / 2 - 3, size / 2 - 12, 14, (255, 120, 150))
    c.paste(g.outlined(2.5))
    c.circle(size / 2, size / 2, size / 2 - 17, (255, 150, 175))
    c.ring(size / 2, size / 2, size / 2 - 22, 3, WHITE)
    icon(c, "check", size / 2, size / 2, size * 0.5)
    return c.result()


def box(w, h, fill=(236, 234, 246), window=None):
    c = Canvas(w, h)
    g = c.layer()
    g.rrect(3, 3, w - 3, h - 3, min(h / 2 - 3, 20), fill)
    c.paste(g.outlined(3))
    if window:
        x0, y0, x1, y1 = window
        from PIL import Image
        import numpy as np
        hole = c.layer()
        hole.rrect(x0, y0, x1, y1, (y1 - y0) / 2, WHITE)
        ring = c.layer()
        ring.rrect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, (y1 - y0) / 2 + 3, INK)
        c.paste(ring)
        arr = np.asarray(c.im).copy()
        arr[np.asarray(hole.im.getchannel("A")) > 127] = 0
        c.im = Image.fromarray(arr, "RGBA")
        from PIL import ImageDraw
        c.d = ImageDraw.Draw(c.im)
    return c.result()


def bar(w, h):
    c = Canvas(w, h)
    c.rrect(0, 0, w, h, h / 2, (255, 110, 150))
    c.rrect(2, 2, w - 2, h * 0.45, h / 4, (255, 190, 210))
    for x in range(8, w, 22):
        c.poly([(x, h), (x + 8, h), (x + 18, 0), (x + 10, 0)], (255, 255, 255, 50))
    return c.result()


def switch_base():
    w, h = 240, 84
    c = Canvas(w, h)
    g = c.layer()
    g.rrect(4, 10, w - 4, h - 6, (h - 16) / 2, (214, 208, 236))
    c.paste(g.outlined(3))
    c.rrect(14, 20, w - 14, h - 16, (h - 36) / 2, (190, 182, 222))
    return c.result()


LOGO_SIDE = 48


def logo(title, subtitle=None, holiday=False):
    """Hanging sign: long ropes from above, the board in the lower part (it drops in from the top)."""
    w, h = 540, 660
    c = Canvas(w, h, 2)
    for x in (120, w - 120):
        c.line([(x, 0), (x, h - 250)], (176, 122, 92), 8, False)
        c.line([(x, 0), (x, h - 250)], (*INK[:3], 90), 2, False)
    g = c.layer()
    board_top = h - 290
    # narrower than the frame: the narrowest screens (about 510 pt) keep a margin on both sides
    side = LOGO_SIDE
    g.rrect(side, board_top, w - side, h - 28, 46, (255, 214, 120) if not holiday else (255, 120, 140))
    c.paste(g.outlined(5))
    c.rrect(side + 16, board_top + 16, w - side - 16, h - 44, 34,
            (255, 238, 180) if not holiday else (255, 190, 200))
    for x in (120, w - 120):
        c.circle(x, board_top + 6, 12, (176, 122, 92))
        c.circle(x, board_top + 6, 5, INK)
    if holiday:
        # snow on top of the board and holly
        for i in range(8):
            c.circle(side + 22 + i * (w - 2 * side - 44) / 7, board_top + 4, 22, (255, 255, 255))
        for x in (side + 42, w - side - 42):
            c.ellipse(x - 12, h - 50, 14, 8, (110, 190, 120))
            c.ellipse(x + 12, h - 50, 14, 8, (110, 190, 120))
            c.circle(x, h - 54, 7, (230, 50, 70))
    size = 120 if len(title) > 3 else 130
    while c.text_width(title, size) > w - 2 * side - 60:
        size -= 4
    cy = board_top + (120 if subtitle else 130)
    c.text(w / 2, cy + 6, title, size, (*INK[:3], 120))
    c.text(w / 2, cy, title, size, (255, 128, 170) if not holiday else (255, 255, 255), stroke=7)
    if subtitle:
        c.text(w / 2, h - 78, subtitle, 34, TEXT_INK)
    for (x, y) in ((60, board_top + 40), (w - 60, board_top + 40), (w / 2, board_top + 30)):
        c.star(x, y, 12, 5, 5, WHITE)
    return c.result()


def fan_button():
    w = h = 150
    c = Canvas(w, h)
    g = c.layer()
    g.pie(0, h, 140, 270, 360, BUTTON_BLUE)
    c.paste(g.outlined(3))
    c.pie(0, h, 122, 270, 360, lighten(BUTTON_BLUE, 0.15))
    icon(c, "menu", 54, h - 54, 52)
    return c.result()


def fan_panel():
    s = 420
    c = Canvas(s, s)
    g = c.layer()
    g.pie(0, s, s - 6, 270, 360, (255, 236, 244))
    c.paste(g.outlined(3.5))
    c.pie(0, s, s - 22, 270, 360, (255, 246, 250))
    hole = c.layer()
    # Only just wider than the fan button, so little of the skyline shows around it while it breathes.
    hole.pie(0, s, 146, 270, 360, WHITE)
    import numpy as np
    from PIL import Image, ImageDraw
    arr = np.asarray(c.im).copy()
    arr[np.asarray(hole.im.getchannel("A")) > 127] = 0
    c.im = Image.fromarray(arr, "RGBA")
    c.d = ImageDraw.Draw(c.im)
    c.arc(0, s, 146, 270, 360, INK, 3.5)
    return c.result()


def skyline():
    """Row of houses whose roofs the monsters stand in front of (bottom of the title)."""
    w, h = 360, 290
    c = Canvas(w, h, 2)
    g = c.layer()
    g.rect(0, 120, w, h, (176, 150, 220))
    blocks = [(0, 60, 110, (196, 170, 236)), (100, 20, 90, (170, 200, 250)), (180, 80, 100, (255, 190, 210)),
              (270, 40, 90, (180, 226, 210))]
    for (x, top, bw, col) in blocks:
        g.rect(x, top, x + bw, h, col)
        g.poly([(x - 6, top + 2), (x + bw / 2, top - 36), (x + bw + 6, top + 2)], darken(col, 0.15))
    c.paste(g.outlined(3))
    for (x, top, bw, col) in blocks:
        for row in range(3):
            for k in range(2):
                wx = x + bw * (0.22 + 0.38 * k)
                wy = top + 22 + row * 46
                c.rrect(wx, wy, wx + bw * 0.2, wy + 26, 5, (255, 244, 190))
    # the ground strip the monsters stand on (its top edge is 0.227 H above the screen bottom)
    c.rect(0, 14 + 0, w, 30, (0, 0, 0, 0))
    ground = c.layer()
    ground.rect(0, h - 30, w, h, (150, 214, 160))
    c.paste(ground)
    c.line([(0, h - 30), (w, h - 30)], INK, 3, False)
    return c.result()


def _story_arrow(c, cx, cy, r, start, end, col, width=6):
    """A curved arrow along a circle, pointing the way the angle grows (clockwise on screen)."""
    c.arc(cx, cy, r, start, end, col, width)
    a = math.radians(end)
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)
    c.poly([(ex + tx * 14, ey + ty * 14), (ex - ty * 9, ey + tx * 9), (ex + ty * 9, ey - tx * 9)], col)


def _story_finger(c, cx, cy, held):
    """Where the finger goes: ripples for a tap, a solid ring for a press that stays down."""
    if held:
        c.circle(cx, cy, 24, (255, 255, 255, 150))
        c.ring(cx, cy, 24, 5, (*INK[:3], 200))
    else:
        for r, a in ((30, 90), (21, 150)):
            c.ring(cx, cy, r, 3, (*INK[:3], a))
    c.circle(cx, cy, 11, WHITE)
    c.ring(cx, cy, 11, 3, INK)


def story_panel(n, draw_monster, draw_block, draw_special, draw_trunk):
    """Four-step story: meet the tree, eat your own colour, tap to swap, hold to fly out."""
    w, h = 440, 276
    c = Canvas(w, h, 2)
    g = c.layer()
    g.rrect(4, 4, w - 4, h - 4, 26, (255, 255, 255))
    c.paste(g.outlined(4))
    sky = [(206, 240, 255), (222, 253, 207), (253, 240, 207), (240, 220, 255)][n - 1]
    c.rrect(14, 14, w - 14, h - 14, 18, sky)
    c.text(40, 40, str(n), 34, WHITE, stroke=4)
    tx = w / 2
    trunk = draw_trunk(56, 240)
    c.paste_image(trunk, tx - 28, 18)
    green, pink = draw_monster(0.62, "g", False), draw_monster(0.62, "r", True)
    mw = green.size[0]
    ly = h - 110
    left, right = tx - 28 - mw, tx + 28  # clinging to the trunk, one on each side
    if n == 1:
        # The two friends hold on to their tree.
        c.paste_image(green, left, ly)
        c.paste_image(pink, right, ly)
        c.heart(left + mw / 2, ly - 30, 30, (255, 120, 150))
        c.heart(right + mw / 2, ly - 44, 24, (255, 150, 180))
        c.circle(w - 62, 58, 24, GOLD)
        c.circle(w - 62, 58, 15, (255, 236, 170))
        for (x, y, r) in ((80, 110, 9), (w - 110, 130, 7), (100, 210, 6)):
            c.star(x, y, r, r * 0.4, 4, WHITE)
    elif n == 2:
        # Each one eats the blocks of its own colour.
        c.paste_image(pink, left, ly)
        c.paste_image(green, right, ly)
        c.paste_image(draw_block(50, "r"), tx - 78, 34)
        c.paste_image(draw_block(50, "g"), tx + 28, 70)
        for x, y0 in ((tx - 104, 40), (tx + 104, 76)):
            c.line([(x, y0), (x, y0 + 62)], (*INK[:3], 160), 4)
            c.poly([(x - 10, y0 + 58), (x + 10, y0 + 58), (x, y0 + 74)], (*INK[:3], 160))
        c.text(tx - 150, ly + 20, "+1", 30, GOLD, stroke=4)
        c.text(tx + 150, ly + 20, "+1", 30, GOLD, stroke=4)
    elif n == 3:
        # Wrong colours coming: a tap swaps the two across the trunk.
        c.paste_image(pink, left, ly)
        c.paste_image(green, right, ly)
        c.paste_image(draw_block(50, "g"), tx - 78, 30)
        c.paste_image(draw_block(50, "r"), tx + 28, 30)
        cy = ly + mw / 2
        _story_arrow(c, tx, cy, 76, 205, 328, (255, 120, 160))
        _story_arrow(c, tx, cy, 76, 25, 148, (90, 190, 185))
        _story_finger(c, 62, h - 58, held=False)
    else:
        # A block they cannot eat: hold the right side and both fly out to the far lanes.
        for x, img in ((tx - 150, pink), (tx + 150, green)):
            c.paste_image(img, x - mw / 2, ly)
        for y in (ly + 16, ly + 31, ly + 46):
            c.line([(tx - 86, y), (tx - 150 + mw / 2 + 6, y)], (255, 255, 255, 210), 5)
            c.line([(tx + 86, y), (tx + 150 - mw / 2 - 6, y)], (255, 255, 255, 210), 5)
        c.paste_image(draw_special(50, (150, 140, 172), False), tx - 78, ly - 4)
        c.paste_image(draw_special(50, (150, 140, 172), True), tx + 28, ly - 64)
        c.star(tx - 150, 110, 18, 8, 5, GOLD)
        c.star(tx + 150, 122, 15, 7, 5, GOLD)
        _story_finger(c, w - 62, 60, held=True)
    return c.result()


def share_card(draw_monster):
    w, h = 480, 480
    c = Canvas(w, h, 2)
    c.rrect(0, 0, w, h, 40, (207, 253, 242))
    for i in range(6):
        c.circle(60 + i * 80, 420 + 20 * math.sin(i), 70, (170, 230, 180))
    c.rrect(60, 60, w - 60, 200, 30, (255, 214, 120))
    c.rrect(70, 70, w - 70, 190, 24, (255, 238, 180))
    c.text(w / 2, 130, "Brumblet", 70, (255, 128, 170), stroke=6)
    a, b = draw_monster(1.3, "g", False), draw_monster(1.3, "r", True)
    c.paste_image(a, 70, 250)
    c.paste_image(b, w - 70 - b.size[0], 250)
    c.star(w / 2, 300, 30, 12, 5, GOLD)
    return c.result()
