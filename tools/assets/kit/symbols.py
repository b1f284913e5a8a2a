"""The seven colour symbols: a shape per colour, so players who mix up hues still tell blocks apart.

The same shape marks a colour everywhere: as a frame laid over the tinted blocks, and drawn into the
monster of that colour. They are white with a soft dark rim, which reads on every tint and on black.
"""

from .draw import INK, Canvas

# A shape per colour letter; the pairs a red-green deficiency confuses (r/o/g, b/d/v) differ most.
SHAPES = {"b": "drop", "d": "diamond", "g": "triangle", "o": "square", "r": "heart", "v": "star", "y": "ring"}
FILL = (255, 255, 255, 225)
RIM = (*INK[:3], 150)

def _shape(c, kind, cx, cy, r, fill):
    if kind == "ring":
        c.ring(cx, cy, r * 0.78, r * 0.42, fill)
    elif kind == "square":
        c.rrect(cx - r * 0.74, cy - r * 0.74, cx + r * 0.74, cy + r * 0.74, r * 0.2, fill)
    elif kind == "diamond":
        c.poly([(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)], fill)
    elif kind == "triangle":
        c.poly([(cx, cy - r * 0.95), (cx + r, cy + r * 0.75), (cx - r, cy + r * 0.75)], fill)
    elif kind == "star":
        c.star(cx, cy + r * 0.08, r * 1.05, r * 0.45, 5, fill)
    elif kind == "heart":
        c.heart(cx, cy + r * 0.1, r * 2.0, fill)
    elif kind == "drop":
        c.circle(cx, cy + r * 0.3, r * 0.68, fill)
        c.poly([(cx, cy - r), (cx + r * 0.62, cy + r * 0.1), (cx - r * 0.62, cy + r * 0.1)], fill)
    else:
        raise KeyError(kind)

def draw(c, letter, cx, cy, r, rim=1.6):
    """Draws the colour's symbol centred at (cx, cy) with radius about r onto canvas c."""
    g = c.layer()
    _shape(g, SHAPES[letter], cx, cy, r, FILL)
    c.paste(g.outlined(rim, RIM))

def frame(letter, size=30):
    """The symbol alone, laid untinted over a block of that colour."""
    c = Canvas(size, size)
    draw(c, letter, size / 2, size / 2, size * 0.36)
    return c.result()

