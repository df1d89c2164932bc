#!/usr/bin/env bash
# The display goes away under the program (its X server ends) while a reading
# courseware is open: the program must still leave the mode as a close would,
# recording the courseware as the reading mode's last one in "lrx.cfg", and
# end without a sanitizer report.
#   display-lost.sh <lrxppc> <demo library folder>
# Exit 77 (skipped) without Xvfb, xdotool or the demo fables.
set -uo pipefail
# The main window is found by its Chinese title: xdotool matches it only in a
# UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8
app=$1
library=$2
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
  echo "display-lost: no Xvfb or xdotool; skipped"
  exit 77
fi
if [[ ! -f "$library/aesop-fables.lrx" ]]; then
  echo "display-lost: no reading courseware in $library; skipped"
  exit 77
fi
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/docs/Lexora" "$work/config/lrx"
cp "$library/aesop-fables.lrx" "$work/docs/Lexora/"
# A settings file of the current version, so that no first-start dialog shows.
{ printf 'T'; head -c 2520 /dev/zero; } >"$work/config/lrx/lrx.cfg"

# -noreset: an X server that resets when its last client leaves (here a
# polling xdotool) drops every connection still being set up, the starting
# program's among them; this one keeps running until it is ended.
: >"$work/display"
Xvfb -noreset -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ $(wc -l <"$work/display") -ge 1 ]] && break; sleep 0.1; done  # the whole line is there
if [[ ! -s "$work/display" ]]; then
  echo "display-lost: Xvfb did not start"
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# No session bus, said so: nothing launches one.
export DBUS_SESSION_BUS_ADDRESS=disabled:

HOME="$work" XDG_CONFIG_HOME="$work/config" LRX_DOCUMENTS_DIR="$work/docs" LRX_STORAGE_CARDS= \
  "$app" "$work/docs/Lexora/aesop-fables.lrx" >"$work/app.log" 2>&1 &
app_pid=$!
# Wait for the main window (its caption is the product title), then give
# the program a moment to open the courseware and paint.
for _ in $(seq 300); do
  xdotool search --name "墨岚移动言川" >/dev/null 2>&1 && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
sleep 2
if ! kill -0 "$app_pid" 2>/dev/null; then
  echo "display-lost: the program ended before the display went away"
  cat "$work/app.log"
  kill -0 "$xvfb_pid" 2>/dev/null || echo "display-lost: the X server had ended too"
  cat "$work/xvfb.log"
  exit 1
fi
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "display-lost: the program still runs 10 s after its display went away"
  kill -9 "$app_pid"
  exit 1
fi
wait "$app_pid"
echo "display-lost: the program ended with status $?"
failed=0
if grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" "$work/app.log"; then
  echo "display-lost: sanitizer report"
  failed=1
fi
# "lrx.cfg" holds the paths of the modes' last coursewares in UTF-16.
if ! LC_ALL=C grep -qaP 'a\x00e\x00s\x00o\x00p\x00' "$work/config/lrx/lrx.cfg"; then
  echo "display-lost: the reading courseware was not recorded as the mode's last one"
  failed=1
fi
[[ $failed == 0 ]] || cat "$work/app.log"
exit $failed
