"""PNG/JPEG writing without timestamps or other varying metadata."""

from PIL import Image


def save_png(im, path):
    im = im.convert("RGBA") if im.mode not in ("RGBA", "RGB") else im
    # No pnginfo, no exif: Pillow then writes only IHDR/IDAT/IEND, the same on every run.
    im.save(path, format="PNG", optimize=True)


def save_jpg(im, path):
    im.convert("RGB").save(path, format="JPEG", quality=90, optimize=True)
