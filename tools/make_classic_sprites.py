#!/usr/bin/env python3
"""Writes the pictures of the older flow ("Classic jobs"):

    assets/sprites/classic/jobN.png, jobN_pressed.png  the level buttons of the older grid
    assets/resources/Names/lN.png                       the level banner, "Names/l" + N

Only the Python standard library is used (zlib for the PNG data); the lettering is a small
pixel font drawn at a whole-number scale.

    python3 tools/make_classic_sprites.py
"""
import os

from png_file import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

FONT = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    " ": ["00000"] * 7,
}


def picture(w, h, color):
    return [[color] * w for _ in range(h)]


def fill(px, x0, y0, x1, y1, color):
    for y in range(max(0, y0), min(len(px), y1)):
        for x in range(max(0, x0), min(len(px[0]), x1)):
            px[y][x] = color


def text_width(text, scale):
    return (len(text) * 6 - 1) * scale


def draw_text(px, text, x, y, scale, color):
    for ch in text:
        rows = FONT[ch]
        for ry, row in enumerate(rows):
            for rx, bit in enumerate(row):
                if bit == "1":
                    fill(px, x + rx * scale, y + ry * scale, x + (rx + 1) * scale,
                         y + (ry + 1) * scale, color)
        x += 6 * scale


def centred_text(px, text, scale, color, dy=0):
    w, h = len(px[0]), len(px)
    draw_text(px, text, (w - text_width(text, scale)) // 2, (h - 7 * scale) // 2 + dy, scale, color)


YELLOW = (250, 186, 30, 255)
DARK = (26, 30, 40, 255)
STEEL = (70, 78, 92, 255)
WHITE = (245, 245, 245, 255)


def job_button(n, pressed):
    w, h = 124, 96
    px = picture(w, h, STEEL if not pressed else YELLOW)
    # Hazard stripes along the top.
    for x in range(w):
        for y in range(10):
            px[y][x] = YELLOW if ((x + y) // 8) % 2 == 0 else DARK
    fill(px, 6, 16, w - 6, h - 6, DARK if not pressed else (200, 140, 20, 255))
    centred_text(px, str(n), 6, WHITE, dy=6)
    return px


def banner(n):
    w, h = 360, 90
    px = picture(w, h, (0, 0, 0, 0))
    fill(px, 0, 8, w, h - 8, DARK)
    for x in range(w):
        for y in list(range(8, 16)) + list(range(h - 16, h - 8)):
            px[y][x] = YELLOW if ((x + y) // 10) % 2 == 0 else DARK
    centred_text(px, "LEVEL %d" % n, 5, YELLOW)
    return px


def main():
    for n in range(1, 11):
        write_png(os.path.join(ROOT, "sprites", "classic", "job%d.png" % n), job_button(n, False))
        write_png(os.path.join(ROOT, "sprites", "classic", "job%d_pressed.png" % n),
                  job_button(n, True))
        write_png(os.path.join(ROOT, "resources", "Names", "l%d.png" % n), banner(n))
    print("wrote 30 pictures")


if __name__ == "__main__":
    main()
