#!/usr/bin/env bash
# A package of 3.5 GB of zeros (a sparse file) under a window manager (Xvfb
# with openbox, real keys through xdotool): started with it, the program shows
# its window at once and the unpacking's box "解压课件包" over it; handed to a
# running program, the box comes up there. Half way the main window's close
# button (through the window manager, or a close request straight to the
# window) ends the program within seconds, or Escape in the box stops the
# unpacking and the program goes on. Every time the library is left as it was
# and the package unchanged.
#   unpack-close.sh <lrxppc> <send-close-request>
# Exit 77 (skipped) without Xvfb or the desktop tools.
set -uo pipefail
app=$1
sender=$2
for tool in Xvfb openbox xdotool wmctrl truncate; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "unpack-close: $tool is missing; skipped"
    exit 77
  fi
done

source "$(dirname "${BASH_SOURCE[0]}")/desktop-lib.sh"
# The package must fit the library's disk, or it is refused before anything is written.
if (($(df --output=avail -B1 "$work" | tail -1) < 8 * 1024 * 1024 * 1024)); then
  echo "unpack-close: less than 8 GB free; skipped"
  exit 77
fi
start_desktop unpack-close

geometry() {  # geometry <window>: x y width height on the screen
  xdotool getwindowgeometry --shell "$1" 2>/dev/null | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ {printf "%s ", $2}'
}

inside() {  # inside <window> <other>: the window lies within the other
  local a b
  read -r -a a <<<"$(geometry "$1")"
  read -r -a b <<<"$(geometry "$2")"
  ((${#a[@]} == 4 && ${#b[@]} == 4)) || return 1
  ((a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] && a[1] + a[3] <= b[1] + b[3]))
}

le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }

# A package of two entries of zeros, 1.75 GB each: header, entry table, and
# the file extended to its size without writing the zeros.
make_package() {  # make_package <path>
  local half=$((1750 * 1024 * 1024)) start=$((60 + 2 * 28))
  local size=$((start + 2 * half))
  {
    printf '\x02\x01\x01\x00'
    head -c 8 /dev/zero
    printf "\\x$(printf %02x $((0x57 | 2)))\\x$(printf %02x $((0x79 | 2)))\\x$(printf %02x $((0x4E | 2)))"
    head -c 41 /dev/zero
    le32 "$size"
    le32 "$half"
    le32 "$start"
    printf 'big.lrx'
    head -c 13 /dev/zero
    le32 "$half"
    le32 $((start + half))
    printf 'big.mp3'
    head -c 13 /dev/zero
  } >"$1"
  truncate -s "$size" "$1"
}

# One run: the package given on the command line (start) or handed over to a
# running program (handover), then the close through the window manager (wm),
# straight to the window (direct), or Escape in the box (escape).
run() {  # run <start|handover> <wm|direct|escape>
  local given=$1 how=$2 name="$1, $2"
  local home="$work/$given-$how"
  mkdir -p "$home/config/lrx" "$home/docs/Lexora" "$home/downloads"
  { printf 'T'; head -c 2520 /dev/zero; } >"$home/config/lrx/lrx.cfg"
  local package="$home/downloads/big.lrp"
  make_package "$package"
  local size head
  size=$(stat -c %s "$package")
  head=$(head -c 4096 "$package" | md5sum)
  local env=(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" LRX_DOCUMENTS_DIR="$home/docs")
  if [[ $given == start ]]; then
    env "${env[@]}" "$app" "$package" >"$home/log" 2>&1 &
  else
    env "${env[@]}" "$app" >"$home/log" 2>&1 &
  fi
  app_pid=$!
  local main
  main=$(window_named "^$title\$")
  [[ -n "$main" ]] || { fail "$name: no main window within 10 s"; kill "$app_pid"; wait "$app_pid"; app_pid=""; return; }
  if [[ $given == handover ]]; then
    sleep 1
    env "${env[@]}" "$app" "$package" >"$home/log2" 2>&1 || fail "$name: the later start failed"
  fi
  local box
  box=$(window_named "^解压课件包\$")
  if [[ -z "$box" ]]; then
    fail "$name: the unpacking's box did not come up"
  elif ! inside "$box" "$main"; then
    fail "$name: the box does not stand over the main window"
  fi
  sleep 1.5
  # The first entry is being written under a temporary name.
  [[ -n "$(find "$home/docs/Lexora" -maxdepth 1 -name '.lrx-move-*' -size +0)" ]] ||
    fail "$name: nothing was being unpacked"
  case $how in
    wm) wmctrl -i -c "$main" ;;
    direct) "$sender" "$main" || fail "$name: the close request was not sent" ;;
    escape)
      xdotool windowactivate --sync "$box" 2>/dev/null
      xdotool key Escape
      ;;
  esac
  if [[ $how == escape ]]; then
    for _ in $(seq 100); do
      [[ -z "$(xdotool search --onlyvisible --name '^解压课件包$' 2>/dev/null)" ]] && break
      sleep 0.1
    done
    [[ -z "$(xdotool search --onlyvisible --name '^解压课件包$' 2>/dev/null)" ]] || fail "$name: the box is still up"
    kill -0 "$app_pid" 2>/dev/null || fail "$name: the program ended"
    sleep 0.5
    wmctrl -i -c "$main"
  fi
  expect_program_end "$name" "$home/log"
  local left
  left=$(ls -A "$home/docs/Lexora")
  [[ -z "$left" ]] || fail "$name: left in the library: $left"
  [[ "$(stat -c %s "$package")" == "$size" && "$(head -c 4096 "$package" | md5sum)" == "$head" ]] ||
    fail "$name: the package changed"
  rm -f "$package"
}

run start wm
run start direct
run handover wm
run handover escape

if [[ $failures -gt 0 ]]; then
  echo "unpack-close: $failures failed"
  exit 1
fi
echo "unpack-close: all passed"
