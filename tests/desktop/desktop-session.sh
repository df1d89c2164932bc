#!/usr/bin/env bash
# The real program on a desktop: Xvfb with a window manager (openbox), real
# key events (xdotool), screen grabs (ImageMagick) and the close button
# through the window manager.
#   desktop-session.sh <lrxppc> <demo library folder>
# Exit 77 (skipped) when Xvfb or the desktop tools are missing.
set -uo pipefail
# The windows are found by their Chinese titles: xdotool and wmctrl match
# them only in a UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8
app=$1
library=$2
for tool in Xvfb openbox xdotool wmctrl xprop import compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "desktop-session: $tool is missing; skipped"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A display of its own: the first free number of LRX_TEST_DISPLAY (":80",
# "80" or a range "80-84") when set, else a free number Xvfb picks. Xvfb
# writes the number to a plain file once it accepts connections; the file is
# polled (a timed read on a pipe can drop the bytes it was reading).
# -noreset: an X server that resets when its last client leaves (a polling
# xdotool or wmctrl) drops every connection still being set up, a starting
# program's among them; this one keeps running until it is ended.
start_xvfb() {  # start_xvfb [number]: true with $display set once it is up
  local ready="$work/xvfb.display"
  : >"$ready"
  Xvfb ${1:+":$1"} -noreset -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" >>"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local line
  for _ in $(seq 600); do
    if [[ $(wc -l <"$ready") -ge 1 ]]; then  # the whole line is there
      read -r line <"$ready"
      if [[ "$line" =~ ^[0-9]+$ ]]; then
        display=$line
        return 0
      fi
    fi
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      wait "$xvfb_pid" 2>/dev/null
      xvfb_pid=""
      return 1
    fi
    sleep 0.1
  done
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  return 1
}
display=""
wanted=${LRX_TEST_DISPLAY:-}
wanted=${wanted#:}
if [[ -n "$wanted" ]]; then
  if [[ ! "$wanted" =~ ^([0-9]+)(-([0-9]+))?$ ]]; then
    echo "desktop-session: LRX_TEST_DISPLAY must be a display number or a range like 80-84, not \"$LRX_TEST_DISPLAY\""
    exit 1
  fi
  first=${BASH_REMATCH[1]}
  last=${BASH_REMATCH[3]:-$first}
  for ((n = first; n <= last; n++)); do
    start_xvfb "$n" && break
  done
else
  start_xvfb
fi
if [[ -z "$display" ]]; then
  echo "desktop-session: Xvfb did not start${wanted:+ on any display of $wanted}"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_up=0
for _ in $(seq 300); do
  wmctrl -m >/dev/null 2>&1 && { wm_up=1; break; }
  sleep 0.1
done
if [[ $wm_up == 0 ]]; then
  echo "desktop-session: openbox did not start"
  cat "$work/openbox.log"
  exit 1
fi

# A fresh learner whose settings were made before (no first-run dialog).
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
export LRX_DOCUMENTS_DIR="$HOME/Documents"
mkdir -p "$XDG_CONFIG_HOME/lrx" "$LRX_DOCUMENTS_DIR/Lexora"
{ printf 'T'; head -c 2520 /dev/zero; } >"$XDG_CONFIG_HOME/lrx/lrx.cfg"
cp "$library"/aesop-fables.lrx "$LRX_DOCUMENTS_DIR/Lexora/"
have_listening=0
if [[ -f "$library/listening-demo.lrx" ]]; then
  cp "$library"/listening-demo.lrx "$library"/listening-demo.mp3 "$LRX_DOCUMENTS_DIR/Lexora/"
  have_listening=1
fi
# A desktop without a session bus, said so: nothing launches one.
export DBUS_SESSION_BUS_ADDRESS=disabled:
title="墨岚移动言川"

start_app() {  # start_app <log> [args...]
  local log=$1
  shift
  "$app" "$@" >"$log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 600); do  # up to 30 s: a sanitizer build under a full test run starts slowly
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
    [[ -n "$window" ]] && break
    sleep 0.05
  done
  [[ -n "$window" ]] || { fail "no window for $*"; return 1; }
  # The window manager gives the new window the focus.
  for _ in $(seq 100); do
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$window" ]] && break
    sleep 0.05
  done
  sleep 0.5
}

grab() { import -window "$window" "$1" 2>/dev/null; }

differs() {  # differs <a> <b>: true when the two grabs are not the same picture
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1)
  [[ "${n%% *}" != "0" ]]
}

close_app() {  # close through the window manager and wait for the end
  wmctrl -c "$title"
  local rc
  wait "$app_pid"
  rc=$?
  app_pid=""
  return $rc
}

u32_at() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
u16_at() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }

