#!/usr/bin/env python3
"""Writes the small PNGs of the element tests: solid colour blocks, so the
tests can check drawn pixels exactly."""
import os
import sys

# The PNG writer and colours shared by the scripts that write test images.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'support'))
from testimages import BLUE, CYAN, GREEN, MAGENTA, RED, YELLOW, png  # noqa: E402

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
