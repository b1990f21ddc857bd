#!/usr/bin/env python3
"""Writes the focus glow pictures of tiles drawn without shaders.

The glow is white at 30 %, the tile's box grown by 2 px and blurred with a
Gaussian of deviation 15 * 0.57735 + 0.5: at each pixel the normal
distribution function of the distance to the grown, rounded box. A picture
holds one corner radius; the middle row and column are stretched along the
edges (border = margin + radius on each side).

    python3 tools/images/make_glow.py src/assets/images
"""
import math
import struct
import sys
import zlib

SPREAD = 2.0
SIGMA = 15 * 0.57735 + 0.5
STRENGTH = 0.3
RADII = (8, 20, 25)


def margin(radius):
    """Pixels of glow outside the box, whole, so the box edge falls on a pixel edge."""
    return math.ceil(SPREAD + 3 * SIGMA + radius) - radius


def alpha(x, y, size, radius):
    box = size - 2 * margin(radius)
    half_box = box / 2 + SPREAD
    r = min(radius + SPREAD, half_box)
    qx = abs(x - size / 2) - (half_box - r)
    qy = abs(y - size / 2) - (half_box - r)
    distance = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return (0.5 - 0.5 * math.erf(distance / (SIGMA * math.sqrt(2)))) * STRENGTH


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(folder):
    for radius in RADII:
        size = 2 * (margin(radius) + radius) + 1
        rows = []
        for y in range(size):
            row = []
            for x in range(size):
                row += [255, 255, 255, round(255 * alpha(x + 0.5, y + 0.5, size, radius))]
            rows.append(row)
        with open(f"{folder}/glow_{radius}.png", "wb") as out:
            out.write(png(size, size, rows))
        print(f"glow_{radius}.png: {size}x{size}, border {margin(radius) + radius}, margin {margin(radius)}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "src/assets/images")
