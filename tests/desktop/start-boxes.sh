#!/usr/bin/env bash
# The boxes a start raises, under a window manager (Xvfb with openbox): on
# every profile the start's refusal of its file ("操作失败！"), on a first
# start the dictionary settings, each comes up over the program's window,
# already shown and placed, never alone on an empty screen. A file opened
# while such a box is up is handed over at once (that start ends with 0) and
# opens once the box is answered with a key. The close button then ends the
# program with 0.
#   start-boxes.sh <lrxppc> <demo library folder>
# Exit 77 (skipped) without Xvfb or the desktop tools.
set -uo pipefail
app=$1
library=$2
apps=$(dirname "$app")
for tool in Xvfb openbox xdotool wmctrl xprop xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "start-boxes: $tool is missing; skipped"
    exit 77
  fi
done

source "$(dirname "${BASH_SOURCE[0]}")/desktop-lib.sh"
start_desktop start-boxes

# A fresh learner with the demo library; settings made before unless told.
fresh_home() {  # fresh_home [first]
  export HOME="$work/home"
  rm -rf "$HOME"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
  export LRX_DOCUMENTS_DIR="$HOME/Documents" LRX_STORAGE_CARDS=""
  mkdir -p "$XDG_CONFIG_HOME/lrx" "$LRX_DOCUMENTS_DIR/Lexora"
  [[ "${1:-}" == first ]] || { printf 'T'; head -c 2520 /dev/zero; } >"$XDG_CONFIG_HOME/lrx/lrx.cfg"
  cp "$library"/*.lrx "$library"/*.mp3 "$LRX_DOCUMENTS_DIR/Lexora/"
}

# Client rectangle of a window: x y width height.
rect() { xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }

# The program's box or dialog (a window of $app_pid that is transient for
# another) within 15 s; sets $box and $owner.
find_box() {
  box="" owner=""
  for _ in $(seq 300); do
    for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
      local t
      t=$(xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | awk '/window id/ {print $NF}')
      if [[ -n "$t" ]]; then
        box=$w
        owner=$((t))
        return 0
      fi
    done
    sleep 0.05
  done
  return 1
}

# The box stands over the program's window: that window is shown, and the
# box lies inside it.
expect_box_over_window() {  # expect_box_over_window <case>
  if ! find_box; then
    fail "$1: no box or dialog came up"
    return 1
  fi
  if ! xwininfo -id "$owner" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    fail "$1: the box stands alone; the program's window is not shown"
    return 1
  fi
  local a b
  read -r -a a <<<"$(rect "$box")"
  read -r -a b <<<"$(rect "$owner")"
  if ! ((a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] && a[1] + a[3] <= b[1] + b[3])); then
    fail "$1: the box (${a[*]}) is not inside the window (${b[*]})"
  fi
  return 0
}

key_to_box() {  # key_to_box <key>: once the box has the focus, as a learner presses it
  for _ in $(seq 100); do
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$box" ]] && break
    sleep 0.05
  done
  xdotool key "$1"
}

close_program() {  # close_program <case> <log>: the close button of the main window
  wmctrl -ic "$owner"
  expect_program_end "$1" "$2"
}

# 1. Every profile: the start's file is a dictionary of the library, which
# opens in no learning mode.
profiles=(
  "lrxppc 480x640" "lrxppc 240x320" "lrxppc 240x320-2003"
  "lrxsp 320x240" "lrxsp 320x240-older" "lrxsp 240x320" "lrxsp 176x220"
)
for p in "${profiles[@]}"; do
  read -r program profile <<<"$p"
  name="$program $profile"
  fresh_home
  log="$work/$program-$profile.log"
  "$apps/$program" --profile "$profile" "$LRX_DOCUMENTS_DIR/Lexora/english-chinese.lrx" >"$log" 2>&1 &
  app_pid=$!
  if expect_box_over_window "$name"; then
    key_to_box Return
    sleep 0.5
    close_program "$name" "$log"
  else
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
  fi
done

# 2. A file opened while the start's box is up: handed over at once, opened
# once the box is answered.
fresh_home
log="$work/handed-over.log"
"$apps/lrxsp" "$LRX_DOCUMENTS_DIR/Lexora/english-chinese.lrx" >"$log" 2>&1 &
app_pid=$!
if expect_box_over_window "hand-over"; then
  started=$(date +%s%N)
  timeout 20 "$app" "$LRX_DOCUMENTS_DIR/Lexora/aesop-fables.lrx" >"$work/later.log" 2>&1
  rc=$?
  ms=$((($(date +%s%N) - started) / 1000000))
  [[ $rc == 0 ]] || fail "hand-over: the later start ended with status $rc: $(cat "$work/later.log")"
  ((ms < 5000)) || fail "hand-over: the later start took $ms ms"
  key_to_box Return
  opened=0
  for _ in $(seq 200); do
    xprop -id "$owner" WM_NAME 2>/dev/null | grep -q '伊索寓言' && { opened=1; break; }
    sleep 0.05
  done
  [[ $opened == 1 ]] || fail "hand-over: the file handed over did not open ($(xprop -id "$owner" WM_NAME 2>/dev/null))"
  close_program "hand-over" "$log"
fi

# 3. The first start's dictionary settings.
fresh_home first
log="$work/first.log"
"$app" >"$log" 2>&1 &
app_pid=$!
if expect_box_over_window "first start"; then
  key_to_box Escape
  sleep 0.5
  close_program "first start" "$log"
fi

if ((failures > 0)); then
  echo "start-boxes: $failures failures"
  exit 1
fi
echo "start-boxes: every box of a start stood over its window"
