#!/usr/bin/env python3
"""Answers the desktop tests' questions about a picture, with the standard library only.

Reads the game's PNG screenshots (8-bit RGB or RGBA) and X window dumps (`xwd`, 24 or 32 bits per pixel).
  picture.py size FILE      width and height
  picture.py colours FILE   how many distinct colours a grid of samples holds (a black screen has one)
  picture.py content FILE   the box of everything that differs from the colour at the middle of the
                            left edge (the backdrop around the frame): left top right bottom, exclusive
"""

import struct
import sys
import zlib


def _unfilter_png(raw, width, height, bpp):
    stride = width * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return rows


def _read_png(data):
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit("unsupported PNG")
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    rows = _unfilter_png(zlib.decompress(idat), width, height, bpp)
    return width, height, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])


def _read_xwd(data):
    h = struct.unpack(">25I", data[:100])
    header_size, width, height, byte_order, bits_per_pixel, bytes_per_line = h[0], h[4], h[5], h[7], h[11], h[12]
    if bits_per_pixel not in (24, 32):
        raise SystemExit("unsupported window dump")
    pixels = data[header_size + h[19] * 12:]
    step = bits_per_pixel // 8

    def pixel(x, y):
        p = pixels[y * bytes_per_line + x * step:y * bytes_per_line + x * step + 3]
        return (p[2], p[1], p[0]) if byte_order == 0 else (p[0], p[1], p[2])

    return width, height, pixel


def load(path):
    data = open(path, "rb").read()
    return _read_png(data) if data.startswith(b"\x89PNG") else _read_xwd(data)


def content_box(width, height, pixel, tolerance=24):
    backdrop = pixel(0, height // 2)
    differs = lambda p: max(abs(a - b) for a, b in zip(p, backdrop)) > tolerance
    left, top, right, bottom = width, height, 0, 0
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            if differs(pixel(x, y)):
                left, top, right, bottom = min(left, x), min(top, y), max(right, x + 1), max(bottom, y + 1)
    return left, top, right, bottom


def main(question, path):
    width, height, pixel = load(path)
    if question == "size":
        print(width, height)
    elif question == "colours":
        print(len({pixel(x, y) for y in range(0, height, 7) for x in range(0, width, 7)}))
    elif question == "content":
        print(*content_box(width, height, pixel))
    else:
        raise SystemExit("unknown question " + question)


if __name__ == "__main__":
    main(*sys.argv[1:3])
