#!/usr/bin/env python3
"""Writes the program's icon, the 33-hole cross in the colours of the game's
screen, as icons/brincaldo.svg and, from the same shapes, PNGs: a 64x64
icons/brincaldo.png and, for the web page's manifest, brincaldo-192.png,
brincaldo-512.png and brincaldo-maskable.png, the one Android's launcher cuts
to its own shape: the screen's black to the edges and the cross within the
middle circle that any shape keeps. Python's own zlib and struct only, and no time or name in
any file, so that the same script always writes the same bytes.

Usage: icon.py [FOLDER] (icons/ beside this script's folder by default).
"""
import pathlib
import struct
import sys
import zlib

SIZE = 64
CELL = 8
BOARD = 3  # the board's top left corner; its lines are one pixel wide
SCREEN = "#000000"
LINES = "#00aa00"
PEG = "#aaaaaa"
# Each PNG's side, and its pixel's rows and columns of samples.
PNGS = {"brincaldo.png": (SIZE, 4), "brincaldo-192.png": (192, 2), "brincaldo-512.png": (512, 2)}
# The maskable icon: a launcher keeps at least the circle of 40 % of its side
# around the middle, and the cross's farthest corner is 31.1 units from its
# centre, so the square is 80 units a side with the cross in its middle; at six
# pixels a unit, the lines fall on whole pixels.
MASKABLE, MASKABLE_SIZE, MASKABLE_PIXELS = "brincaldo-maskable.png", 80, 480


def on_cross(row, col):
    return 2 <= row <= 4 or 2 <= col <= 4


def shapes(size=SIZE, board=BOARD, corner=10):
    """The icon on a square of so many units a side, the board's top left
    corner at `board`, back to front: ("rect", x, y, width, height, corner,
    colour) and ("circle", x, y, radius, colour)."""
    arm_start, arm_length = board + 2 * CELL, 3 * CELL + 1
    board_length = 7 * CELL + 1
    drawn = [
        ("rect", 0, 0, size, size, corner, SCREEN),
        ("rect", board, arm_start, board_length, arm_length, 0, LINES),
        ("rect", arm_start, board, arm_length, board_length, 0, LINES),
    ]
    cells = [(row, col) for row in range(7) for col in range(7) if on_cross(row, col)]
    for row, col in cells:
        drawn.append(("rect", board + CELL * col + 1, board + CELL * row + 1, CELL - 1, CELL - 1, 0, SCREEN))
    # Full but for the middle hole, as a game begins.
    for row, col in cells:
        if (row, col) != (3, 3):
            centre = board + 1 + (CELL - 1) / 2
            drawn.append(("circle", centre + CELL * col, centre + CELL * row, 2.5, PEG))
    return drawn


def number(value):
    return f"{value:g}"


def svg(drawn):
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">']
    for shape in drawn:
        if shape[0] == "rect":
            _, x, y, width, height, corner, colour = shape
            rounded = f' rx="{number(corner)}"' if corner else ""
            lines.append(f'<rect x="{number(x)}" y="{number(y)}" width="{number(width)}" height="{number(height)}"'
                         f'{rounded} fill="{colour}"/>')
        else:
            _, x, y, radius, colour = shape
            lines.append(f'<circle cx="{number(x)}" cy="{number(y)}" r="{number(radius)}" fill="{colour}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def inside(shape, x, y):
    if shape[0] == "circle":
        _, cx, cy, radius, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius**2
    _, left, top, width, height, corner, _ = shape
    if not (left <= x <= left + width and top <= y <= top + height):
        return False
    # Inside a rounded corner's square, only what the corner's circle holds.
    nearest_x = min(max(x, left + corner), left + width - corner)
    nearest_y = min(max(y, top + corner), top + height - corner)
    return (x - nearest_x) ** 2 + (y - nearest_y) ** 2 <= corner**2


def bounds(shape):
    if shape[0] == "circle":
        _, cx, cy, radius, _ = shape
        return cx - radius, cy - radius, cx + radius, cy + radius
    _, left, top, width, height, _, _ = shape
    return left, top, left + width, top + height


def rgb(colour):
    return tuple(int(colour[i : i + 2], 16) for i in (1, 3, 5))


def raster(drawn, size, samples_a_side, units=SIZE):
    """RGBA rows of a size x size picture of a square of so many units a side,
    each pixel the mean of its samples."""
    side = size * samples_a_side
    per_unit = side / units
    samples = [[None] * side for _ in range(side)]
    for shape in drawn:
        left, top, right, bottom = (int(edge * per_unit) for edge in bounds(shape))
        for sy in range(max(top, 0), min(bottom + 1, side)):
            for sx in range(max(left, 0), min(right + 1, side)):
                if inside(shape, (sx + 0.5) / per_unit, (sy + 0.5) / per_unit):
                    samples[sy][sx] = shape[-1]
    rows = []
    n = samples_a_side
    for y in range(size):
        row = bytearray()
        for x in range(size):
            hits = [samples[y * n + i][x * n + j] for i in range(n) for j in range(n)]
            painted = [rgb(colour) for colour in hits if colour]
            if not painted:
                row += bytes(4)
                continue
            for channel in range(3):
                row.append(round(sum(colour[channel] for colour in painted) / len(painted)))
            row.append(round(255 * len(painted) / len(hits)))
        rows.append(bytes(row))
    return rows


def png(rows):
    size = len(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    pixels = b"".join(b"\0" + row for row in rows)  # filter 0 on every row
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    drawn = shapes()
    (folder / "brincaldo.svg").write_text(svg(drawn))
    for name, (size, samples_a_side) in PNGS.items():
        (folder / name).write_bytes(png(raster(drawn, size, samples_a_side)))
    board = (MASKABLE_SIZE - (7 * CELL + 1)) / 2
    maskable = shapes(MASKABLE_SIZE, board, corner=0)
    (folder / MASKABLE).write_bytes(png(raster(maskable, MASKABLE_PIXELS, 2, MASKABLE_SIZE)))


if __name__ == "__main__":
    main()
