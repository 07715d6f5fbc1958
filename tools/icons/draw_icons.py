#!/usr/bin/env python3
"""Draws the program's icon set into icons/ (run once; the images are committed).

The mark: a dark square with a stylised "Z" in the accent colour, fully opaque. Only the
standard library is used: the shapes are rasterised with 4 x 4 supersampling and written as
PNG (zlib), ICO (32-bit bottom-up BGRA bitmaps) and ICNS (PNG entries).
"""

import struct
import sys
import zlib
from pathlib import Path

BACKGROUND = (14, 17, 22)
EDGE = (30, 36, 46)
ACCENT = (61, 220, 151)

# The "Z" in unit coordinates: top bar, diagonal, bottom bar (counter-clockwise outline).
Z_SHAPE = [
    (0.22, 0.20), (0.78, 0.20), (0.78, 0.33), (0.42, 0.67), (0.78, 0.67),
    (0.78, 0.80), (0.22, 0.80), (0.22, 0.67), (0.58, 0.33), (0.22, 0.33),
]


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def render(size):
    samples = 4
    pixels = []
    border = max(1, size // 64)
    for py in range(size):
        row = []
        for px in range(size):
            if px < border or py < border or px >= size - border or py >= size - border:
                base = EDGE
            else:
                base = BACKGROUND
            cover = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    if inside(Z_SHAPE, x, y):
                        cover += 1
            a = cover / (samples * samples)
            row.append(tuple(round(base[c] * (1 - a) + ACCENT[c] * a) for c in range(3)) + (255,))
        pixels.append(row)
    return pixels


def png(pixels):
    size = len(pixels)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def bmp_entry(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
    mask_row = ((size + 31) // 32) * 4
    return header + xor + b"\x00" * (mask_row * size)


def ico(images):
    entries = b""
    data = b""
    offset = 6 + 16 * len(images)
    for pixels in images:
        size = len(pixels)
        blob = bmp_entry(pixels)
        dim = 0 if size == 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    return struct.pack("<HHH", 0, 1, len(images)) + entries + data


def icns(entries):
    body = b"".join(kind + struct.pack(">I", len(data) + 8) + data for kind, data in entries)
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "icons")
    out.mkdir(parents=True, exist_ok=True)
    images = {size: render(size) for size in (16, 32, 48, 128, 256, 512)}
    (out / "32x32.png").write_bytes(png(images[32]))
    (out / "128x128.png").write_bytes(png(images[128]))
    (out / "128x128@2x.png").write_bytes(png(images[256]))
    (out / "icon.ico").write_bytes(ico([images[16], images[32], images[48], images[256]]))
    (out / "icon.icns").write_bytes(icns([(b"ic07", png(images[128])), (b"ic08", png(images[256])), (b"ic09", png(images[512]))]))


if __name__ == "__main__":
    main()
