"""PNG files of 8-bit pixels for the picture generators (Python 3 standard library: zlib
for the data). The same pixels always give the same bytes."""

import os
import struct
import zlib


def png_bytes(rows):
    """A PNG of `rows` (top first), each a list of pixels: (r, g, b, a) tuples, or (r, g, b)
    for a picture without transparency; 0..255 each."""
    height, width = len(rows), len(rows[0])
    channels = len(rows[0][0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    colour_type = {3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def pixels(width, height, pixel):
    """The rows of a picture whose pixel (x, y) is pixel(x, y)."""
    return [[pixel(x, y) for x in range(width)] for y in range(height)]


def write_png(path, rows):
    """Writes png_bytes(rows) to `path`, making its folder."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(rows))
