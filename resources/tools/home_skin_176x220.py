#!/usr/bin/env python3
"""Draws the home skin of the 176x220 Smartphone screen, image 147 of
resources/embed-sp-176x220/, with ImageMagick and the items, icons and
colours of home_skin.py.

Skin 288x435:
  background     (0, 0)                          176x180
  tile of row r  (96*(r%3), 180 + 96*(r//3))     96x96
  icon of row r  (16*r, 372)                     16x15, highlighted
  label of row r (96*(r%3), 387 + 24*(r//3))     96x24
The background holds the six items as buttons of 66x27 in a column at
x 108, y 4 + 29r, each with its grey icon at (112, 10 + 29r); the selected
item's tile is drawn at (4, 22) and its label at (4, 124).

Usage: home_skin_176x220.py [output folder]   (default: ../embed-sp-176x220)
"""
import os
import sys

import home_skin as hs

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "embed-sp-176x220")

W, H = 288, 435
BG_W, BG_H = 176, 180
BUTTON_X, BUTTON_W, BUTTON_H = 108, 66, 27
TILE_AT, LABEL_AT = (4, 22), (4, 124)


def sky(y):
    t = (y - y % 2) / float(BG_H - 1)
    r, g, b = (int(hs.TOP[k] + (hs.BOTTOM[k] - hs.TOP[k]) * t) for k in range(3))
    return f"#{r:02X}{g:02X}{b:02X}"


def button_top(r):
    return 4 + 29 * r


def mvg():
    m = ["fill #FFFFFF", f"rectangle 0,0 {W - 1},{H - 1}"]
    for i in range(0, BG_H, 2):
        m += [f"fill {sky(i)}", f"rectangle 0,{i} {BG_W - 1},{i + 1}"]
    m += ["fill #2E4A6B", f"font {hs.FONT}", "font-size 11", "text-anchor start", "text 6,15 '选择一项，开始学习'",
          # the panel behind the tile and the label
          "fill #FFFFFF", "stroke #C9D6E6", "stroke-width 1", "roundrectangle 1,19 102,151 8,8", "stroke none",
          "fill #5C7391", "font-size 10", "text 4,170 '方向键选择  确定进入'"]
    for r, (short, _, colour, kind, _, _, _) in enumerate(hs.ROWS):
        y = button_top(r)
        m += ["fill #FFFFFF", f"stroke {hs.QUIET}", "stroke-width 1",
              f"roundrectangle {BUTTON_X},{y} {BUTTON_X + BUTTON_W - 1},{y + BUTTON_H - 1} 7,7", "stroke none",
              f"fill {colour}", f"font {hs.FONT}", "font-size 13", "text-anchor middle",
              f"text {BUTTON_X + 45},{y + 19} '{short}'"]
        m += hs.icon(kind, BUTTON_X + 4, y + 5.5, 16, hs.QUIET, "#FFFFFF")
    # tiles, as on the 320x240 screen
    for r, (_, label, colour, kind, _, _, _) in enumerate(hs.ROWS):
        x, y = 96 * (r % 3), 180 + 96 * (r // 3)
        m += ["fill #FFFFFF", f"rectangle {x},{y} {x + 95},{y + 95}",
              f"fill {colour}", "fill-opacity 0.14", f"roundrectangle {x + 2},{y + 2} {x + 93},{y + 93} 10,10",
              "fill-opacity 1", "fill none", f"stroke {colour}", "stroke-width 2",
              f"roundrectangle {x + 2},{y + 2} {x + 93},{y + 93} 10,10", "stroke none"]
        m += hs.icon(kind, x + 22, y + 8, 52, colour)
        m += [f"fill {colour}", f"font {hs.FONT}", "font-size 14", "text-anchor middle",
              f"text {x + 48},{y + 85} '{label}'"]
    # highlighted icons, on the button's white
    for r, (_, _, colour, kind, _, _, _) in enumerate(hs.ROWS):
        x, y = 16 * r, 372
        m += ["fill #FFFFFF", f"rectangle {x},{y} {x + 15},{y + 14}",
              f"fill {colour}", f"roundrectangle {x},{y} {x + 15},{y + 14} 3,3"]
        m += hs.icon(kind, x + 2, y + 1.5, 12, "#FFFFFF", colour)
    # labels, on the panel's white
    for r, (_, label, colour, _, _, _, _) in enumerate(hs.ROWS):
        x, y = 96 * (r % 3), 387 + 24 * (r // 3)
        m += ["fill #FFFFFF", f"rectangle {x},{y} {x + 95},{y + 23}",
              f"fill {colour}", f"roundrectangle {x + 1},{y + 1} {x + 94},{y + 22} 10,10",
              "fill #FFFFFF", f"font {hs.FONT}", "font-size 14", "text-anchor middle",
              f"text {x + 48},{y + 17} '{label}'"]
    return "\n".join(m) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    hs.OUT_DIR = OUT
    hs.draw(W, H, mvg(), "JPG_147.png")


if __name__ == "__main__":
    main()
