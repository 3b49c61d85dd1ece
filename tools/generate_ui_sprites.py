#!/usr/bin/env python3
"""Draws the reseller chooser's and the price form's artwork into content/ui/sprites/: the row's
map pin and separator, the borders of the form's button and fields (valid, invalid) and the looks
of the consent toggle. Plain Python (zlib), shapes from distance functions, 4x4 supersampled.

    python3 tools/generate_ui_sprites.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "ui", "sprites")

ORANGE = (0xF2, 0xA9, 0x00)
WHITE = (0xF5, 0xF5, 0xF5)
GREY = (0x9A, 0xA8, 0xB8)
RED = (0xE5, 0x48, 0x4D)
NAVY = (0x14, 0x20, 0x2E)
FIELD = (0x1F, 0x2E, 0x3F)


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade, samples=4):
    """shade(x, y) -> (r, g, b, a) with a in 0..1, in pixel coordinates (y down)."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = shade(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                colour = tuple(int(round(c / acc[3])) for c in acc[:3])
            else:
                colour = (0, 0, 0)
            row.append(colour + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def rounded_box(x, y, cx, cy, hw, hh, radius):
    """Signed distance to a rounded rectangle centred at (cx, cy) with half sizes hw, hh."""
    qx = abs(x - cx) - (hw - radius)
    qy = abs(y - cy) - (hh - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment(x, y, ax, ay, bx, by):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - t * dx, py - t * dy)


def border(width, height, colour, thickness, radius, fill=None):
    def shade(x, y):
        d = rounded_box(x, y, width / 2, height / 2, width / 2 - 1, height / 2 - 1, radius)
        if d > 0:
            return (0, 0, 0, 0.0)
        if d > -thickness:
            return colour + (1.0,)
        return fill if fill else (0, 0, 0, 0.0)

    return render(width, height, shade)


def pin(size_w, size_h):
    cx, r = size_w / 2, size_w * 0.36
    cy = r + 3

    def shade(x, y):
        head = math.hypot(x - cx, y - cy) - r
        # The point: a triangle from the head's flanks down to the tip.
        tip_y = size_h - 3
        half = r * 0.82
        body = max(
            segment_side(x, y, cx - half, cy + r * 0.55, cx, tip_y),
            segment_side(x, y, cx, tip_y, cx + half, cy + r * 0.55),
            cy - y,
        )
        d = min(head, body)
        if d > 0:
            return (0, 0, 0, 0.0)
        if math.hypot(x - cx, y - cy) < r * 0.42:
            return NAVY + (1.0,)
        return ORANGE + (1.0,)

    return render(size_w, size_h, shade)


def segment_side(x, y, ax, ay, bx, by):
    """Signed distance to the line through a and b, negative on its left (inside when the outline
    runs clockwise on the screen)."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    return ((x - ax) * -dy + (y - ay) * dx) / length


def separator(width, height):
    def shade(x, y):
        t = x / width
        fade = min(1.0, min(t, 1.0 - t) * 8.0)
        return GREY + (0.55 * fade,)

    return render(width, height, shade, samples=2)


def toggle(size, look):
    c = size / 2
    radius = size * 0.18

    def shade(x, y):
        d = rounded_box(x, y, c, c, c - 2, c - 2, radius)
        if d > 0:
            return (0, 0, 0, 0.0)
        if look == "on":
            # A filled box with a check mark.
            mark = min(
                segment(x, y, size * 0.26, size * 0.52, size * 0.43, size * 0.70),
                segment(x, y, size * 0.43, size * 0.70, size * 0.76, size * 0.32),
            )
            if mark < size * 0.065:
                return NAVY + (1.0,)
            return ORANGE + (1.0,)
        colour = RED if look == "invalid" else GREY
        thickness = size * (0.09 if look == "invalid" else 0.06)
        if d > -thickness:
            return colour + (1.0,)
        return NAVY + (0.6,)

    return render(size, size, shade)


def main():
    os.makedirs(OUT, exist_ok=True)
    items = {
        "reseller_pin.png": (48, 64, pin(48, 64)),
        "reseller_separator.png": (480, 4, separator(480, 4)),
        # The form's controls are 920 x 130 canvas units: the borders keep that shape.
        "border_valid.png": (460, 65, border(460, 65, GREY, 2.0, 12, FIELD + (1.0,))),
        "border_invalid.png": (460, 65, border(460, 65, RED, 3.5, 12, FIELD + (1.0,))),
        "toggle_off.png": (72, 72, toggle(72, "off")),
        "toggle_on.png": (72, 72, toggle(72, "on")),
        "toggle_invalid.png": (72, 72, toggle(72, "invalid")),
    }
    for name, (w, h, pixels) in items.items():
        write_png(os.path.join(OUT, name), w, h, pixels)
        print("wrote", os.path.join("content/ui/sprites", name))


if __name__ == "__main__":
    main()
