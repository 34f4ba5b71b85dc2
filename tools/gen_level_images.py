#!/usr/bin/env python3
"""Writes the level pictures of the level grid: assets/resources/UI/LevelImages/levelN.png.

Each picture is a small stylised view of the river bridge at the stage that level works
on: the fallen bridge, the drilled pillar holes, the foundation, the concrete, the pillars,
the road patches, the levelled road, the fence, the new surface and the opened bridge.
Only the Python standard library is used (zlib for the PNG data).

    python3 tools/gen_level_images.py [OUTPUT_DIR]
"""
import os
import sys

from png_file import png_bytes

W, H = 160, 96

SKY_TOP = (110, 170, 230)
SKY_BOTTOM = (190, 225, 250)
GRASS = (90, 160, 70)
EARTH = (130, 95, 60)
WATER = (40, 110, 180)
WATER_LIGHT = (80, 150, 210)
CONCRETE = (175, 175, 170)
CONCRETE_DARK = (120, 120, 118)
ASPHALT = (60, 60, 66)
STRIPE = (240, 210, 60)
FENCE = (230, 120, 40)
HOLE = (35, 30, 28)
FLAG = (220, 50, 50)

BANK_LEFT = 40   # left bank ends at x = 40
BANK_RIGHT = 120  # right bank starts at x = 120
GROUND_Y = 52    # top of the banks
WATER_Y = 66     # top of the river
DECK_Y = 46      # top of the bridge deck
PILLARS = (60, 80, 100)


def new_picture():
    px = [[(0, 0, 0)] * W for _ in range(H)]
    for y in range(H):
        t = y / (GROUND_Y - 1) if y < GROUND_Y else 1.0
        sky = tuple(int(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
        for x in range(W):
            px[y][x] = sky
    return px


def rect(px, x0, y0, x1, y1, color):
    for y in range(max(0, y0), min(H, y1)):
        row = px[y]
        for x in range(max(0, x0), min(W, x1)):
            row[x] = color


def landscape(px):
    # River between the banks, with a few light ripples.
    rect(px, BANK_LEFT, WATER_Y, BANK_RIGHT, H, WATER)
    for i, y in enumerate(range(WATER_Y + 4, H, 7)):
        x = BANK_LEFT + 6 + (i * 13) % 50
        rect(px, x, y, x + 14, y + 1, WATER_LIGHT)
    # River bed below the water line at the banks' feet.
    for side in (0, 1):
        x0, x1 = (0, BANK_LEFT) if side == 0 else (BANK_RIGHT, W)
        rect(px, x0, GROUND_Y, x1, GROUND_Y + 4, GRASS)
        rect(px, x0, GROUND_Y + 4, x1, H, EARTH)


def fallen_bridge(px):
    # Broken deck pieces tilted into the water.
    for i in range(20):
        rect(px, BANK_LEFT + i, DECK_Y + 2 + i, BANK_LEFT + i + 4, DECK_Y + 6 + i, CONCRETE_DARK)
        rect(px, BANK_RIGHT - i - 4, DECK_Y + 2 + i, BANK_RIGHT - i, DECK_Y + 6 + i,
             CONCRETE_DARK)


def holes(px):
    for x in PILLARS:
        rect(px, x - 3, WATER_Y - 1, x + 3, WATER_Y + 2, HOLE)


def foundation(px):
    for x in PILLARS:
        rect(px, x - 6, WATER_Y - 2, x + 6, WATER_Y + 3, CONCRETE_DARK)


def concrete(px):
    # A mixer drum on the left bank.
    rect(px, 8, GROUND_Y - 10, 30, GROUND_Y, (200, 200, 205))
    rect(px, 10, GROUND_Y - 8, 28, GROUND_Y - 2, (230, 150, 40))


def pillars(px):
    for x in PILLARS:
        rect(px, x - 3, DECK_Y + 4, x + 3, WATER_Y, CONCRETE)


def deck(px, patches):
    # The deck over the river, laid in `patches` of five pieces.
    width = (BANK_RIGHT - BANK_LEFT) // 5
    for i in range(patches):
        x0 = BANK_LEFT + i * width
        rect(px, x0, DECK_Y, x0 + width - (0 if patches == 5 else 1), DECK_Y + 5, CONCRETE)
    rect(px, 0, DECK_Y, BANK_LEFT, DECK_Y + 5, CONCRETE)
    rect(px, BANK_RIGHT, DECK_Y, W, DECK_Y + 5, CONCRETE)
    rect(px, 0, DECK_Y + 5, BANK_LEFT, GROUND_Y, CONCRETE_DARK)
    rect(px, BANK_RIGHT, DECK_Y + 5, W, GROUND_Y, CONCRETE_DARK)


def bumps(px):
    for x in range(BANK_LEFT + 4, BANK_RIGHT - 4, 12):
        rect(px, x, DECK_Y - 2, x + 5, DECK_Y, CONCRETE_DARK)


def fence(px):
    rect(px, 0, DECK_Y - 6, W, DECK_Y - 5, FENCE)
    for x in range(2, W, 8):
        rect(px, x, DECK_Y - 6, x + 1, DECK_Y, FENCE)


def asphalt(px, stripes):
    rect(px, 0, DECK_Y, W, DECK_Y + 3, ASPHALT)
    if stripes:
        for x in range(4, W, 14):
            rect(px, x, DECK_Y + 1, x + 7, DECK_Y + 2, STRIPE)


def opening(px):
    # Flags at both ends and a small car on the deck.
    for x in (6, W - 8):
        rect(px, x, DECK_Y - 18, x + 1, DECK_Y, (80, 80, 80))
        rect(px, x + 1, DECK_Y - 18, x + 8, DECK_Y - 13, FLAG)
    rect(px, 72, DECK_Y - 6, 88, DECK_Y - 1, (40, 90, 200))
    rect(px, 75, DECK_Y - 9, 85, DECK_Y - 6, (40, 90, 200))
    for x in (75, 85):
        rect(px, x - 1, DECK_Y - 1, x + 2, DECK_Y + 1, (20, 20, 20))


def level_picture(level):
    px = new_picture()
    landscape(px)
    if level == 1:
        fallen_bridge(px)
        return px
    holes(px)
    if level >= 3:
        foundation(px)
    if level == 4:
        concrete(px)
    if level >= 5:
        pillars(px)
    if level >= 6:
        deck(px, 5 if level >= 7 else 3)
    if level == 7:
        bumps(px)
    if level >= 8:
        fence(px)
    if level >= 9:
        asphalt(px, stripes=level >= 10)
    if level == 10:
        opening(px)
    return px


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "assets", "resources", "UI", "LevelImages")
    os.makedirs(out, exist_ok=True)
    for level in range(1, 11):
        path = os.path.join(out, "level%d.png" % level)
        with open(path, "wb") as f:
            f.write(png_bytes(level_picture(level)))
        print(path)


if __name__ == "__main__":
    main()
