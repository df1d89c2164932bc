#!/bin/sh
# Draws the dictionary view's skin with ImageMagick:
#   resources/embed/JPG_149.png  480x79  (Pocket PC)
#     y 0, 47 high: the top strip with the view's name
#     y 47: tab left end (x 0, 6 wide), tab middle piece (x 6, 58 wide) and
#     tab right end (x 64, 31 wide), 25 high; the dictionary icon (95, 47)
#     29x32; the headword bullet (124, 47) 15x15; the speaker (139, 47) 32x30
#   resources/embed/JPG_145.png  104x20  (Smartphone)
#     tab left end (0, 0, 6 wide), middle (6, 0, 30 wide), right end (36, 0,
#     29 wide), 20 high; the icon (65, 0) 17x16; the bullet (82, 0) 9x9; the
#     speaker (91, 0) 13x13
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
band='#B6DBFC'   # COLORREF 0xFCDBB6, the band the view fills
tabface='#DCEFFB'
tabedge='#7FB3DD'
ink='#7A4A12'

# Pocket PC. The tab pieces are drawn on the white page, the icons on the band.
convert -size 480x79 xc:"$band" +antialias \
  -fill '#3A6EA5' -draw "rectangle 0,0 479,46" -fill '#5B8FC7' -draw "rectangle 0,0 479,22" \
  -fill white -font "$cjk" -pointsize 22 -annotate +20+33 '珑典 词典' \
  -fill white -draw "rectangle 0,47 94,78" \
  -fill "$tabface" -stroke "$tabedge" -draw "roundrectangle 0,47 20,71 5,5" \
  -stroke none -fill "$tabface" -draw "rectangle 6,47 63,71" -stroke "$tabedge" -draw "line 6,47 63,47" \
  -stroke none -fill "$tabface" -draw "polygon 64,47 72,47 94,71 64,71" -stroke "$tabedge" -draw "line 64,47 72,47" -draw "line 72,47 94,71" \
  -stroke none -fill "$band" -draw "rectangle 95,47 479,78" \
  -fill '#FFF6E6' -stroke "$ink" -draw "rectangle 98,49 120,76" -stroke none -fill "$ink" \
  -draw "rectangle 101,53 117,55" -draw "rectangle 101,59 117,60" -draw "rectangle 101,64 117,65" -draw "rectangle 101,69 113,70" \
  -fill '#D2481E' -draw "circle 131,54 131,60" \
  -fill "$ink" -draw "polygon 146,58 152,58 160,51 160,73 152,66 146,66" \
  -fill none -stroke "$ink" -strokewidth 2 -draw "arc 156,54 168,70 -60,60" -draw "arc 158,50 172,74 -60,60" \
  -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 "$root/resources/embed/JPG_149.png"

# Smartphone.
convert -size 104x20 xc:"$band" +antialias \
  -fill white -draw "rectangle 0,0 64,19" \
  -fill "$tabface" -stroke "$tabedge" -draw "roundrectangle 0,0 16,19 4,4" \
  -stroke none -fill "$tabface" -draw "rectangle 6,0 35,19" -stroke "$tabedge" -draw "line 6,0 35,0" \
  -stroke none -fill "$tabface" -draw "polygon 36,0 42,0 64,19 36,19" -stroke "$tabedge" -draw "line 36,0 42,0" -draw "line 42,0 64,19" \
  -stroke none -fill '#FFF6E6' -stroke "$ink" -draw "rectangle 66,1 80,15" -stroke none -fill "$ink" \
  -draw "rectangle 68,4 78,4" -draw "rectangle 68,7 78,7" -draw "rectangle 68,10 78,10" -draw "rectangle 68,13 75,13" \
  -fill '#D2481E' -draw "circle 86,4 86,7" \
  -fill "$ink" -draw "polygon 92,4 95,4 99,1 99,12 95,9 92,9" -fill none -stroke "$ink" -draw "arc 98,3 103,10 -60,60" \
  -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 "$root/resources/embed/JPG_145.png"
