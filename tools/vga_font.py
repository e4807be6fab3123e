#!/usr/bin/env python3
"""Writes platform/vga_font.h: the 8x16 VGA glyph of every code-page-437
code, taken from Debian's console fonts (console-setup-linux), which are made
from u_vga16.bdf (see platform/FONT-LICENSE).

Each console font holds part of CP437; the glyph of a code is looked up by its
Unicode character (platform/cp437.h's table) in the fonts below, the first
that has it winning (the Greek one gives the Greek letters and some symbols). The two pointing triangles, 10h and 11h, are in none of
them and are drawn here.

Usage: tools/vga_font.py OUTPUT.h [FONT_FOLDER]
"""
import gzip
import os
import re
import struct
import sys

FONTS = ["Lat15-VGA16", "FullGreek-VGA16"]
HEIGHT = 16

# The triangles, drawn for this program in the style of the others, one byte a
# scan line.
DRAWN = {
    0x25BA: [0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00, 0x00, 0x00],
    0x25C4: [0x00, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0x00, 0x00, 0x00, 0x00],
}


def cp437_glyphs(header):
    """The 256 code points of cp437_glyphs in platform/cp437.h."""
    text = open(header, encoding="utf-8").read()
    table = text[text.index("cp437_glyphs = {"):]
    table = table[:table.index("};")]
    points = []
    for literal in re.findall(r"U'((?:\\u[0-9A-Fa-f]{4})|\\\\|\\'|[^'])'", table):
        if literal.startswith("\\u"):
            points.append(int(literal[2:], 16))
        else:
            points.append(ord(literal[-1]))
    if len(points) != 256:
        sys.exit(f"found {len(points)} entries in cp437_glyphs, not 256")
    return points


def read_psf(path):
    """{code point: 16 bytes} of a PSF 1 or 2 font with a Unicode table."""
    data = gzip.open(path).read()
    if data[:2] == b"\x36\x04":
        mode, charsize = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs_at, width = 4, 8
        table = data[glyphs_at + count * charsize:]
        entries = struct.unpack(f"<{len(table) // 2}H", table[:len(table) // 2 * 2])
        sequences, current, glyph = {}, [], 0
        in_sequence = False
        for value in entries:
            if value == 0xFFFF:
                glyph, in_sequence = glyph + 1, False
            elif value == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                sequences.setdefault(value, glyph)
        mapping = sequences
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, headersize, flags, count, charsize, height, width = struct.unpack("<7I", data[4:32])
        glyphs_at = headersize
        table = data[glyphs_at + count * charsize:]
        mapping, glyph = {}, 0
        for record in table.split(b"\xff")[:count]:
            singles = record.split(b"\xfe")[0].decode("utf-8")
            for c in singles:
                mapping.setdefault(ord(c), glyph)
            glyph += 1
    else:
        sys.exit(f"{path}: not a PSF font")
    if charsize != HEIGHT or width != 8:
        sys.exit(f"{path}: not an 8x16 font")
    return {point: data[glyphs_at + g * charsize:glyphs_at + (g + 1) * charsize] for point, g in mapping.items()}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    output = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) == 3 else "/usr/share/consolefonts"
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    fonts = [read_psf(os.path.join(folder, name + ".psf.gz")) for name in FONTS]
    lines = []
    for code, point in enumerate(cp437_glyphs(os.path.join(root, "platform", "cp437.h"))):
        # 0, the blank and the no-break space show as blanks.
        if point in (0x20, 0xA0):
            glyph = bytes(HEIGHT)
        elif point in DRAWN:
            glyph = bytes(DRAWN[point])
        else:
            glyph = next((font[point] for font in fonts if point in font), None)
            if glyph is None:
                sys.exit(f"no font has U+{point:04X}, the glyph of code {code}")
        lines.append("    {" + ", ".join(f"0x{b:02X}" for b in glyph) + "},")
    with open(output, "w", encoding="ascii") as out:
        out.write("// The VGA's 8x16 glyph of each code-page-437 code, top scan line first,\n"
                  "// bit 7 the leftmost pixel. Written by tools/vga_font.py from Debian's\n"
                  "// console fonts; platform/FONT-LICENSE says whose they are.\n"
                  "#pragma once\n\n#include <cstdint>\n\n"
                  "inline constexpr uint8_t vga_font[256][16] = {\n")
        out.write("\n".join(lines) + "\n};\n")


if __name__ == "__main__":
    main()
