#!/usr/bin/env python3
"""Writes the pictures of the older flow's site jobs (Python 3, standard library):

    assets/sprites/classic/fire.png, fire_pressed.png   the jeep gun's fire button
    assets/sprites/classic/tool.png                     the drill and cutter buttons

Round buttons with a rim; the labels are Text on top of them.

    python3 tools/make_job_sprites.py
"""
import math
import os

from png_file import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites", "classic")
SIZE = 96


def png(path, rows):
    write_png(path, rows)
    print("wrote %s" % os.path.relpath(path))


def round_button(face, rim, shine):
    rows = []
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x - c, y - c) / (SIZE / 2)
            if d > 1.0:
                row.append((0, 0, 0, 0))
            elif d > 0.86:
                a = int(255 * min(1.0, (1.0 - d) * 40))
                row.append(rim + (a,))
            else:
                # A soft highlight on the upper half.
                k = max(0.0, 1.0 - math.hypot(x - c, y - c * 0.6) / (SIZE * 0.45)) * shine
                row.append(tuple(min(255, int(v + (255 - v) * k)) for v in face) + (255,))
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "fire.png"), round_button((200, 40, 30), (60, 10, 10), 0.35))
    png(os.path.join(OUT, "fire_pressed.png"), round_button((120, 20, 15), (240, 200, 60), 0.1))
    png(os.path.join(OUT, "tool.png"), round_button((230, 150, 30), (70, 40, 10), 0.3))


if __name__ == "__main__":
    main()
