#!/usr/bin/env python3
"""Draws the program's icon (a quill over a blue disc, 32 x 32, 256 colours) and writes it as
res/Config.ico, which the resource script names. Run it again after changing the drawing."""
import math
import pathlib
import struct

SIZE = 32
palette = [0] * 256
pixels = [[0] * SIZE for _ in range(SIZE)]
mask = [[1] * SIZE for _ in range(SIZE)]

colours = {
    'disc_dark': (0x1F, 0x3A, 0x6E), 'disc': (0x2E, 0x5C, 0xA8), 'disc_light': (0x5B, 0x8D, 0xD6),
    'rim': (0x10, 0x1E, 0x3C), 'vane': (0xF4, 0xEE, 0xDC), 'vane_shade': (0xC9, 0xBE, 0x9E),
    'shaft': (0x6B, 0x4A, 0x2A), 'nib': (0x20, 0x20, 0x20), 'ink': (0x0B, 0x0B, 0x2A),
}
index = {}
for i, (name, rgb) in enumerate(colours.items(), start=1):
    palette[i] = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]
    index[name] = i
# The rest of the palette: a grey ramp, so that all 256 entries are defined.
for i in range(len(colours) + 1, 256):
    g = (i * 255) // 255
    palette[i] = (g << 16) | (g << 8) | g

cx = cy = 15.5
for y in range(SIZE):
    for x in range(SIZE):
        d = math.hypot(x - cx, y - cy)
        if d <= 15.5:
            mask[y][x] = 0
            shade = (x + y) / (2 * SIZE)
            pixels[y][x] = index['rim'] if d > 14.3 else (
                index['disc_light'] if shade < 0.35 else index['disc'] if shade < 0.7 else index['disc_dark'])

# The quill runs from the lower left (the nib) to the upper right (the feather's tip).
def along(t):
    return 7 + t * 19, 25 - t * 19

for y in range(SIZE):
    for x in range(SIZE):
        # Distance from the shaft line and position along it.
        px, py = x + 0.5, y + 0.5
        vx, vy = 19, -19
        t = ((px - 7) * vx + (py - 25) * vy) / (vx * vx + vy * vy)
        sx, sy = along(t)
        dist = math.hypot(px - sx, py - sy)
        side = (px - sx) * 1 + (py - sy) * 1  # which side of the shaft
        if 0.25 <= t <= 1.05:
            width = 6.5 * math.sin(min(1.0, (t - 0.25) / 0.8) * math.pi) + 0.5
            if dist <= width:
                mask[y][x] = 0
                pixels[y][x] = index['vane'] if side < 0 else index['vane_shade']
        if -0.02 <= t <= 1.0 and dist <= 0.75:
            mask[y][x] = 0
            pixels[y][x] = index['shaft']
        if -0.12 <= t < 0.12 and dist <= 1.2 * (t + 0.12) / 0.24 + 0.3:
            mask[y][x] = 0
            pixels[y][x] = index['nib']
for x in range(4, 12):
    mask[27][x] = 0
    pixels[27][x] = index['ink']

# The icon file: one 32 x 32 image of 256 colours, a BITMAPINFOHEADER, the palette, the
# colour indexes and the AND mask, rows bottom to top.
image = bytearray(struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 8, 0, SIZE * SIZE + SIZE * 4, 0, 0,
                              256, 0))
for c in palette:
    image += bytes([c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 0])
for row in reversed(pixels):
    image += bytes(row)
for row in reversed(mask):
    bits = 0
    for v in row:
        bits = (bits << 1) | v
    image += bits.to_bytes(SIZE // 8, 'big')
icon = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 8, len(image), 22) + image
pathlib.Path(__file__).resolve().parent.parent.joinpath('res', 'Config.ico').write_bytes(bytes(icon))
