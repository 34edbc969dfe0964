#!/usr/bin/env python3
"""Writes the program's small pictures as XPM text files, named by their
resource number. Magenta (255, 0, 255) is the transparent colour of every
picture. Run it after changing a drawing; the .xpm files are committed."""

import os

MAGENTA = (255, 0, 255)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[MAGENTA] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, outline=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge and outline:
                    self.set(x, y, outline)
                elif fill:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def circle(self, cx, cy, r, fill=None, outline=None):
        for y in range(cy - r - 1, cy + r + 2):
            for x in range(cx - r - 1, cx + r + 2):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if outline and r - 0.5 <= d <= r + 0.5:
                    self.set(x, y, outline)
                elif fill and d < r - 0.5:
                    self.set(x, y, fill)

    def xpm(self, name):
        colours = sorted({c for row in self.px for c in row})
        chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&*+-=@"
        key = {c: chars[i] for i, c in enumerate(colours)}
        out = ["/* XPM */", "static const char *%s[] = {" % name,
               '"%d %d %d 1",' % (self.w, self.h, len(colours))]
        for c in colours:
            out.append('"%s c #%02X%02X%02X",' % (key[c], *c))
        for i, row in enumerate(self.px):
            out.append('"%s"%s' % ("".join(key[c] for c in row), "," if i < self.h - 1 else ""))
        out.append("};")
        return "\n".join(out) + "\n"


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
PALE = (224, 224, 224)
BLUE = (0, 64, 192)
NAVY = (0, 0, 128)
YELLOW = (240, 200, 64)
BROWN = (160, 112, 48)
GREEN = (0, 128, 64)
RED = (192, 32, 32)


def document(c, x, y, w, h):
    c.rect(x, y, x + w, y + h, fill=WHITE, outline=GREY)
    for ly in range(y + 3, y + h - 1, 2):
        c.line(x + 2, ly, x + w - 2, ly, LIGHT)


