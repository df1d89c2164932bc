#!/usr/bin/env bash
# Every dialog and box of every profile under a window manager (Xvfb with
# openbox): the Qt test that opens them all (DialogFit) run on the X server,
# where the window manager frames the windows and places them by the hints
# they give. Each must still lie inside the main window with every control
# whole; the pictures, framed as the window manager frames them, go to
# artifacts/dialogs/ in the build folder as in the run without a display.
#   dialogs-under-wm.sh <test_qt>
# Exit 77 (skipped) without Xvfb or openbox.
set -uo pipefail
tests=$1
for tool in Xvfb openbox wmctrl; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "dialogs-under-wm: $tool is missing; skipped"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ $(wc -l <"$work/display") -ge 1 ]] && break; sleep 0.1; done
if [[ ! -s "$work/display" ]]; then
  echo "dialogs-under-wm: Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb
# A desktop without a session bus, said so: nothing launches one.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset WAYLAND_DISPLAY
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 300); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
if ! wmctrl -m >/dev/null 2>&1; then
  echo "dialogs-under-wm: openbox did not start"
  cat "$work/openbox.log"
  exit 1
fi

"$tests" --gtest_filter='Profiles/DialogFit.*'
