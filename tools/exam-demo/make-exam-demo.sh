#!/bin/sh
# Builds the demo exam courseware: each dialogue of the listening section
# spoken by espeak-ng, the dialogues joined with short silences into one MP3
# (lame), their real start times (from the sample counts) and the end of the
# last one written into the courseware, and the picture of the picture
# questions drawn with ImageMagick.
#   make-exam-demo.sh GENERATOR OUT_DIR WORK_DIR
set -e
gen=$1; out=$2; work=$3
mkdir -p "$out" "$work"
rate=22050
times=""
total=0
n=0
parts=""
"$gen" --dialogues > "$work/dialogues.txt"
while IFS= read -r line; do
  espeak-ng -v en -s 140 -w "$work/raw$n.wav" "$line"
  sox "$work/raw$n.wav" -r $rate -c 1 -b 16 "$work/d$n.wav" pad 0.3 1.0
  samples=$(soxi -s "$work/d$n.wav")
  times="$times $(( total * 10 / rate ))"
  total=$(( total + samples ))
  parts="$parts $work/d$n.wav"
  n=$((n + 1))
done < "$work/dialogues.txt"
times="$times $(( total * 10 / rate ))"
# shellcheck disable=SC2086
sox $parts "$work/all.wav"
lame --quiet -m m -b 64 "$work/all.wav" "$out/exam-demo.mp3"

# The picture of questions 4 and 5: three trees in a park under the sun.
height=150
convert -size 360x$height gradient:'#CFE8FF-#F2FAFF' +antialias \
  -fill '#FFC93C' -draw "circle 310,35 310,60" \
  -fill '#7CB342' -draw "rectangle 0,115 360,150" \
  -fill '#795548' -draw "rectangle 52,80 60,120" -draw "rectangle 142,75 150,120" -draw "rectangle 232,82 240,120" \
  -fill '#2E7D32' -draw "circle 56,65 56,35" -draw "circle 146,60 146,28" -draw "circle 236,67 236,39" \
  -fill '#8D6E63' -draw "rectangle 270,100 330,106" -draw "rectangle 275,106 279,118" -draw "rectangle 321,106 325,118" \
  -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 "$work/park.png"

# shellcheck disable=SC2086
"$gen" "$out/exam-demo.lrx" "$work/park.png" $height -- $times