def folder(c, x, y, w, h):
    c.rect(x, y + 2, x + w // 2, y + 3, fill=YELLOW, outline=BROWN)
    c.rect(x, y + 3, x + w, y + h, fill=YELLOW, outline=BROWN)


def gear(c, cx, cy, r, colour):
    for a in range(8):
        import math
        t = a * math.pi / 4
        c.line(cx, cy, round(cx + (r + 2) * math.cos(t)), round(cy + (r + 2) * math.sin(t)), colour)
    c.circle(cx, cy, r, fill=colour, outline=colour)
    c.circle(cx, cy, max(1, r // 3), fill=WHITE)


def person(c, cx, top, colour):
    c.circle(cx, top + 3, 3, fill=(240, 200, 160), outline=BROWN)
    c.rect(cx - 4, top + 7, cx + 4, top + 14, fill=colour, outline=NAVY)


def icon_10099():  # firm editor: a document with a pencil
    c = Canvas(16, 16)
    document(c, 2, 1, 9, 13)
    c.line(6, 13, 14, 5, BROWN)
    c.line(7, 13, 15, 5, YELLOW)
    c.set(5, 14, BLACK)
    return c


def icon_10100():  # firm choice: a building
    c = Canvas(16, 16)
    c.rect(3, 3, 12, 15, fill=LIGHT, outline=GREY)
    for y in (5, 8, 11):
        for x in (5, 9):
            c.rect(x, y, x + 1, y + 1, fill=BLUE)
    c.rect(7, 12, 8, 15, fill=BROWN)
    c.line(2, 3, 13, 3, GREY)
    return c


def icon_10101():  # reindex: a list with an arrow
    c = Canvas(16, 16)
    document(c, 1, 1, 10, 13)
    c.line(13, 3, 13, 12, GREEN)
    c.line(11, 10, 13, 12, GREEN)
    c.line(15, 10, 13, 12, GREEN)
    return c


def icon_10102():  # pack: a box
    c = Canvas(16, 16)
    c.rect(2, 6, 13, 14, fill=BROWN, outline=(96, 64, 32))
    c.rect(1, 4, 14, 6, fill=YELLOW, outline=(96, 64, 32))
    c.line(7, 4, 7, 14, (96, 64, 32))
    return c


def icon_10104():  # settings: a gear
    c = Canvas(16, 16)
    gear(c, 8, 8, 4, GREY)
    return c


def icon_10201():  # open document: a folder with a sheet
    c = Canvas(16, 16)
    document(c, 5, 1, 8, 9)
    folder(c, 1, 5, 13, 9)
    return c


def icon_201():  # printer
    c = Canvas(32, 32)
    c.rect(9, 4, 22, 12, fill=WHITE, outline=GREY)
    c.rect(4, 12, 27, 23, fill=LIGHT, outline=(64, 64, 64))
    c.rect(8, 20, 23, 28, fill=WHITE, outline=GREY)
    for y in (23, 25):
        c.line(10, y, 21, y, GREY)
    c.rect(22, 14, 24, 15, fill=GREEN)
    return c


def icon_202():  # two people with a gear
    c = Canvas(32, 32)
    person(c, 9, 6, BLUE)
    person(c, 18, 8, GREEN)
    gear(c, 24, 22, 4, GREY)
    return c


def icon_203():  # a document under a magnifying glass
    c = Canvas(32, 32)
    document(c, 4, 3, 17, 24)
    c.circle(19, 17, 6, fill=(200, 230, 255), outline=NAVY)
    c.line(23, 21, 29, 27, (64, 64, 64))
    c.line(24, 21, 30, 27, (64, 64, 64))
    return c


def icon_204():  # a folder with a tool
    c = Canvas(32, 32)
    folder(c, 3, 8, 22, 17)
    c.line(14, 28, 28, 14, GREY)
    c.line(15, 28, 29, 14, (64, 64, 64))
    c.circle(28, 13, 2, outline=(64, 64, 64))
    return c


def icon_205():  # the printer's own settings: the small printer on a 16 x 16 picture
    c = Canvas(16, 16)
    small_printer(c, 1, 2)
    return c


def icon_206():  # the etched L-shaped connector of a sub-option
    c = Canvas(16, 36)
    c.line(6, 0, 6, 27, GREY)
    c.line(7, 0, 7, 26, WHITE)
    c.line(6, 27, 15, 27, GREY)
    c.line(8, 28, 15, 28, WHITE)
    c.set(7, 28, WHITE)
    return c


def icon_10():  # load from a table: an opening folder with an arrow
    c = Canvas(20, 20)
    c.rect(2, 6, 8, 7, fill=YELLOW, outline=BROWN)
    c.rect(2, 7, 15, 17, fill=YELLOW, outline=BROWN)
    for i in range(6):  # the lid, opened towards the viewer
        c.line(4 + i, 10 + i // 2, 18 - i // 3, 10 + i // 2, (255, 224, 120))
    c.line(4, 10, 18, 10, BROWN)
    c.line(18, 10, 15, 17, BROWN)
    c.line(14, 1, 14, 7, GREEN)  # the arrow out of the folder
    c.line(12, 3, 14, 1, GREEN)
    c.line(16, 3, 14, 1, GREEN)
    c.line(15, 1, 15, 7, GREEN)
    return c


def icon_20():  # store into a table: a diskette
    c = Canvas(20, 20)
    c.rect(2, 2, 17, 17, fill=NAVY, outline=(0, 0, 64))
    c.rect(5, 2, 14, 8, fill=WHITE, outline=GREY)
    c.rect(11, 3, 12, 6, fill=NAVY)
    c.rect(5, 11, 14, 17, fill=LIGHT, outline=GREY)
    for y in (13, 15):
        c.line(6, y, 13, y, GREY)
    return c


def magnifier(mark=None):  # the preview's zoom pictures: a lens with a handle
    c = Canvas(13, 13)
    c.circle(5, 5, 4, fill=(200, 230, 255), outline=NAVY)
    c.line(8, 8, 12, 12, (64, 64, 64))
    c.line(9, 8, 12, 11, (64, 64, 64))
    if mark in ("+", "-"):
        c.line(3, 5, 7, 5, BLACK)
    if mark == "+":
        c.line(5, 3, 5, 7, BLACK)
    return c


def icon_104():  # real size: four arrows pointing inwards
    c = Canvas(13, 13)
    for (x0, y0, dx, dy) in ((0, 0, 1, 1), (12, 0, -1, 1), (0, 12, 1, -1), (12, 12, -1, -1)):
        c.line(x0, y0, x0 + 4 * dx, y0 + 4 * dy, NAVY)
        c.line(x0 + 4 * dx, y0 + 4 * dy, x0 + 2 * dx, y0 + 4 * dy, NAVY)
        c.line(x0 + 4 * dx, y0 + 4 * dy, x0 + 4 * dx, y0 + 2 * dy, NAVY)
    return c


def icon_105():  # fit the width: a horizontal double arrow
    c = Canvas(13, 13)
    c.line(0, 6, 12, 6, NAVY)
    for d in range(1, 4):
        c.set(d, 6 - d, NAVY)
        c.set(d, 6 + d, NAVY)
        c.set(12 - d, 6 - d, NAVY)
        c.set(12 - d, 6 + d, NAVY)
    return c


def icon_106():  # the whole page: a cross of four arrows pointing outwards
    c = Canvas(13, 13)
    c.line(0, 6, 12, 6, NAVY)
    c.line(6, 0, 6, 12, NAVY)
    for d in range(1, 3):
        for (x, y) in ((d, 6 - d), (d, 6 + d), (12 - d, 6 - d), (12 - d, 6 + d),
                       (6 - d, d), (6 + d, d), (6 - d, 12 - d), (6 + d, 12 - d)):
            c.set(x, y, NAVY)
    return c


def small_printer(c, x, y):  # a printer 13 x 13 pixels from (x, y)
    c.rect(x + 3, y, x + 9, y + 4, fill=WHITE, outline=GREY)
    c.rect(x, y + 4, x + 12, y + 9, fill=LIGHT, outline=(64, 64, 64))
    c.rect(x + 3, y + 8, x + 9, y + 12, fill=WHITE, outline=GREY)
    c.line(x + 4, y + 10, x + 8, y + 10, GREY)
    c.set(x + 10, y + 6, GREEN)


def icon_107():  # print: a printer
    c = Canvas(13, 13)
    small_printer(c, 0, 0)
    return c


def icon_108():  # export: an arrow leaving a pen
    c = Canvas(13, 13)
    c.line(0, 12, 6, 6, BROWN)
    c.line(1, 12, 7, 6, YELLOW)
    c.set(0, 12, BLACK)
    c.line(6, 2, 12, 2, GREEN)
    c.line(12, 2, 12, 8, GREEN)
    c.line(12, 2, 5, 9, GREEN)
    return c


def framed(draw):  # the picture under the mouse: the same with a thin frame
    def picture():
        c = draw()
        c.rect(0, 0, c.w - 1, c.h - 1, outline=NAVY)
        return c
    return picture


def app_icon(size):
    c = Canvas(size, size)
    s = size / 32
    def r(v):
        return round(v * s)
    c.rect(r(4), r(2), r(25), r(29), fill=WHITE, outline=NAVY)
    c.rect(r(4), r(2), r(25), r(8), fill=BLUE, outline=NAVY)
    for y in (12, 16, 20):
        c.line(r(7), r(y), r(22), r(y), GREY)
    c.rect(r(15), r(23), r(22), r(26), fill=RED, outline=RED)
    return c


PICTURES = {
    10099: icon_10099, 10100: icon_10100, 10101: icon_10101, 10102: icon_10102, 10104: icon_10104,
    10201: icon_10201, 201: icon_201, 202: icon_202, 203: icon_203, 204: icon_204, 205: icon_205, 206: icon_206,
    110: lambda: app_icon(32), 111: lambda: app_icon(16),
    10: icon_10, 11: framed(icon_10), 20: icon_20, 21: framed(icon_20),
    101: lambda: magnifier("+"), 102: lambda: magnifier("-"), 103: magnifier, 104: icon_104, 105: icon_105,
    106: icon_106, 107: icon_107, 108: icon_108,
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for number, draw in PICTURES.items():
        with open(os.path.join(here, "%d.xpm" % number), "w") as f:
            f.write(draw().xpm("picture_%d" % number))
    with open(os.path.join(here, "bitmaps.qrc"), "w") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/vudi/bitmaps">\n')
        for number in sorted(PICTURES):
            f.write("    <file>%d.xpm</file>\n" % number)
        f.write("  </qresource>\n</RCC>\n")
