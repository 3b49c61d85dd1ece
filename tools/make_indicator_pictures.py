#!/usr/bin/env python3
"""Draws the off-screen product indicator: a round badge and the arrow that turns around it
(RGBA PNG, no libraries). The arrow points right; the app turns it toward the product.

Run from the repository root: python3 tools/make_indicator_pictures.py
"""
import math
import os
import struct
import zlib

S = 256          # both pictures are S x S; the app lays the arrow over the badge
SAMPLES = 4      # per axis, for smooth edges
NAVY, WHITE, ORANGE = (20, 32, 46), (255, 255, 255), (242, 169, 0)
C = S / 2
DISC_R = 0.35 * S     # the badge's disc, with a white ring
RING = 0.035 * S
TIP, BASE, HALF = 0.945 * S, 0.78 * S, 0.12 * S   # the arrow head, beyond the ring
OUTLINE = 0.022 * S


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def awning(x, y):
    """The glyph in the badge: a facade window under an awning with a scalloped edge."""
    u, v = (x - C) / S, (y - C) / S   # v grows downwards
    # The awning: a slanted band across the top of the window, its lower edge scalloped.
    if -0.17 <= u <= 0.17:
        top = -0.13 + 0.0 * u
        bottom = -0.02 + 0.025 * abs(math.sin((u + 0.17) * math.pi / 0.085))
        if top <= v <= bottom:
            return ORANGE
    # The window below it: a white frame.
    if -0.12 <= u <= 0.12 and 0.0 <= v <= 0.16:
        if u < -0.095 or u > 0.095 or v > 0.135 or abs(u) < 0.012:
            return WHITE
    return None


def badge_sample(x, y):
    r = math.hypot(x - C, y - C)
    if r > DISC_R:
        return None
    if r > DISC_R - RING:
        return WHITE + (255,)
    glyph = awning(x, y)
    if glyph:
        return glyph + (255,)
    return NAVY + (235,)


def arrow_sample(x, y):
    a, b, c = (TIP, C), (BASE, C - HALF), (BASE, C + HALF)
    if inside_triangle(x, y, a, b, c):
        return ORANGE + (255,)
    # A navy outline, so that the head reads on a white wall and a bright sky alike.
    grow = OUTLINE
    a2, b2, c2 = (TIP + grow * 1.6, C), (BASE - grow, C - HALF - grow * 1.6), (BASE - grow, C + HALF + grow * 1.6)
    if inside_triangle(x, y, a2, b2, c2):
        return NAVY + (255,)
    return None


def draw(sample):
    rows = []
    for py in range(S):
        row = []
        for px in range(S):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    s = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if s:
                        w = s[3] / 255.0
                        acc[0] += s[0] * w
                        acc[1] += s[1] * w
                        acc[2] += s[2] * w
                        acc[3] += w
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if acc[3] > 0:
                colour = [round(acc[i] / acc[3]) for i in range(3)]
            else:
                colour = [0, 0, 0]
            row.append((colour[0], colour[1], colour[2], round(alpha * 255)))
        rows.append(row)
    return rows


def write_png(path, img):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", S, S, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def main():
    write_png("content/ar/indicator/badge.png", draw(badge_sample))
    write_png("content/ar/indicator/arrow.png", draw(arrow_sample))


if __name__ == "__main__":
    main()
