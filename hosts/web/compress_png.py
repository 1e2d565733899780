#!/usr/bin/env python3
"""Recompresses PNG pictures (the icon painter's are stored uncompressed) for the page: the
same pixels, each row filtered and the whole deflated, as small as the wire wants them.

usage: compress_png.py OUTPUT-FOLDER PNG...
"""
import os
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filtered(rows, step):
    """Each row with the filter that leaves the smallest sum of magnitudes (the usual rule)."""
    out, previous = [], bytes(len(rows[0]))
    for row in rows:
        left = bytes(step) + row[:-step]
        upper_left = bytes(step) + previous[:-step]
        candidates = [
            (0, row),
            (1, bytes((x - a) & 255 for x, a in zip(row, left))),
            (2, bytes((x - b) & 255 for x, b in zip(row, previous))),
            (4, bytes((x - paeth(a, b, c)) & 255
                      for x, a, b, c in zip(row, left, previous, upper_left))),
        ]
        kind, line = min(candidates, key=lambda k: sum(v if v < 128 else 256 - v for v in k[1]))
        out.append(bytes([kind]) + line)
        previous = row
    return b"".join(out)


def png(width, height, rows, colour_type):
    step = 4 if colour_type == 6 else 3

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    data = zlib.compress(filtered(rows, step), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def read_png(data):
    """An 8-bit RGB or RGBA PNG without interlacing as (width, height, colour type, rows)."""
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    step = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = previous[i], previous[i - step] if i >= step else 0
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, colour, rows


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    output = sys.argv[1]
    os.makedirs(output, exist_ok=True)
    for picture in sys.argv[2:]:
        with open(picture, "rb") as f:
            width, height, colour, rows = read_png(f.read())
        with open(os.path.join(output, os.path.basename(picture)), "wb") as f:
            f.write(png(width, height, rows, colour))


if __name__ == "__main__":
    main()
