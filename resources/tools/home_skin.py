#!/usr/bin/env python3
"""Draws the home skins with ImageMagick: image 151 of the 480x640 build and
image 147 of the 320x240 keypad build.

The 480x640 skin holds every part the home view draws:
  background     (0, 0)            480x536
  tile of row r  (r%3*196, 536 + r//3*196)  196x196
  icon of row r  (480 + r%2*65, 276 + r//2*65)  65x65, highlighted
  label of row r (480, r*46)       145x46
The background carries the items in their quiet state: a round button in each
item's hit box and the item's icon in grey at its icon position.

The keypad skin (320x470) follows the same scheme: background 320x186, tiles
96x96 at (96*(r%3), 186 or 282), icons 16x15 at (162 + 16r, 378), upright
labels 27x92 at (27r, 378).

Usage: home_skin.py [output folder]   (default: ../embed)
Needs ImageMagick (convert) and the Noto Sans CJK fonts.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "embed")

FONT = "Noto-Sans-CJK-SC-Bold"
W, H = 480 + 145, 536 + 2 * 196

# Rows of the home item table: name on the button, label, colour, icon,
# hit-box origin, tile position, icon position.
ROWS = [
    ("听说", "听力口语", "#E67E22", "headphones", (306, 76), (53, 115), (403, 81)),
    ("阅读", "阅读", "#27AE60", "book", (288, 178), (40, 110), (389, 189)),
    ("单词", "背单词", "#8E44AD", "cards", (261, 265), (38, 109), (372, 286)),
    ("句子", "句子", "#138D90", "bubble", (203, 343), (37, 112), (298, 355)),
    ("试卷", "试卷", "#D64541", "paper", (104, 363), (48, 112), (142, 431)),
    ("词典", "词典", "#2E6FD8", "dictionary", (4, 375), (54, 144), (59, 443)),
]
# Button discs inside the hit boxes (centre, radius); the two lowest rows sit
# higher so that their icons stay clear.
DISCS = [(356, 126, 38), (338, 228, 38), (311, 315, 38), (253, 393, 36), (146, 396, 31), (42, 406, 31)]
QUIET = "#8A9BB0"


def icon(kind, x, y, size, colour, paper="#FFFFFF"):
    """MVG for an icon drawn in the 100x100 unit box scaled to size at (x, y)."""
    s = size / 100.0
    out = ["push graphic-context", f"translate {x},{y}", f"scale {s},{s}"]
    c = colour
    if kind == "headphones":
        out += [f"stroke {c}", "stroke-width 11", "fill none", "stroke-linecap round",
                "path 'M 18,62 A 32,34 0 0 1 82,62'",
                "stroke none", f"fill {c}",
                "roundrectangle 10,52 32,90 8,8", "roundrectangle 68,52 90,90 8,8",
                f"fill {paper}", "roundrectangle 16,60 26,82 4,4", "roundrectangle 74,60 84,82 4,4"]
    elif kind == "book":
        out += [f"fill {c}", "stroke none",
                "polygon 6,24 48,30 48,86 6,80", "polygon 52,30 94,24 94,80 52,86",
                f"stroke {paper}", "stroke-width 4", "stroke-linecap round",
                "line 14,40 40,44", "line 14,52 40,56", "line 14,64 40,68",
                "line 60,44 86,40", "line 60,56 86,52", "line 60,68 86,64"]
    elif kind == "cards":
        out += ["stroke none", f"fill {c}", "fill-opacity 0.55",
                "push graphic-context", "translate 50,50", "rotate -14",
                "roundrectangle -40,-34 24,38 9,9", "pop graphic-context",
                "fill-opacity 1", f"fill {c}",
                "roundrectangle 30,14 92,88 9,9",
                f"fill {paper}", f"font {FONT}", "font-size 46", "text-anchor middle",
                "text 61,68 'A'"]
    elif kind == "bubble":
        out += ["stroke none", f"fill {c}",
                "roundrectangle 6,12 94,66 16,16", "polygon 24,62 18,90 46,64",
                f"stroke {paper}", "stroke-width 6", "stroke-linecap round",
                "line 22,30 78,30", "line 22,48 62,48"]
    elif kind == "paper":
        out += [f"fill {paper}", f"stroke {c}", "stroke-width 6",
                "roundrectangle 18,6 82,94 6,6",
                "stroke-width 5", "stroke-linecap round",
                "line 30,26 70,26", "line 30,42 70,42", "line 30,58 54,58",
                "fill none", "stroke-width 8", "stroke-linejoin round",
                "polyline 50,74 60,84 82,60"]
    elif kind == "dictionary":
        out += ["stroke none", f"fill {c}",
                "roundrectangle 12,6 80,94 8,8",
                f"fill {paper}", "rectangle 20,80 80,88",
                f"font {FONT}", "font-size 40", "text-anchor middle", "text 48,56 '词'",
                "fill none", f"stroke {c}", "stroke-width 7",
                "circle 72,70 84,82",
                "stroke-linecap round", "line 80,78 94,92"]
    out.append("pop graphic-context")
    return out


TOP, BOTTOM = (0xE8, 0xF1, 0xFB), (0xFF, 0xFF, 0xFF)


def sky(y):
    """The background colour of row y (a vertical gradient)."""
    t = (y - y % 4) / 535.0
    r, g, b = (int(TOP[k] + (BOTTOM[k] - TOP[k]) * t) for k in range(3))
    return f"#{r:02X}{g:02X}{b:02X}"


def mvg():
    m = ["fill #FFFFFF", f"rectangle 0,0 {W - 1},{H - 1}"]
    # --- background: sky gradient is approximated by bands, a title, the tile panel
    for i in range(0, 536, 4):
        m += [f"fill {sky(i)}", f"rectangle 0,{i} 479,{i + 3}"]
    m += ["fill #2E4A6B", f"font {FONT}", "font-size 30", "text-anchor start", "text 24,58 '墨岚移动言川'",
          "fill #5C7391", "font-size 16", "text 26,86 '选择一项，开始学习'",
          # the panel behind the large tile
          "fill #FFFFFF", "stroke #C9D6E6", "stroke-width 2", "roundrectangle 30,102 257,347 18,18",
          "stroke none",
          "stroke none"]
    # a dotted arc along the buttons
    for k in range(len(DISCS) - 1):
        (x0, y0, _), (x1, y1, _) = DISCS[k], DISCS[k + 1]
        for t in (0.5,):
            px, py = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            m += ["fill #C9D6E6", f"circle {px:.0f},{py:.0f} {px + 3:.0f},{py:.0f}"]
    for r, (short, _, colour, kind, hit, _, ic) in enumerate(ROWS):
        cx, cy, rad = DISCS[r]
        m += ["fill #FFFFFF", f"stroke {QUIET}", "stroke-width 3", f"circle {cx},{cy} {cx + rad},{cy}",
              "stroke none", f"fill {colour}", f"font {FONT}", f"font-size {24 if rad > 34 else 20}",
              "text-anchor middle", f"text {cx},{cy + (9 if rad > 34 else 7)} '{short}'"]
        m += ["fill #EEF3F9", f"stroke {QUIET}", "stroke-width 1",
              f"roundrectangle {ic[0] + 1},{ic[1] + 1} {ic[0] + 63},{ic[1] + 63} 12,12", "stroke none"]
        m += icon(kind, ic[0] + 8, ic[1] + 8, 49, QUIET, "#EEF3F9")
    # the label place stays plain: the label of the selected row covers it
    # --- tiles
    for r, (short, label, colour, kind, _, _, _) in enumerate(ROWS):
        x, y = (r % 3) * 196, 536 + (r // 3) * 196
        m += ["fill #FFFFFF", f"rectangle {x},{y} {x + 195},{y + 195}",
              f"fill {colour}", "fill-opacity 0.14", f"roundrectangle {x + 4},{y + 4} {x + 191},{y + 191} 22,22",
              "fill-opacity 1", "fill none", f"stroke {colour}", "stroke-width 4",
              f"roundrectangle {x + 4},{y + 4} {x + 191},{y + 191} 22,22", "stroke none"]
        m += icon(kind, x + 38, y + 22, 120, colour)
        m += [f"fill {colour}", f"font {FONT}", "font-size 24", "text-anchor middle",
              f"text {x + 98},{y + 176} '{label}'"]
    # --- highlighted icons
    # (the corners take the sky of the place the icon is drawn at)
    for r, (_, _, colour, kind, _, _, ic) in enumerate(ROWS):
        x, y = 480 + (r % 2) * 65, 276 + (r // 2) * 65
        m += [f"fill {sky(ic[1] + 32)}", f"rectangle {x},{y} {x + 64},{y + 64}",
              f"fill {colour}", f"roundrectangle {x + 1},{y + 1} {x + 63},{y + 63} 12,12"]
        m += icon(kind, x + 8, y + 8, 49, "#FFFFFF", colour)
    # --- labels
    for r, (_, label, colour, _, _, _, _) in enumerate(ROWS):
        x, y = 480, r * 46
        m += ["fill #FFFFFF", f"rectangle {x},{y} {x + 144},{y + 45}",
              f"fill {colour}", f"roundrectangle {x + 2},{y + 3} {x + 142},{y + 42} 20,20",
              "fill #FFFFFF", f"font {FONT}", "font-size 24", "text-anchor middle",
              f"text {x + 72},{y + 32} '{label}'"]
    return "\n".join(m) + "\n"


# The keypad build: hit-box origin, tile position, icon position per row.
SP_W, SP_H = 320, 470
SP_ROWS = [((9, 50), (52, 77), (46, 60)), ((56, 25), (49, 79), (90, 36)), ((106, 32), (52, 78), (146, 50)),
           ((149, 56), (52, 77), (184, 75)), ((178, 93), (56, 80), (215, 118)), ((179, 146), (51, 80), (216, 158))]


def sp_sky(y):
    t = (y - y % 2) / 185.0
    r, g, b = (int(TOP[k] + (BOTTOM[k] - TOP[k]) * t) for k in range(3))
    return f"#{r:02X}{g:02X}{b:02X}"


def mvg_smartphone():
    m = ["fill #FFFFFF", f"rectangle 0,0 {SP_W - 1},{SP_H - 1}"]
    for i in range(0, 186, 2):
        m += [f"fill {sp_sky(i)}", f"rectangle 0,{i} 319,{i + 1}"]
    m += ["fill #FFFFFF", "stroke #C9D6E6", "stroke-width 1", "roundrectangle 44,72 158,181 8,8", "stroke none"]
    for r, ((short, _, colour, kind, _, _, _), (hit, _, ic)) in enumerate(zip(ROWS, SP_ROWS)):
        x0, y0 = hit[0] + 1, hit[1] + 3
        x1 = min(hit[0] + 40, ic[0] - 2)
        m += ["fill #FFFFFF", f"stroke {QUIET}", "stroke-width 1", f"roundrectangle {x0},{y0} {x1},{y0 + 27} 9,9",
              "stroke none", f"fill {colour}", f"font {FONT}", "font-size 13", "text-anchor middle",
              f"text {(x0 + x1) / 2:.0f},{y0 + 19} '{short}'"]
        m += icon(kind, ic[0], ic[1] - 0.5, 16, QUIET, sp_sky(ic[1]))
    for r, (_, label, colour, kind, _, _, _) in enumerate(ROWS):
        x, y = 96 * (r % 3), 186 if r < 3 else 282
        m += ["fill #FFFFFF", f"rectangle {x},{y} {x + 95},{y + 95}",
              f"fill {colour}", "fill-opacity 0.14", f"roundrectangle {x + 2},{y + 2} {x + 93},{y + 93} 10,10",
              "fill-opacity 1", "fill none", f"stroke {colour}", "stroke-width 2",
              f"roundrectangle {x + 2},{y + 2} {x + 93},{y + 93} 10,10", "stroke none"]
        m += icon(kind, x + 22, y + 8, 52, colour)
        m += [f"fill {colour}", f"font {FONT}", "font-size 14", "text-anchor middle", f"text {x + 48},{y + 85} '{label}'"]
    for r, (_, label, colour, kind, _, _, _) in enumerate(ROWS):
        ic = SP_ROWS[r][2]
        x, y = 162 + 16 * r, 378
        m += [f"fill {sp_sky(ic[1] + 7)}", f"rectangle {x},{y} {x + 15},{y + 14}",
              f"fill {colour}", f"roundrectangle {x},{y} {x + 15},{y + 14} 3,3"]
        m += icon(kind, x + 2, y + 1.5, 12, "#FFFFFF", colour)
    for r, (_, label, colour, _, _, _, _) in enumerate(ROWS):
        x, y = 27 * r, 378
        m += [f"fill {sp_sky(105)}", f"rectangle {x},{y} {x + 26},{y + 91}",
              f"fill {colour}", f"roundrectangle {x + 1},{y + 1} {x + 25},{y + 90} 10,10",
              "fill #FFFFFF", f"font {FONT}", f"font-size {18 if len(label) < 4 else 16}", "text-anchor middle"]
        step = 21 if len(label) < 4 else 19
        top = y + (92 - step * len(label)) // 2
        for j, ch in enumerate(label):
            m.append(f"text {x + 13},{top + step * j + step - 4} '{ch}'")
    return "\n".join(m) + "\n"


def draw(width, height, drawing, name):
    # The drawing goes in as one argument: reading it from a file is refused
    # by the default security policy of some ImageMagick packages.
    subprocess.run(["convert", "-size", f"{width}x{height}", "xc:white", "-draw", drawing,
                    "-strip", "-define", "png:exclude-chunks=date,time", "PNG24:" + os.path.join(OUT_DIR, name)],
                   check=True)


def main():
    draw(W, H, mvg(), "JPG_151.png")
    draw(SP_W, SP_H, mvg_smartphone(), "JPG_147.png")


if __name__ == "__main__":
    main()
