#!/usr/bin/env python3
"""Draws the program's picture BITMAP_1.txt (140 x 175) and icon LU.txt (32 x 32).

Both use the sixteen colours of a 1990s VGA screen and are written in the text format of
README.md. The output depends on nothing but this script: run it again to get the same bytes.

    python3 resources/bitmaps/draw_bitmaps.py
"""

import math
import os

# The sixteen colours, each with the character that stands for it in the rows.
PALETTE = [
    (".", (0, 0, 0)),
    ("W", (255, 255, 255)),
    ("g", (192, 192, 192)),
    ("G", (128, 128, 128)),
    ("b", (0, 0, 128)),
    ("B", (0, 0, 255)),
    ("r", (128, 0, 0)),
    ("R", (255, 0, 0)),
    ("y", (128, 128, 0)),
    ("Y", (255, 255, 0)),
    ("e", (0, 128, 0)),
    ("E", (0, 255, 0)),
    ("c", (0, 128, 128)),
    ("C", (0, 255, 255)),
    ("m", (128, 0, 128)),
    ("M", (255, 0, 255)),
]

# Ordered dithering, the way 16-colour pictures shaded in their day.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]

# 5 x 7 letters and digits: '#' is set.
GLYPHS = {
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


class Image:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.rows = [[fill] * width for _ in range(height)]

    def set(self, x, y, key):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = key

    def get(self, x, y):
        return self.rows[y][x]

    def text(self):
        lines = [f"{key} {r},{g},{b}" for key, (r, g, b) in PALETTE]
        lines += ["".join(row) for row in self.rows]
        return "\n".join(lines) + "\n"


def dither(x, y, level):
    """True where a surface of brightness level (0..1) shows its lighter colour."""
    return level * 16 > BAYER[y % 4][x % 4] + 0.5


def text_width(text, scale):
    return (len(text) * 6 - 1) * scale


def draw_text(image, text, x, y, scale, key):
    for i, ch in enumerate(text):
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit != "#":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        image.set(x + (i * 6 + col) * scale + sx, y + row * scale + sy, key)


def draw_outlined_text(image, text, x, y, scale, fill, outline, shadow):
    """Text with a drop shadow and a one-pixel outline, for the title."""
    mask = Image(image.width, image.height, None)
    draw_text(mask, text, x, y, scale, "#")
    inside = {(px, py) for py in range(image.height) for px in range(image.width)
              if mask.get(px, py) == "#"}
    for px, py in inside:
        for d in range(1, 4):
            image.set(px + d, py + d, shadow)
    for px, py in inside:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (px + dx, py + dy) not in inside:
                    image.set(px + dx, py + dy, outline)
    for px, py in inside:
        # The top edge of each stroke catches the light.
        image.set(px, py, "W" if (px, py - 1) not in inside else fill)


def draw_ball(image, cx, cy, radius, dark, base, number):
    """A shaded lottery ball lit from the upper left, with a white disc and its number."""
    light = (-0.45, -0.6, 0.66)
    norm = math.sqrt(sum(c * c for c in light))
    light = tuple(c / norm for c in light)
    for y in range(cy - radius - 1, cy + radius + 2):
        for x in range(cx - radius - 1, cx + radius + 2):
            dx, dy = (x - cx + 0.5) / radius, (y - cy + 0.5) / radius
            d2 = dx * dx + dy * dy
            if d2 > 1.0:
                continue
            if d2 > (1.0 - 1.3 / radius) ** 2:
                image.set(x, y, ".")
                continue
            dz = math.sqrt(1.0 - d2)
            lambert = max(0.0, dx * light[0] + dy * light[1] + dz * light[2])
            specular = max(0.0, 2 * lambert * dz - light[2]) ** 12
            if specular > 0.55 and dither(x, y, min(1.0, (specular - 0.55) * 4)):
                key = "W"
            elif lambert < 0.25:
                key = dark
            elif lambert < 0.55:
                key = base if dither(x, y, (lambert - 0.25) / 0.3) else dark
            else:
                key = base
            image.set(x, y, key)

    disc = radius * 0.52
    for y in range(int(cy - disc) - 1, int(cy + disc) + 2):
        for x in range(int(cx - disc) - 1, int(cx + disc) + 2):
            dx, dy = (x - cx + 0.5) / disc, (y - cy + 0.5) / disc
            if dx * dx + dy * dy > 1.0:
                continue
            # The lower right of the disc turns away from the light.
            shade = (dx + dy) / 1.4142
            image.set(x, y, "g" if shade > 0.45 and dither(x, y, (shade - 0.45) * 3) else "W")

    label = str(number)
    width = len(label) * 6 - 1
    draw_text(image, label, cx - width // 2, cy - 3, 1, ".")


def draw_frame(image):
    """A raised 3D frame: white on the top and left, grey and black on the bottom and right."""
    w, h = image.width, image.height
    for x in range(w):
        image.set(x, 0, "W")
        image.set(x, h - 1, ".")
        image.set(x, 1, "g")
        image.set(x, h - 2, "G")
    for y in range(h):
        image.set(0, y, "W")
        image.set(w - 1, y, ".")
        image.set(1, y, "g")
        image.set(w - 2, y, "G")
    image.set(w - 1, 0, ".")
    image.set(0, h - 1, ".")


def night_sky(image, top, bottom, seed):
    """Dark blue fading to black towards the bottom, with a few fixed stars."""
    for y in range(top, bottom):
        level = 1.0 - (y - top) / max(1, bottom - top - 1)
        for x in range(image.width):
            image.set(x, y, "b" if dither(x, y, 0.25 + 0.75 * level) else ".")
    state = seed
    for _ in range(image.width * (bottom - top) // 60):
        state = (state * 1103515245 + 12345) % 2 ** 31
        x = state % image.width
        state = (state * 1103515245 + 12345) % 2 ** 31
        y = top + state % (bottom - top)
        image.set(x, y, "W" if state % 3 == 0 else ("C" if state % 3 == 1 else "g"))


def picture():
    image = Image(140, 175, ".")
    night_sky(image, 0, 175, seed=1991)

    draw_outlined_text(image, "Lumora", (140 - text_width("Lumora", 3)) // 2, 9, 3, "Y", ".", "r")
    subtitle = "VANTLE 5"
    draw_text(image, subtitle, (140 - text_width(subtitle, 1)) // 2, 42, 1, "C")

    balls = [  # centre, colours, number
        (29, 76, "r", "R", 7),
        (70, 70, "y", "Y", 12),
        (111, 76, "e", "E", 19),
        (48, 114, "m", "M", 28),
        (92, 114, "c", "C", 35),
    ]
    for cx, cy, dark, base, number in balls:
        draw_ball(image, cx, cy, 19, dark, base, number)

    for x in range(12, 128):  # a rule above the game's name
        image.set(x, 145, "y" if x % 2 else "Y")
    footer = "5 OF 35"
    draw_text(image, footer, (140 - text_width(footer, 2)) // 2, 151, 2, "W")
    draw_frame(image)
    return image


def icon():
    image = Image(32, 32, ".")
    for y in range(1, 31):
        for x in range(1, 31):
            image.set(x, y, "b" if dither(x, y, 0.8 - y / 60) else "B")
    draw_ball(image, 16, 16, 14, "r", "R", 5)
    for x, y in [(4, 4), (27, 5), (5, 27)]:
        image.set(x, y, "W")
    return image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, image in (("BITMAP_1.txt", picture()), ("LU.txt", icon())):
        with open(os.path.join(here, name), "w", newline="\n") as out:
            out.write(image.text())


if __name__ == "__main__":
    main()
