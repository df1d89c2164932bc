#!/bin/sh
# Draws the pictures of the demo vocabulary courseware with ImageMagick, one
# 160x120 PNG per picture name used in words.txt:
#   make-vocabulary-pictures.sh OUT_DIR
set -e
out=$1
mkdir -p "$out"

# draw NAME BACKGROUND DRAW...: one picture.
draw() {
  name=$1; bg=$2; shift 2
  convert -size 160x120 xc:"$bg" -strokewidth 2 "$@" \
    -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
    -define png:exclude-chunks=date,time "$out/$name.png"
}
sky='#DDEEFF'; paper='#FFF8E7'; grassy='#E8F5E0'

draw apple "$paper" -fill '#D93A2B' -stroke '#8E1E12' -draw "circle 80,68 80,28" \
  -stroke '#5D4037' -draw "line 80,30 86,14" -fill '#4CAF50' -stroke '#2E7D32' -draw "ellipse 96,20 12,6 0,360"
draw ball "$grassy" -fill '#FFFFFF' -stroke '#222222' -draw "circle 80,60 80,22" \
  -fill '#222222' -draw "polygon 80,46 93,55 88,70 72,70 67,55"
draw bird "$sky" -fill '#F4B400' -stroke '#8D6E00' -draw "ellipse 78,66 34,22 0,360" \
  -draw "circle 108,48 108,34" -fill '#E65100' -draw "polygon 120,46 138,50 120,54" \
  -fill '#222222' -stroke none -draw "circle 111,45 111,42" -fill '#C79100' -stroke '#8D6E00' \
  -draw "polygon 60,60 84,54 70,82"
draw book "$paper" -fill '#1F4E8C' -stroke '#0D2A52' -draw "rectangle 36,24 124,100" \
  -fill '#FFFFFF' -draw "rectangle 44,32 116,92" -stroke '#7F9DB9' -draw "line 52,46 108,46" \
  -draw "line 52,58 108,58" -draw "line 52,70 108,70" -draw "line 52,82 92,82"
draw bus "$sky" -fill '#F9A825' -stroke '#6D4C00' -draw "roundrectangle 18,30 142,92 10,10" \
  -fill '#E3F2FD' -draw "rectangle 28,40 58,62" -draw "rectangle 66,40 96,62" -draw "rectangle 104,40 132,62" \
  -fill '#333333' -draw "circle 44,94 44,82" -draw "circle 116,94 116,82"
draw car "$sky" -fill '#D32F2F' -stroke '#7F0000' -draw "polygon 20,84 28,60 54,58 70,38 110,38 124,58 142,62 142,84" \
  -fill '#E3F2FD' -draw "polygon 74,44 104,44 114,58 62,58" -fill '#333333' \
  -draw "circle 50,86 50,72" -draw "circle 116,86 116,72"
draw cat "$paper" -fill '#9E9E9E' -stroke '#424242' -draw "circle 80,66 80,32" \
  -draw "polygon 52,46 56,16 74,36" -draw "polygon 108,46 104,16 86,36" -fill '#4CAF50' \
  -draw "circle 68,60 68,54" -draw "circle 92,60 92,54" -fill '#F48FB1' -draw "polygon 76,72 84,72 80,77" \
  -fill none -draw "line 50,76 68,74" -draw "line 110,76 92,74"
draw clock "$paper" -fill '#FFFFFF' -stroke '#37474F' -strokewidth 4 -draw "circle 80,60 80,18" \
  -strokewidth 3 -draw "line 80,60 80,30" -draw "line 80,60 102,70" -fill '#37474F' -draw "circle 80,60 80,57"
draw cup "$paper" -fill '#FFFFFF' -stroke '#5D4037' -draw "polygon 46,36 108,36 100,98 54,98" \
  -fill none -strokewidth 5 -draw "arc 96,48 126,80 -90,90" -strokewidth 2 -fill '#795548' -draw "rectangle 50,40 104,48"
draw dog "$grassy" -fill '#A1887F' -stroke '#4E342E' -draw "ellipse 70,76 40,22 0,360" \
  -draw "circle 112,52 112,30" -fill '#6D4C41' -draw "ellipse 98,48 8,18 0,360" -fill '#222222' \
  -draw "circle 118,48 118,45" -draw "circle 132,58 132,54" -stroke '#4E342E' -strokewidth 4 \
  -draw "line 46,92 44,108" -draw "line 94,92 96,108" -draw "line 30,70 16,56"
draw egg "$paper" -fill '#FFFDF5' -stroke '#BCAAA4' -draw "ellipse 80,64 34,46 0,360" \
  -fill '#FFB300' -stroke '#E65100' -draw "circle 80,72 80,58"
draw fish "$sky" -fill '#FF7043' -stroke '#BF360C' -draw "ellipse 74,60 44,24 0,360" \
  -draw "polygon 112,60 142,38 142,82" -fill '#FFFFFF' -draw "circle 54,54 54,48" -fill '#222222' -draw "circle 54,54 54,52"
draw flower "$grassy" -stroke '#2E7D32' -strokewidth 4 -draw "line 80,70 80,116" -strokewidth 2 \
  -fill '#EC407A' -stroke '#AD1457' -draw "circle 80,30 80,16" -draw "circle 60,46 60,32" -draw "circle 100,46 100,32" \
  -draw "circle 68,68 68,54" -draw "circle 92,68 92,54" -fill '#FFEB3B' -stroke '#F9A825' -draw "circle 80,50 80,40"
