#!/usr/bin/env python3
"""Draws the home skins of the 240-pixel-wide portrait screens with
ImageMagick, in the scheme of home_skin.py at half the size:

  background     (0, 0)                          240 x H
  tile of row r  (r%3*98, H + r//3*98)           98x98
  icon of row r  (240 + r%2*32, 138 + r//2*32)   32x32, highlighted
  label of row r (240, r*23)                     72x23

H is the window's height: 268 for the Pocket PC (image 151, written to
resources/embed-ppc-240x320/) and 266 for the Smartphone (image 147, written
to resources/embed-sp-240x320/). The item table is modes/ScreenLayouts240.cpp's
(Home240Layout): the background carries a round button in each item's 50x50
hit box and the item's icon in grey at its icon position.

Usage: home_skin_240.py [resources folder]   (default: ..)
Needs ImageMagick (convert) and the Noto Sans CJK fonts.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from home_skin import BOTTOM, FONT, QUIET, ROWS, TOP, icon  # noqa: E402

RES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..")

W = 240
# hit-box origin, tile position, icon position per row (Home240Layout)
ITEMS = [((153, 38), (26, 57), (201, 40)), ((144, 89), (20, 55), (194, 94)), ((130, 132), (19, 54), (186, 143)),
         ((101, 171), (18, 56), (149, 177)), ((52, 181), (24, 56), (71, 215)), ((2, 187), (27, 72), (29, 221))]
HIT, TILE, ICON, LABEL_W, LABEL_H = 50, 98, 32, 72, 23


def sky(y, height):
    t = (y - y % 2) / (height - 1.0)
    r, g, b = (int(TOP[k] + (BOTTOM[k] - TOP[k]) * t) for k in range(3))
    return f"#{r:02X}{g:02X}{b:02X}"


def mvg(height):
    full_w, full_h = W + LABEL_W, height + 2 * TILE
    m = ["fill #FFFFFF", f"rectangle 0,0 {full_w - 1},{full_h - 1}"]
    for i in range(0, height, 2):
        m += [f"fill {sky(i, height)}", f"rectangle 0,{i} {W - 1},{i + 1}"]
    m += ["fill #2E4A6B", f"font {FONT}", "font-size 16", "text-anchor start", "text 12,27 '墨岚移动言川'",
          "fill #5C7391", "font-size 10", "text 13,42 '选择一项，开始学习'",
          "fill #FFFFFF", "stroke #C9D6E6", "stroke-width 1", "roundrectangle 15,51 128,173 9,9", "stroke none"]
    discs = []
    for (hit, _, _) in ITEMS:
        discs.append((hit[0] + HIT // 2, hit[1] + HIT // 2, 19 if hit[1] < 160 else 16))
    # the two lowest buttons sit higher in their boxes, clear of their icons
    discs[4] = (discs[4][0] - 2, discs[4][1] - 8, 15)
    discs[5] = (discs[5][0] - 5, discs[5][1] - 8, 15)
    for k in range(len(discs) - 1):
        (x0, y0, _), (x1, y1, _) = discs[k], discs[k + 1]
        px, py = (x0 + x1) / 2, (y0 + y1) / 2
        m += ["fill #C9D6E6", f"circle {px:.0f},{py:.0f} {px + 2:.0f},{py:.0f}"]
    for r, (short, _, colour, kind, _, _, _) in enumerate(ROWS):
        cx, cy, rad = discs[r]
        ic = ITEMS[r][2]
        m += ["fill #FFFFFF", f"stroke {QUIET}", "stroke-width 2", f"circle {cx},{cy} {cx + rad},{cy}",
              "stroke none", f"fill {colour}", f"font {FONT}", f"font-size {13 if rad > 16 else 11}",
              "text-anchor middle", f"text {cx},{cy + (5 if rad > 16 else 4)} '{short}'"]
        m += ["fill #EEF3F9", f"stroke {QUIET}", "stroke-width 1",
              f"roundrectangle {ic[0] + 1},{ic[1] + 1} {ic[0] + 30},{ic[1] + 30} 6,6", "stroke none"]
        m += icon(kind, ic[0] + 4, ic[1] + 4, 24, QUIET, "#EEF3F9")
    for r, (_, label, colour, kind, _, _, _) in enumerate(ROWS):
        x, y = (r % 3) * TILE, height + (r // 3) * TILE
        m += ["fill #FFFFFF", f"rectangle {x},{y} {x + 97},{y + 97}",
              f"fill {colour}", "fill-opacity 0.14", f"roundrectangle {x + 2},{y + 2} {x + 95},{y + 95} 11,11",
              "fill-opacity 1", "fill none", f"stroke {colour}", "stroke-width 2",
              f"roundrectangle {x + 2},{y + 2} {x + 95},{y + 95} 11,11", "stroke none"]
        m += icon(kind, x + 19, y + 10, 60, colour)
        m += [f"fill {colour}", f"font {FONT}", "font-size 13", "text-anchor middle", f"text {x + 49},{y + 88} '{label}'"]
    for r, (_, _, colour, kind, _, _, _) in enumerate(ROWS):
        ic = ITEMS[r][2]
        x, y = W + (r % 2) * ICON, 138 + (r // 2) * ICON
        m += [f"fill {sky(ic[1] + 16, height)}", f"rectangle {x},{y} {x + 31},{y + 31}",
              f"fill {colour}", f"roundrectangle {x + 1},{y + 1} {x + 30},{y + 30} 6,6"]
        m += icon(kind, x + 4, y + 4, 24, "#FFFFFF", colour)
    for r, (_, label, colour, _, _, _, _) in enumerate(ROWS):
        x, y = W, r * LABEL_H
        m += [f"fill {sky(216 + 11, height)}", f"rectangle {x},{y} {x + 71},{y + 22}",
              f"fill {colour}", f"roundrectangle {x + 1},{y + 1} {x + 70},{y + 21} 10,10",
              "fill #FFFFFF", f"font {FONT}", "font-size 13", "text-anchor middle", f"text {x + 36},{y + 16} '{label}'"]
    return full_w, full_h, "\n".join(m) + "\n"


def draw(height, path):
    w, h, drawing = mvg(height)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["convert", "-size", f"{w}x{h}", "xc:white", "-draw", drawing,
                    "-strip", "-define", "png:exclude-chunks=date,time", "PNG24:" + path], check=True)


def main():
    draw(268, os.path.join(RES, "embed-ppc-240x320", "JPG_151.png"))
    draw(266, os.path.join(RES, "embed-sp-240x320", "JPG_147.png"))


if __name__ == "__main__":
    main()
