"""Small vector-drawing layer over Pillow: supersampled shapes, soft outlines, text."""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor: shapes are drawn 4x and box-filtered down
INK = (74, 58, 96, 255)  # the soft dark outline used everywhere
LATIN_FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

_font_cache = {}


def font(size_px, cjk=False):
    key = (size_px, cjk)
    if key not in _font_cache:
        path = CJK_FONT if cjk else LATIN_FONT
        if not os.path.exists(path):
            raise SystemExit("missing font " + path)
        _font_cache[key] = ImageFont.truetype(path, size_px)
    return _font_cache[key]


def has_cjk(text):
    return any(ord(ch) > 0x2E80 for ch in text)


def rgba(c, a=255):
    if len(c) == 4:
        return tuple(c)
    return (c[0], c[1], c[2], a)


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1[:3], c2[:3]))


def lighten(c, t):
    return mix(c, (255, 255, 255), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


class Canvas:
    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = int(w), int(h), ss
        self.im = Image.new("RGBA", (self.w * ss, self.h * ss), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.im)

    # coordinates are in output pixels; everything is scaled by ss here
    def _b(self, x0, y0, x1, y1):
        s = self.ss
        return [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1]

    def _p(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def layer(self):
        return Canvas(self.w, self.h, self.ss)

    def ellipse(self, cx, cy, rx, ry, fill):
        self.d.ellipse(self._b(cx - rx, cy - ry, cx + rx, cy + ry), fill=rgba(fill))
        return self

    def circle(self, cx, cy, r, fill):
        return self.ellipse(cx, cy, r, r, fill)

    def ring(self, cx, cy, r, width, fill):
        s = self.ss
        self.d.ellipse(self._b(cx - r, cy - r, cx + r, cy + r), outline=rgba(fill), width=int(width * s))
        return self

    def rrect(self, x0, y0, x1, y1, r, fill):
        self.d.rounded_rectangle(self._b(x0, y0, x1, y1), radius=r * self.ss, fill=rgba(fill))
        return self

    def rect(self, x0, y0, x1, y1, fill):
        self.d.rectangle(self._b(x0, y0, x1, y1), fill=rgba(fill))
        return self

    def poly(self, pts, fill):
        self.d.polygon(self._p(pts), fill=rgba(fill))
        return self

    def line(self, pts, fill, width, round_caps=True):
        s = self.ss
        self.d.line(self._p(pts), fill=rgba(fill), width=int(width * s), joint="curve")
        if round_caps:
            r = width / 2.0
            for (x, y) in (pts[0], pts[-1]):
                self.circle(x, y, r, fill)
        return self

    def arc(self, cx, cy, r, start, end, fill, width):
        s = self.ss
        self.d.arc(self._b(cx - r, cy - r, cx + r, cy + r), start, end, fill=rgba(fill), width=int(width * s))
        return self

    def pie(self, cx, cy, r, start, end, fill):
        self.d.pieslice(self._b(cx - r, cy - r, cx + r, cy + r), start, end, fill=rgba(fill))
        return self

    def star(self, cx, cy, r_out, r_in, n, fill, rot=-90.0):
        pts = []
        for i in range(2 * n):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot + i * 180.0 / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(pts, fill)

    def heart(self, cx, cy, size, fill):
        # two lobes and a point; size is the full width
        r = size * 0.27
        self.circle(cx - r * 0.92, cy - r * 0.35, r, fill)
        self.circle(cx + r * 0.92, cy - r * 0.35, r, fill)
        self.poly([(cx - size * 0.49, cy - r * 0.1), (cx + size * 0.49, cy - r * 0.1), (cx, cy + size * 0.45)], fill)
        return self

    def text(self, cx, cy, txt, size, fill, stroke=0, stroke_fill=None, anchor="mm", cjk=None):
        if cjk is None:
            cjk = has_cjk(txt)
        f = font(int(size * self.ss), cjk)
        s = self.ss
        self.d.text((cx * s, cy * s), txt, font=f, fill=rgba(fill), anchor=anchor,
                    stroke_width=int(stroke * s), stroke_fill=rgba(stroke_fill or INK))
        return self

    def text_width(self, txt, size):
        f = font(int(size * self.ss), has_cjk(txt))
        return f.getlength(txt) / self.ss

    def paste(self, other, dx=0, dy=0):
        if dx or dy:
            tmp = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
            tmp.alpha_composite(other.im, (int(dx * self.ss), int(dy * self.ss)))
            self.im.alpha_composite(tmp)
        else:
            self.im.alpha_composite(other.im)
        return self

    def paste_image(self, im, x, y):
        """Pastes an output-resolution image (scaled up to the supersampled grid)."""
        big = im.resize((im.size[0] * self.ss, im.size[1] * self.ss), Image.BICUBIC)
        tmp = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        tmp.alpha_composite(big, (int(x * self.ss), int(y * self.ss)))
        self.im.alpha_composite(tmp)
        return self

    def alpha(self):
        return np.asarray(self.im.getchannel("A"))

    def outlined(self, width, color=INK):
        """Returns a copy with a soft outline of `width` px around everything drawn."""
        a = _dilate(self.alpha(), int(round(width * self.ss)))
        ink = Image.new("RGBA", self.im.size, rgba(color))
        ink.putalpha(Image.fromarray(a))
        if self.ss > 1:
            ink = ink.filter(ImageFilter.GaussianBlur(self.ss * 0.35))
        out = self.layer()
        out.im = ink
        out.im.alpha_composite(self.im)
        out.d = ImageDraw.Draw(out.im)
        return out

    def rim(self, width, color=INK):
        """Returns only the outline that `outlined` would add: the ring around what is drawn, no inside."""
        ring = self.outlined(width, color)
        a = np.asarray(ring.im.getchannel("A")).astype(np.int16) - self.alpha().astype(np.int16)
        ring.im = Image.new("RGBA", self.im.size, rgba(color))
        ring.im.putalpha(Image.fromarray(np.clip(a, 0, 255).astype(np.uint8)))
        ring.d = ImageDraw.Draw(ring.im)
        return ring

    def shade(self, top=0.0, bottom=0.18, y0=None, y1=None):
        """Darkens towards the bottom (and optionally lightens the top) inside what is drawn."""
        arr = np.asarray(self.im).astype(np.float32)
        H = arr.shape[0]
        ys = np.arange(H, dtype=np.float32)
        a0 = (y0 if y0 is not None else 0) * self.ss
        a1 = (y1 if y1 is not None else self.h) * self.ss
        t = np.clip((ys - a0) / max(1.0, (a1 - a0)), 0, 1)[:, None]
        k = 1.0 + top * (1 - t) - bottom * t
        arr[..., :3] = np.clip(arr[..., :3] * k[..., None] + (255 * top * (1 - t))[..., None] * 0.0, 0, 255)
        self.im = Image.fromarray(arr.astype(np.uint8), "RGBA")
        self.d = ImageDraw.Draw(self.im)
        return self

    def clip_to(self, mask_canvas):
        """Keeps only what lies inside mask_canvas's drawn area."""
        a = np.asarray(self.im.getchannel("A")).astype(np.uint16)
        m = mask_canvas.alpha().astype(np.uint16)
        self.im.putalpha(Image.fromarray(((a * m) // 255).astype(np.uint8)))
        return self

    def opacity(self, k):
        a = np.asarray(self.im.getchannel("A")).astype(np.float32) * k
        self.im.putalpha(Image.fromarray(np.clip(a, 0, 255).astype(np.uint8)))
        return self

    def flip_h(self):
        self.im = self.im.transpose(Image.FLIP_LEFT_RIGHT)
        self.d = ImageDraw.Draw(self.im)
        return self

    def result(self):
        if self.ss == 1:
            return self.im.copy()
        small = self.im.convert("RGBa").resize((self.w, self.h), Image.BOX).convert("RGBA")
        # fully transparent pixels carry no colour: zero them so the files stay small and stable
        arr = np.asarray(small).copy()
        arr[arr[..., 3] == 0] = 0
        return Image.fromarray(arr, "RGBA")


def _dilate(a, r):
    a = a.copy()
    for i in range(r):
        b = a.copy()
        np.maximum(b[1:, :], a[:-1, :], out=b[1:, :])
        np.maximum(b[:-1, :], a[1:, :], out=b[:-1, :])
        np.maximum(b[:, 1:], a[:, :-1], out=b[:, 1:])
        np.maximum(b[:, :-1], a[:, 1:], out=b[:, :-1])
        if i % 2 == 1:
            np.maximum(b[1:, 1:], a[:-1, :-1], out=b[1:, 1:])
            np.maximum(b[:-1, :-1], a[1:, 1:], out=b[:-1, :-1])
            np.maximum(b[1:, :-1], a[:-1, 1:], out=b[1:, :-1])
            np.maximum(b[:-1, 1:], a[1:, :-1], out=b[:-1, 1:])
        a = b
    return a


def soft_glow(w, h, color, inner=1.0, power=2.0):
    """Radial glow image (output resolution), alpha falling off from the centre."""
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
    d = np.sqrt(((xs - cx) / (w / 2.0)) ** 2 + ((ys - cy) / (h / 2.0)) ** 2)
    a = np.clip(1.0 - d, 0, 1) ** power * inner
    arr = np.zeros((h, w, 4), np.uint8)
    arr[..., 0], arr[..., 1], arr[..., 2] = color[0], color[1], color[2]
    arr[..., 3] = np.clip(a * 255, 0, 255).astype(np.uint8)
    arr[arr[..., 3] == 0] = 0
    return Image.fromarray(arr, "RGBA")


def from_image(im, ss=SS):
    c = Canvas(im.size[0], im.size[1], ss)
    c.paste_image(im, 0, 0)
    return c