check_log() {  # the sanitizers stayed quiet
  if grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" "$1"; then
    fail "$2: sanitizer report"
    cat "$1"
  fi
}

# --- A reading courseware from the command line --------------------------------
fables="$LRX_DOCUMENTS_DIR/Lexora/aesop-fables.lrx"
before_position=$(u32_at "$fables" $((292 + 508)))
if start_app "$work/reading.log" "$fables"; then
  grab "$work/r0.png"
  xdotool key Down
  sleep 0.4
  grab "$work/r1.png"
  differs "$work/r0.png" "$work/r1.png" || fail "Down did not move the reading line on the screen"
  # On to the next page, whose position is what is kept.
  xdotool key Right
  sleep 0.4
  grab "$work/r2.png"
  differs "$work/r1.png" "$work/r2.png" || fail "Right did not turn the page on the screen"
  close_app || fail "the reading view ended with status $?"
  check_log "$work/reading.log" "reading"
  after_position=$(u32_at "$fables" $((292 + 508)))
  [[ "$after_position" != "$before_position" ]] ||
    fail "closing the window did not write the page's position ($after_position)"
  # The reading mode's last courseware is recorded in "lrx.cfg".
  last=$(dd if="$XDG_CONFIG_HOME/lrx/lrx.cfg" bs=1 skip=$((121 + 200 * 2 + 4)) count=$((2 * ${#fables})) 2>/dev/null |
    iconv -f UTF-16LE -t UTF-8 2>/dev/null)
  [[ "$last" == "$fables" ]] || fail "the last reading courseware was not recorded ('$last')"
  # Started again, the page is where it was left.
  if start_app "$work/reading2.log" "$fables"; then
    grab "$work/r3.png"
    differs "$work/r0.png" "$work/r3.png" || fail "the page did not come back where it was left"
    close_app || fail "the second reading run ended with status $?"
    check_log "$work/reading2.log" "reading again"
  fi
fi

# --- A listening courseware's unit -----------------------------------------------
if [[ $have_listening == 1 ]]; then
  listening="$LRX_DOCUMENTS_DIR/Lexora/listening-demo.lrx"
  export LRX_AUTO_ANSWER=ok  # without a sound server the device box is answered
  if start_app "$work/listening.log" "$listening"; then
    grab "$work/l0.png"
    # The toolbar's "next" button is digit 6.
    xdotool key 6
    sleep 0.4
    xdotool key 6
    sleep 0.4
    grab "$work/l1.png"
    differs "$work/l0.png" "$work/l1.png" || fail "the next unit did not show"
    close_app || fail "the listening view ended with status $?"
    check_log "$work/listening.log" "listening"
    unit=$(u16_at "$listening" 292)
    [[ "$unit" == "2" ]] || fail "closing the window did not keep the listening unit (saved $unit)"
  fi
  unset LRX_AUTO_ANSWER
fi

# --- Hand-overs to the running program -------------------------------------------
hand_over() {  # hand_over <what> <path>: a later start with the path; the running program shows its box
  "$app" "$2" >"$work/second.log" 2>&1
  local rc=$? box=""
  [[ $rc == 0 ]] || fail "the later start with $1 ended with status $rc"
  check_log "$work/second.log" "the later start with $1"
  for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -v "^$window\$" | head -1)
    [[ -n "$box" ]] && break
    sleep 0.05
  done
  if [[ -n "$box" ]]; then
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key Return
  else
    fail "no box for $1"
  fi
  sleep 1
  kill -0 "$app_pid" 2>/dev/null || fail "the running program ended after the hand-over of $1"
}

if start_app "$work/running.log"; then
  # A missing file, and a file that is no courseware: the running program
  # reports each in a box; answered, it runs on.
  hand_over "the missing file" "$work/nowhere/missing.lrx"
  echo "notes" >"$work/notes.txt"
  hand_over "a text file" "$work/notes.txt"

  # A second start brings a minimised window back.
  xdotool windowminimize --sync "$window" 2>/dev/null
  "$app" >"$work/third.log" 2>&1
  rc=$?
  [[ $rc == 0 ]] || fail "the third start ended with status $rc"
  check_log "$work/third.log" "the third start"
  sleep 0.5
  xprop -id "$window" WM_STATE | grep -q "Normal" || fail "the minimised window was not restored"
  [[ "$(xdotool getactivewindow 2>/dev/null)" == "$window" ]] || fail "the restored window is not active"

  close_app || fail "the running program ended with status $?"
  check_log "$work/running.log" "hand-over"
fi

if [[ $failures -gt 0 ]]; then
  echo "desktop-session: $failures failed"
  exit 1
fi
echo "desktop-session: all passed"
