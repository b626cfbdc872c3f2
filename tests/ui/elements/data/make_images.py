#!/usr/bin/env python3
"""Writes the small PNGs of the element tests: solid colour blocks, so the
tests can check drawn pixels exactly."""
import struct
import zlib


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    rows = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)


RED, GREEN, BLUE, YELLOW = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 0, 255)
CYAN, MAGENTA = (0, 255, 255, 255), (255, 0, 255, 255)

# Four 20 x 20 state images: normal red, hover green, pushed blue, disabled yellow.
png('states.png', 80, 20, lambda x, y: (RED, GREEN, BLUE, YELLOW)[x // 20])
# An 8 x 6 icon and an opaque mask.
png('icon.png', 8, 6, lambda x, y: CYAN)
png('mask.png', 4, 4, lambda x, y: MAGENTA)
# Quadrants of 50 x 50: red top-left, green top-right, blue bottom-left, yellow bottom-right.
png('quad.png', 100, 100, lambda x, y: ((RED, GREEN), (BLUE, YELLOW))[y // 50][x // 50])
# Three 10 x 10 frames: red, green, blue.
png('frames.png', 30, 10, lambda x, y: (RED, GREEN, BLUE)[x // 10])
# A 40 x 30 block for size measuring.
png('block.png', 40, 30, lambda x, y: GREEN)
