#!/usr/bin/env python3
"""Draws the tutorial pictures and the frames of the point-marking clip (plain PNG, no libraries).

Run from the repository root: python3 tools/make_tutorial_pictures.py
"""
import math
import os
import struct
import zlib

W, H = 320, 240
SKY, GROUND, WALL, ROOF, MARK, AIM, TEXT = (
    (172, 206, 232), (96, 138, 84), (226, 214, 190), (150, 70, 52), (242, 169, 0), (255, 255, 255), (20, 32, 46))


def canvas(colour):
    return [[colour] * W for _ in range(H)]


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(H, y1)):
        row = img[y]
        for x in range(max(0, x0), min(W, x1)):
            row[x] = colour


def disc(img, cx, cy, r, colour):
    for y in range(max(0, cy - r), min(H, cy + r + 1)):
        for x in range(max(0, cx - r), min(W, cx + r + 1)):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = colour


def line(img, x0, y0, x1, y1, colour, width=2):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        t = i / steps
        disc(img, round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), width, colour)


def house(img):
    rect(img, 0, 150, W, H, GROUND)
    rect(img, 60, 70, 260, 150, WALL)
    for i in range(30):
        rect(img, 60 + i * 3, 70 - i, 260 - i * 3, 71 - i, ROOF)
    rect(img, 90, 95, 130, 130, SKY)
    rect(img, 190, 95, 230, 130, SKY)


def phone(img, x, y):
    rect(img, x, y, x + 46, y + 80, TEXT)
    rect(img, x + 4, y + 6, x + 42, y + 70, SKY)
    disc(img, x + 23, y + 75, 3, AIM)


def write_png(path, img):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = "content/tutorials"
    # Home: the house with a product over the windows.
    img = canvas(SKY)
    house(img)
    rect(img, 80, 84, 240, 92, MARK)
    write_png(f"{out}/home.png", img)
    # Find the ground: a phone looking down at the ground, a grid of found points.
    img = canvas(SKY)
    rect(img, 0, 120, W, H, GROUND)
    for gx in range(20, W, 30):
        for gy in range(135, H, 22):
            disc(img, gx + (gy % 2) * 15, gy, 2, AIM)
    phone(img, 137, 20)
    write_png(f"{out}/find_ground.png", img)
    # Place the product: the wall with its two points and the height arrow.
    img = canvas(SKY)
    house(img)
    disc(img, 70, 150, 6, MARK)
    disc(img, 250, 150, 6, MARK)
    line(img, 70, 150, 250, 150, MARK)
    line(img, 160, 150, 160, 80, AIM)
    disc(img, 160, 80, 5, AIM)
    write_png(f"{out}/place_product.png", img)
    # Edit: the product with arrows for drag and pinch.
    img = canvas(SKY)
    house(img)
    rect(img, 100, 84, 220, 100, MARK)
    line(img, 60, 120, 100, 120, AIM)
    line(img, 220, 120, 260, 120, AIM)
    write_png(f"{out}/edit_product.png", img)
    # Tap to edit: a fingertip taps the product, rings show the tap.
    img = canvas(SKY)
    house(img)
    rect(img, 80, 84, 240, 100, MARK)
    for r in (26, 18):
        disc(img, 176, 92, r, AIM)
        disc(img, 176, 92, r - 3, MARK if r == 18 else WALL)
    disc(img, 176, 92, 8, AIM)
    rect(img, 168, 100, 185, 160, TEXT)
    disc(img, 176, 100, 8, TEXT)
    rect(img, 160, 150, 200, 200, TEXT)
    write_png(f"{out}/tap_to_edit.png", img)
    # Clip: the aim walks along the foot of the facade from the first point to the second.
    for i in range(12):
        img = canvas(SKY)
        house(img)
        x = round(70 + (250 - 70) * (i / 11))
        disc(img, 70, 150, 6, MARK)
        line(img, 70, 150, x, 150, MARK)
        disc(img, x, 150, 7, AIM)
        disc(img, x, 150, 3, MARK)
        write_png(f"{out}/place_point/{i + 1:04d}.png", img)


if __name__ == "__main__":
    main()
