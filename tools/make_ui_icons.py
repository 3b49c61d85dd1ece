#!/usr/bin/env python3
"""Draws the product screen's button icons (white on transparent, 96 x 96 RGBA PNG, no libraries).

Run from the repository root: python3 tools/make_ui_icons.py
"""
import math
import os
import struct
import zlib

S = 96
WHITE = (245, 245, 245)


def blank():
    return [[0.0] * S for _ in range(S)]


def cover(img, inside, samples=4):
    """Adds coverage where inside(x, y) holds, anti-aliased by supersampling."""
    for y in range(S):
        for x in range(S):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                        hits += 1
            if hits:
                img[y][x] = max(img[y][x], hits / (samples * samples))


def cut(img, inside, samples=4):
    """Clears coverage where inside(x, y) holds."""
    for y in range(S):
        for x in range(S):
            hits = sum(inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
                       for sy in range(samples) for sx in range(samples))
            img[y][x] = min(img[y][x], 1.0 - hits / (samples * samples))


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def bar(x0, y0, x1, y1, w):
    """A thick segment with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


def write_png(path, img):
    rows = []
    for row in img:
        rows.append(b"\x00" + bytes(c for a in row for c in (*WHITE, round(a * 255))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", S, S, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = "content/ui/icons"
    # Camera: a body with a bump on top and a lens.
    img = blank()
    cover(img, rounded(10, 28, 86, 80, 10))
    cover(img, rounded(32, 18, 60, 34, 4))
    cut(img, disc(48, 54, 19))
    cover(img, disc(48, 54, 12))
    cut(img, disc(74, 39, 4))
    write_png(f"{out}/camera.png", img)
    # Edit: a pencil across the icon.
    img = blank()
    cover(img, bar(24, 72, 68, 28, 16))
    cut(img, bar(60, 36, 64, 32, 20))
    cover(img, bar(66, 30, 72, 24, 16))
    cover(img, lambda x, y: x + (96 - y) < 44 and x > 12 and y < 86)
    write_png(f"{out}/edit.png", img)
    # Help: a question mark in a ring.
    img = blank()
    cover(img, ring(48, 48, 36, 44))
    cover(img, lambda x, y: 14 ** 2 <= (x - 48) ** 2 + (y - 38) ** 2 <= 22 ** 2 and not (x < 48 and y > 38))
    cover(img, rounded(44, 50, 53, 62, 3))
    cover(img, disc(48.5, 72, 5))
    write_png(f"{out}/help.png", img)


if __name__ == "__main__":
    main()
