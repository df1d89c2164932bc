#!/usr/bin/env bash
# Draws the program's icon (the hicolor theme icon "lrx" of the program and
# its file types, and the main window's icon) with ImageMagick at every size
# the desktop asks for: resources/embed/APPICON_<size>.png. Each size is drawn
# at its own size, so the small ones stay sharp: an ink-blue rounded tile with
# the character 言 in white and, from 32 pixels up, three small sound-level
# bars.
set -euo pipefail
out=$(dirname "$0")/../embed
for s in 16 24 32 48 64 128 256; do
  r=$((s * 18 / 100))  # corner radius
  e=$((s - 1))
  w=$((s / 64)); ((w >= 1)) || w=1
  ws=$((s / 28)); ((ws >= 1)) || ws=1
  args=(-size "${s}x${s}" xc:none
        -fill '#2E4A6B' -draw "roundrectangle 0,0 $e,$e $r,$r")
  if ((s >= 32)); then
    args+=(-fill none -stroke '#5C7CA3' -strokewidth "$w"
           -draw "roundrectangle $w,$w $((e - w)),$((e - w)) $((r - w)),$((r - w))")
    # Three sound-level bars at the upper right, rising to the right.
    bw=$((s * 6 / 100)); gap=$((s * 4 / 100)); base=$((s * 31 / 100)); x=$((s * 69 / 100))
    args+=(-stroke none -fill '#F2A541')
    for h in 7 12 17; do
      bh=$((s * h / 100))
      args+=(-draw "roundrectangle $x,$((base - bh)) $((x + bw - 1)),$base $((bw / 2)),$((bw / 2))")
      x=$((x + bw + gap))
    done
  fi
  args+=(-stroke none -fill white -font Noto-Serif-CJK-SC-Bold -pointsize $((s * 62 / 100))
         -gravity center -annotate "+$((-s * 6 / 100))+$((s * 5 / 100))" '言'
         -strip "PNG32:$out/APPICON_$s.png")
  convert "${args[@]}"
done
