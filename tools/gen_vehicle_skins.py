#!/usr/bin/env python3
"""Writes the paint of the selectable vehicles, assets/textures/skins/*.png (Python 3,
standard library only; deterministic). The car of levels 1 and 10 wears the one of the
vehicle chosen in the menu (CarSkinController), in the order of the vehicle records and of
the carousel models (assets/resources/Shop/Bikes): car, pickup, truck.

    python3 tools/gen_vehicle_skins.py

car.png     red, a white racing stripe down the middle
pickup.png  blue, two thin white pinstripes
truck.png   yellow, a band of black and yellow chevrons along the bottom
"""

import os

from png_file import pixels, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures",
                   "skins")
SIZE = 64


def shade(c, k):
    return tuple(min(255, int(v * k)) for v in c[:3]) + (255,)


RED = (217, 38, 38, 255)
BLUE = (51, 102, 204, 255)
YELLOW = (242, 178, 26, 255)
WHITE = (242, 242, 242, 255)
BLACK = (26, 26, 30, 255)


def car(x, y):
    if 26 <= x < 38:
        return WHITE if not (29 <= x < 35) else shade(WHITE, 0.92)
    return shade(RED, 0.85) if y >= 56 else RED


def pickup(x, y):
    if x in (18, 19, 44, 45):
        return WHITE
    return shade(BLUE, 0.85) if y >= 56 else BLUE


def truck(x, y):
    if y >= 48:
        return BLACK if ((x + y) // 6) % 2 == 0 else YELLOW
    return YELLOW


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pixel in (("car", car), ("pickup", pickup), ("truck", truck)):
        path = os.path.join(OUT, name + ".png")
        write_png(path, pixels(SIZE, SIZE, pixel))
        print("wrote " + os.path.relpath(path))


if __name__ == "__main__":
    main()
