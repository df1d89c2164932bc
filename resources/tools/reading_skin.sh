#!/usr/bin/env bash
# Draws the title-bar skin of the reading and sentence view (resource image 150)
# with ImageMagick. The skin is 630x47:
#   x 0..150    left part of the sentences mode ("句子")
#   x 150..480  right part, drawn at the same place on the screen, with the
#               box {167, 20, 466, 43} in which the chapter name is written
#   x 480..630  left part of the reading mode ("阅读")
# Usage: reading_skin.sh [output.png]   (default: ../embed/JPG_150.png)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here/../embed/JPG_150.png}
font=Noto-Sans-CJK-SC-Bold
convert -size 630x47 gradient:'#2E6FD8-#1B4FA0' \
  -fill '#138D90' -draw 'rectangle 0,0 149,46' \
  -fill '#27AE60' -draw 'rectangle 480,0 629,46' \
  -fill white -draw 'roundrectangle 167,20 466,43 6,6' \
  -fill '#DDE8F7' -font "$font" -pointsize 13 -draw "text 170,15 '章节'" \
  -fill white -font "$font" -pointsize 24 -draw "text 40,34 '句子'" -draw "text 520,34 '阅读'" \
  -strip "PNG24:$out"
