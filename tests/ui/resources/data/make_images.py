#!/usr/bin/env python3
"""Writes the small test images of the resource-layer tests (PNG, BMP, JPG)
with known colours, so the tests can check drawn pixels exactly."""
import os
import struct
import subprocess
import sys

# The PNG writer and colours shared by the scripts that write test images.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'support'))
from testimages import BLUE, CYAN, GREEN, MAGENTA, RED, YELLOW, png  # noqa: E402


def bmp(path, width, height, pixel, bits=24):
    """pixel(x, y) -> (r, g, b, a); bottom-up rows, BI_RGB."""
    stride = (width * bits // 8 + 3) & ~3
    body = b''
    for y in reversed(range(height)):
        row = b''
        for x in range(width):
            r, g, b, a = pixel(x, y)
            row += bytes((b, g, r)) + (bytes((a,)) if bits == 32 else b'')
        body += row + b'\0' * (stride - len(row))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(body), 2835, 2835, 0, 0)
    open(path, 'wb').write(b'BM' + struct.pack('<IHHI', 14 + 40 + len(body), 0, 0, 54) + header + body)


GREY, DARK, WHITE, SILVER = (128, 128, 128, 255), (64, 64, 64, 255), (255, 255, 255, 255), (192, 192, 192, 255)


def strip(colours, part):
    return lambda x, y: colours[x // part]


png('strip.png', 60, 20, strip([RED, GREEN, BLUE], 20))
png('strip_1.5.png', 90, 30, strip([(128, 0, 0, 255), (0, 128, 0, 255), (0, 0, 128, 255)], 30))
png('strip_1.2.png', 72, 24, strip([(255, 128, 0, 255), (0, 128, 128, 255), (128, 0, 128, 255)], 24))


def grid(x, y):
    column, row = x // 10, y // 10
    return [[RED, CYAN, GREEN], [GREY, SILVER, DARK], [BLUE, MAGENTA, YELLOW]][row][column]


png('grid.png', 30, 30, grid)
png('half.png', 10, 10, lambda x, y: (255, 0, 0, 128))
open('bad.png', 'wb').write(b'this is not an image at all')


def frame(x, y):
    # 5 x 5, stretch column x = 2 and stretch row y = 2
    if y < 2:
        return RED if x < 2 else CYAN if x == 2 else GREEN
    if y == 2:
        return GREY if x < 2 else WHITE if x == 2 else DARK
    return BLUE if x < 2 else MAGENTA if x == 2 else YELLOW


bmp('frame.bmp', 5, 5, frame)


def horz(x, y):
    # two 7-pixel states: left cap 0..2, stretch column 3, right cap 4..6
    state, i = divmod(x, 7)
    light = [RED, GREEN, BLUE]
    dark = [(128, 0, 0, 255), (0, 128, 0, 255), (0, 0, 128, 255)]
    return (light if state == 0 else dark)[0 if i < 3 else 1 if i == 3 else 2]


bmp('horz.bmp', 14, 4, horz)
bmp('mask.bmp', 4, 4, lambda x, y: MAGENTA if x < 2 else WHITE)
bmp('alpha.bmp', 4, 4, lambda x, y: (255, 0, 0, 128), bits=32)
bmp('list.bmp', 30, 10, strip([RED, GREEN, BLUE], 10))

# A JPG: left half red, right half blue (compression blurs only the seam).
with open('photo.ppm', 'wb') as f:
    f.write(b'P6 32 16 255\n' + b''.join(bytes((255, 0, 0) if x < 16 else (0, 0, 255)) for y in range(16) for x in range(32)))
subprocess.run(['convert', 'photo.ppm', '-quality', '95', 'photo.jpg'], check=True)
subprocess.run(['rm', 'photo.ppm'], check=True)
