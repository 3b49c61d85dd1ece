#!/usr/bin/python3
"""Writes content/ui/sprites/disc.png: a white disc with a soft edge, tinted by the images that
use it (the compass dial, its hub)."""
import struct
import sys
import zlib

SIZE = 256


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(out):
    rows = bytearray()
    r = SIZE / 2 - 1
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            d = ((x + 0.5 - SIZE / 2) ** 2 + (y + 0.5 - SIZE / 2) ** 2) ** 0.5
            a = max(0.0, min(1.0, r - d + 0.5))
            rows += bytes((255, 255, 255, round(a * 255)))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/ui/sprites/disc.png")
