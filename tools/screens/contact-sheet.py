#!/usr/bin/python3
"""Plays the game headless through the key screens and lays them out on one sheet, plus a colour-vision
check: the seven blocks and a run as seen with deuteranopia and protanopia.

Usage: python3 tools/screens/contact-sheet.py [build/game/brumblet] [out-dir]   (default docs/screens)
Writes contact-sheet.png (both languages; phones of 720 x 1280, 1080 x 2340 and 450 x 800, and a desktop
window of 1920 x 1080), cvd-deuteranopia.png and
cvd-protanopia.png. Uses python3-pil and python3-numpy, like the asset generator.
"""

import os
import plistlib
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOLDEN = os.path.join(ROOT, "tests", "data", "golden")
HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"

# (script, screenshot name in it, caption); the scripts are the golden tests' and this folder's own.
SHOTS = [("title.txt", "title.png", "title"), ("climb.txt", "run-scene1.png", "run, scene 1"),
         ("climb.txt", "run-scene4.png", "run, scene 4"), ("tutorial.txt", "tutorial-tap.png", "tutorial: tap"),
         ("tutorial.txt", "tutorial-hold.png", "tutorial: hold"), ("settings.txt", "settings.png", "settings"),
         ("fall.txt", "dialog.png", "new spirit"), ("fall.txt", "game-over.png", "game over")]
SIZES = ["720x1280", "1080x2340", "450x800", "1920x1080"]
# Sizes whose buttons sit elsewhere in screen fractions play their own copy of a script, when there is one.
VARIANTS = {"1080x2340": "-tall", "1920x1080": "-wide"}
LANGS = ["en", "zh"]
THUMB_W = 180

# Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
CVD = {
    "deuteranopia": np.array([[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413],
                              [-0.011820, 0.042940, 0.968881]]),
    "protanopia": np.array([[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216],
                            [-0.003882, -0.048116, 1.051998]]),
}
TINTS = [(103, 177, 247), (115, 103, 247), (63, 208, 200), (255, 139, 25), (254, 66, 109), (182, 57, 219), (0, 0, 0)]
LETTERS = "bdgorvy"


def script_path(name, size):
    variant = name.replace(".txt", VARIANTS.get(size, "") + ".txt")
    if os.path.exists(os.path.join(HERE, variant)):
        name = variant
    own = os.path.join(HERE, name)
    return own if os.path.exists(own) else os.path.join(GOLDEN, name)


