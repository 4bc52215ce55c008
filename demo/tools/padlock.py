#!/usr/bin/env python3
"""Draws the lock button's glyph and prints it as the form file's LockButtonGlyph.Data.

    python3 demo/tools/padlock.py [--bmp padlock.bmp]

The glyph is 32 x 16 pixels, 4 bits per pixel in the standard 16-colour palette: the
padlock on the left, its disabled look on the right, on olive, which the speed button
takes as transparent because the bottom-left pixel has it. Paste the printed block
into demo/unit1.dfm in place of the old one.
"""
import argparse
import struct
import sys

# Index into the standard 16-colour palette for each letter of the drawing.
BACKGROUND, BLACK, GREY, SILVER, WHITE = 3, 0, 8, 7, 15
INK = {".": BACKGROUND, "K": BLACK, "D": GREY, "S": SILVER}

PADLOCK = [
    "................",
    ".....KKKKK......",
    "....KSSSSSK.....",
    "...KSKKKKKDK....",
    "...KSK...KDK....",
    "...KSK...KDK....",
    "...KSK...KDK....",
    ".KKKKKKKKKKKKK..",
    ".KSSSSSSSSSSDK..",
    ".KSSSSKKKSSSDK..",
    ".KSSSSKKKSSSDK..",
    ".KSSSSSKSSSSDK..",
    ".KSSSSSKSSSSDK..",
    ".KDDDDDDDDDDDK..",
    ".KKKKKKKKKKKKK..",
    "................",
]

# The standard 16 colours as (red, green, blue), in palette order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def enabled_image():
    return [[INK[c] for c in row] for row in PADLOCK]


def disabled_image(image):
    """The embossed look: every black pixel of the padlock drawn in white one pixel down
    and to the right, then in grey at its own place; the greys drop out."""
    size = len(image)
    dark = [(x, y) for y in range(size) for x in range(size) if image[y][x] == BLACK]
    out = [[BACKGROUND] * size for _ in range(size)]
    for x, y in dark:
        if x + 1 < size and y + 1 < size:
            out[y + 1][x + 1] = WHITE
    for x, y in dark:
        out[y][x] = GREY
    return out


def glyph():
    left = enabled_image()
    right = disabled_image(left)
    return [l + r for l, r in zip(left, right)]


def bmp(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 4 + 31) // 32 * 4
    rows = b""
    for row in reversed(pixels):  # bottom-up
        packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, width, 2))
        rows += packed + b"\0" * (stride - len(packed))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(rows), 0, 0, 16, 0)
    return header + info + palette + rows


def form_file_lines(data, indent="    "):
    """TBitmap's Data: a 4-byte little-endian length, then the BMP file, 32 bytes a line."""
    value = struct.pack("<I", len(data)) + data
    lines = [indent + "LockButtonGlyph.Data = {"]
    for i in range(0, len(value), 32):
        lines.append(indent + "  " + value[i:i + 32].hex().upper())
    lines[-1] += "}"
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bmp", help="also write the BMP file here")
    args = parser.parse_args()
    pixels = glyph()
    assert pixels[-1][0] == BACKGROUND, "the bottom-left pixel must be the transparent colour"
    data = bmp(pixels)
    if args.bmp:
        with open(args.bmp, "wb") as f:
            f.write(data)
    sys.stdout.write("\n".join(form_file_lines(data)) + "\n")


if __name__ == "__main__":
    main()
