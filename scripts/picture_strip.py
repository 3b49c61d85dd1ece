#!/usr/bin/env python3
"""Joins PNG pictures into one grid, each shrunk to a width, with a label strip under each row
left out (the file names say what they show). Standard library only.

    picture_strip.py OUT.png COLUMNS WIDTH IN1.png IN2.png ...
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    pos, idat, width, height, channels = 8, bytearray(), 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(path + ": only 8-bit RGB or RGBA")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[k:k + 3]) for k in range(0, stride, channels))
        rows[-1] = [bytes(line[k:k + 3]) for k in range(0, stride, channels)]
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + b"".join(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def shrink(picture, width):
    w, h, rows = picture
    step = w / width
    height = max(1, int(h / step))
    out = []
    for y in range(height):
        src = rows[min(h - 1, int((y + 0.5) * step))]
        out.append([src[min(w - 1, int((x + 0.5) * step))] for x in range(width)])
    return width, height, out


def main():
    out, columns, width, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    tiles = [shrink(read_png(f), width) for f in files]
    gap = 4
    th = max(t[1] for t in tiles)
    count_rows = (len(tiles) + columns - 1) // columns
    W, H = columns * width + (columns + 1) * gap, count_rows * th + (count_rows + 1) * gap
    white = b"\xff\xff\xff"
    canvas = [[white] * W for _ in range(H)]
    for n, (w, h, rows) in enumerate(tiles):
        ox, oy = gap + (n % columns) * (width + gap), gap + (n // columns) * (th + gap)
        for y in range(h):
            canvas[oy + y][ox:ox + w] = rows[y]
    write_png(out, W, H, canvas)


if __name__ == "__main__":
    main()