def play(game, script, size, lang, out_dir):
    """Runs one script, its screenshots written into out_dir; returns nothing."""
    lines, last = [], 0
    for line in open(script_path(script, size)):
        words = line.split()
        if len(words) >= 2 and words[0].isdigit():
            last = max(last, int(words[0]))
            if words[1] == "screenshot":
                line = "%s screenshot %s\n" % (words[0], os.path.join(out_dir, words[2]))
        lines.append(line)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "script.txt")
        with open(path, "w") as f:
            f.writelines(lines)
        subprocess.run([game, "--headless", "--frames", str(last + 1), "--seed", "5", "--size", size, "--lang", lang,
                        "--data-dir", os.path.join(tmp, "data"), "--script", path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def contact_sheet(game, out):
    font = ImageFont.truetype(FONT, 13)
    rows = []
    for size in SIZES:
        for lang in LANGS:
            with tempfile.TemporaryDirectory() as shots:
                for script in sorted({s for s, _, _ in SHOTS}):
                    play(game, script, size, lang, shots)
                row = []
                for _, name, caption in SHOTS:
                    im = Image.open(os.path.join(shots, name)).convert("RGB")
                    h = round(im.height * THUMB_W / im.width)
                    row.append((im.resize((THUMB_W, h), Image.LANCZOS), caption))
            rows.append(("%s, %s" % (size, "English" if lang == "en" else "Chinese"), row))
    gap, label_h = 6, 18
    width = gap + len(SHOTS) * (THUMB_W + gap)
    height = gap + sum(label_h * 2 + max(im.height for im, _ in row) + gap for _, row in rows)
    sheet = Image.new("RGB", (width, height), (246, 244, 250))
    d = ImageDraw.Draw(sheet)
    y = gap
    for title, row in rows:
        d.text((gap, y), title, font=font, fill=(60, 50, 90))
        y += label_h
        for i, (im, caption) in enumerate(row):
            x = gap + i * (THUMB_W + gap)
            d.text((x, y), caption, font=font, fill=(110, 100, 140))
            sheet.paste(im, (x, y + label_h))
        y += label_h + max(im.height for im, _ in row) + gap
    # a palette keeps the file modest; the screens are flat pastel art
    sheet.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(out, optimize=True)


def frame(atlas, name):
    meta = plistlib.load(open(os.path.join(ROOT, "assets", "res", atlas + ".plist"), "rb"))
    f = meta["frames"][name]
    tex = Image.open(os.path.join(ROOT, "assets", "res", atlas + ".png")).convert("RGBA")
    return tex.crop((f["x"], f["y"], f["x"] + f["width"], f["y"] + f["height"]))


def seven_blocks():
    """The seven blocks as the game composes them: tinted body, untinted shine, the colour's symbol."""
    body, shine = frame("rolesAction", "jichu_00.png"), frame("rolesAction", "jichu_00_shine.png")
    strip = Image.new("RGBA", (7 * 96 + 16, 112), (220, 246, 238, 255))
    for i, (tint, letter) in enumerate(zip(TINTS, LETTERS)):
        arr = np.asarray(body).astype(np.float32)
        arr[..., :3] *= np.array(tint, np.float32) / 255.0
        block = Image.fromarray(arr.astype(np.uint8), "RGBA")
        block.alpha_composite(shine)
        sym = frame("rolesAction", "symbol_%s.png" % letter)
        block.alpha_composite(sym, ((80 - sym.width) // 2, (80 - sym.height) // 2))
        strip.alpha_composite(block, (16 + i * 96, 16))
    return strip.convert("RGB")


def simulate(im, matrix):
    a = np.asarray(im.convert("RGB")).astype(np.float64) / 255.0
    lin = np.where(a <= 0.04045, a / 12.92, ((a + 0.055) / 1.055) ** 2.4)
    out = np.clip(lin @ matrix.T, 0, 1)
    srgb = np.where(out <= 0.0031308, out * 12.92, 1.055 * out ** (1 / 2.4) - 0.055)
    return Image.fromarray((srgb * 255 + 0.5).astype(np.uint8), "RGB")


def cvd_views(game, out_dir):
    with tempfile.TemporaryDirectory() as shots:
        play(game, "climb.txt", "720x1280", "en", shots)
        run = Image.open(os.path.join(shots, "run-scene1.png")).convert("RGB").resize((360, 640), Image.LANCZOS)
    blocks = seven_blocks()
    for name, matrix in CVD.items():
        w = blocks.width + 360 + 18
        view = Image.new("RGB", (w * 2 + 6, 640 + 0), (255, 255, 255))
        for k, filt in enumerate((False, True)):
            x0 = k * (w + 6)
            view.paste(simulate(blocks, matrix) if filt else blocks, (x0, 0))
            view.paste(simulate(run, matrix) if filt else run, (x0 + blocks.width + 18, 0))
        d = ImageDraw.Draw(view)
        font = ImageFont.truetype(FONT, 16)
        d.text((6, 130), "as drawn", font=font, fill=(60, 50, 90))
        d.text((w + 12, 130), "simulated " + name, font=font, fill=(60, 50, 90))
        view.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(
            os.path.join(out_dir, "cvd-%s.png" % name), optimize=True)


def main(argv):
    game = argv[0] if argv else os.path.join(ROOT, "build", "game", "brumblet")
    out_dir = argv[1] if len(argv) > 1 else os.path.join(ROOT, "docs", "screens")
    os.makedirs(out_dir, exist_ok=True)
    contact_sheet(game, os.path.join(out_dir, "contact-sheet.png"))
    cvd_views(game, out_dir)
    for f in sorted(os.listdir(out_dir)):
        print("%-28s %7d bytes" % (f, os.path.getsize(os.path.join(out_dir, f))))


if __name__ == "__main__":
    main(sys.argv[1:])
