#!/bin/sh
# Builds the demo listening courseware: each sentence spoken by espeak-ng,
# the sentences joined with short silences into one MP3 (lame), their real
# start times written into the courseware, and two pictures drawn with
# ImageMagick.
#   make-listening-demo.sh GENERATOR OUT_DIR WORK_DIR
set -e
gen=$1; out=$2; work=$3
mkdir -p "$out" "$work"
rate=22050
gap=0.6
starts=""
total=0
n=0
"$gen" --sentences > "$work/sentences.txt"
parts=""
while IFS= read -r line; do
  espeak-ng -v en -s 135 -w "$work/raw$n.wav" "$line"
  sox "$work/raw$n.wav" -r $rate -c 1 -b 16 "$work/s$n.wav" pad 0.2 $gap
  samples=$(soxi -s "$work/s$n.wav")
  starts="$starts $(( total * 10 / rate ))"
  total=$(( total + samples ))
  parts="$parts $work/s$n.wav"
  n=$((n + 1))
done < "$work/sentences.txt"
# shellcheck disable=SC2086
sox $parts "$work/all.wav"
lame --quiet -m m -b 64 "$work/all.wav" "$out/listening-demo.mp3"

# Pictures: a morning street and a railway station, drawn here.
convert -size 320x200 gradient:'#FFE9A8-#BFE3FF' +antialias \
  -fill '#FFC93C' -draw "circle 260,50 260,80" \
  -fill '#6B8E23' -draw "rectangle 0,150 320,200" \
  -fill '#B5651D' -draw "rectangle 40,90 120,150" -fill '#8B0000' -draw "polygon 30,90 80,55 130,90" \
  -fill '#FFFFFF' -draw "rectangle 60,110 80,130" -draw "rectangle 90,110 110,130" \
  -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 "$work/morning.png"
convert -size 320x200 xc:'#D8E8F8' +antialias \
  -fill '#9E9E9E' -draw "rectangle 20,80 300,170" -fill '#5D4037' -draw "polygon 10,80 160,30 310,80" \
  -fill '#FFFFFF' -draw "circle 160,60 160,75" -fill '#000000' -draw "line 160,60 160,50" -draw "line 160,60 168,60" \
  -fill '#455A64' -draw "rectangle 140,120 180,170" \
  -fill '#37474F' -draw "rectangle 0,180 320,186" -draw "rectangle 0,192 320,198" \
  -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 "$work/station.png"

# shellcheck disable=SC2086
"$gen" "$out/listening-demo.lrx" "$work/morning.png" "$work/station.png" -- $starts