draw hat "$paper" -fill '#3E2723' -stroke '#1B0000' -draw "ellipse 80,86 62,14 0,360" \
  -draw "rectangle 50,34 110,86" -fill '#C62828' -draw "rectangle 50,70 110,80"
draw heart "$paper" -fill '#E53935' -stroke none -draw "circle 60,48 60,26" -draw "circle 100,48 100,26" \
  -draw "polygon 39,56 80,104 121,56 80,44" -stroke none -draw "rectangle 60,40 100,60"
draw house "$sky" -fill '#FFCC80' -stroke '#6D4C41' -draw "rectangle 36,56 124,108" \
  -fill '#C62828' -draw "polygon 26,58 80,16 134,58" -fill '#8D6E63' -draw "rectangle 70,78 90,108" \
  -fill '#E3F2FD' -draw "rectangle 44,66 62,82" -draw "rectangle 98,66 116,82"
draw key "$paper" -fill '#FBC02D' -stroke '#8D6E00' -strokewidth 3 -draw "circle 46,60 46,40" \
  -fill "$paper" -draw "circle 46,60 46,52" -fill '#FBC02D' -draw "rectangle 64,56 134,64" \
  -draw "rectangle 112,64 118,80" -draw "rectangle 124,64 130,76"
draw moon '#1A237E' -fill '#FFF59D' -stroke '#FBC02D' -draw "circle 80,60 80,22" \
  -fill '#1A237E' -stroke none -draw "circle 98,50 98,16" -fill '#FFFFFF' -draw "circle 30,24 30,22" \
  -draw "circle 130,96 130,94" -draw "circle 40,100 40,98"
draw mountain "$sky" -fill '#78909C' -stroke '#37474F' -draw "polygon 4,112 60,28 116,112" \
  -draw "polygon 56,112 108,44 156,112" -fill '#FFFFFF' -draw "polygon 60,28 48,46 72,46" -draw "polygon 108,44 98,58 118,58"
draw pen "$paper" -fill '#1565C0' -stroke '#0D47A1' -draw "polygon 30,98 40,108 132,24 122,14" \
  -fill '#FFD54F' -draw "polygon 30,98 40,108 22,114"
draw rain '#CFD8DC' -fill '#90A4AE' -stroke '#546E7A' -draw "circle 60,40 60,20" -draw "circle 96,36 96,12" \
  -draw "circle 120,46 120,30" -stroke none -draw "rectangle 44,40 130,60" -stroke '#1E88E5' -strokewidth 3 \
  -draw "line 54,72 48,88" -draw "line 78,72 72,88" -draw "line 102,72 96,88" -draw "line 66,94 60,110" -draw "line 90,94 84,110"
draw ship "$sky" -fill '#1E88E5' -stroke none -draw "rectangle 0,96 160,120" -fill '#5D4037' -stroke '#3E2723' \
  -draw "polygon 24,84 136,84 120,104 40,104" -fill '#FFFFFF' -draw "polygon 80,20 80,80 40,80" \
  -draw "polygon 84,28 84,80 118,80" -stroke '#3E2723' -draw "line 82,16 82,84"
draw star '#1A237E' -fill '#FFD600' -stroke '#F57F17' \
  -draw "polygon 80,14 91,46 125,46 98,66 108,100 80,80 52,100 62,66 35,46 69,46"
draw sun "$sky" -stroke '#F9A825' -strokewidth 4 -draw "line 80,6 80,114" -draw "line 26,60 134,60" \
  -draw "line 42,22 118,98" -draw "line 118,22 42,98" -strokewidth 2 -fill '#FFEB3B' -draw "circle 80,60 80,32"
draw train "$sky" -fill '#43A047' -stroke '#1B5E20' -draw "rectangle 20,44 112,92" -draw "rectangle 112,28 144,92" \
  -fill '#E3F2FD' -draw "rectangle 118,36 138,56" -draw "rectangle 30,52 54,70" -draw "rectangle 64,52 88,70" \
  -fill '#333333' -draw "circle 40,96 40,86" -draw "circle 80,96 80,86" -draw "circle 126,96 126,86" \
  -fill '#6D4C41' -draw "rectangle 28,28 40,44"
draw tree "$grassy" -fill '#795548' -stroke '#3E2723' -draw "rectangle 72,70 88,114" \
  -fill '#43A047' -stroke '#1B5E20' -draw "circle 80,44 80,14" -draw "circle 56,60 56,40" -draw "circle 104,60 104,40"
draw umbrella '#CFD8DC' -fill '#8E24AA' -stroke '#4A148C' -draw "polygon 20,60 40,34 80,20 120,34 140,60" \
  -fill none -strokewidth 4 -draw "line 80,60 80,100" -draw "arc 80,92 100,112 0,180"
draw watch "$paper" -fill '#8D6E63' -stroke '#4E342E' -draw "rectangle 64,6 96,114" \
  -fill '#ECEFF1' -stroke '#37474F' -strokewidth 4 -draw "circle 80,60 80,30" -strokewidth 3 \
  -draw "line 80,60 80,40" -draw "line 80,60 94,66"
