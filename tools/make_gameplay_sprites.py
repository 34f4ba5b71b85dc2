#!/usr/bin/env python3
"""Writes the sprites of the gameplay scene's controls under assets/sprites/gameplay/
(Python 3, standard library only; deterministic):

    python3 tools/make_gameplay_sprites.py

steering_wheel.png  256 x 256: a dark rim with a yellow top mark, three spokes and a hub, on
                    transparency, so the on-screen wheel's turn can be seen.
"""

import math
import os
import sys

from png_file import pixels, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites",
                   "gameplay")


def steering_wheel(x, y, size=256):
    # 4 x 4 supersampling for smooth edges.
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(4):
        for sx in range(4):
            px = (x + (sx + 0.5) / 4) / size * 2 - 1
            py = (y + (sy + 0.5) / 4) / size * 2 - 1
            r = math.hypot(px, py)
            ang = math.degrees(math.atan2(px, -py)) % 360  # 0 at the top, clockwise
            col = None
            if 0.78 <= r <= 0.98:
                col = (250, 200, 30) if (ang < 12 or ang > 348) else (40, 42, 48)
            elif r <= 0.22:
                col = (70, 74, 82)
            elif r < 0.78:
                for spoke in (90, 180, 270):
                    d = abs((ang - spoke + 180) % 360 - 180)
                    if r * math.sin(math.radians(d)) < 0.09 and d < 90:
                        col = (55, 58, 66)
            if col:
                acc[0] += col[0]
                acc[1] += col[1]
                acc[2] += col[2]
                acc[3] += 255
    n = 16.0
    a = acc[3] / n
    if a == 0:
        return (0, 0, 0, 0)
    scale = 255.0 / acc[3]
    return (int(acc[0] * scale), int(acc[1] * scale), int(acc[2] * scale), int(a))


def main():
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, "steering_wheel.png")
    write_png(path, pixels(256, 256, steering_wheel))
    print("wrote", os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
