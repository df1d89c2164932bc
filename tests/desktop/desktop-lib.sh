# Shared by the desktop tests: a display of their own with a window manager.
# Source it, then call `start_desktop NAME`. It makes $work (a temporary
# folder removed at exit) and ends at exit the window manager, the display and
# the program whose process id a test keeps in $app_pid.

# The windows are found by their Chinese titles: xdotool and wmctrl match
# them only in a UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
desktop_cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap desktop_cleanup EXIT

start_desktop() {  # start_desktop NAME: Xvfb and openbox up, DISPLAY set; exits 1 when either fails
  local name=$1
  # -noreset: an X server that resets when its last client leaves (here a
  # polling xdotool or wmctrl) drops every connection still being set up, a
  # starting program's among them; this one keeps running until it is ended.
  : >"$work/display"
  Xvfb -noreset -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ $(wc -l <"$work/display") -ge 1 ]] && break; sleep 0.1; done
  if [[ ! -s "$work/display" ]]; then
    echo "$name: Xvfb did not start"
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
    echo "$name: openbox did not start"
    cat "$work/openbox.log"
    exit 1
  fi
}

# What the tests that source this share: failures counted, the program's
# windows found by name, and the end of the program checked.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
title="墨岚移动言川"

window_named() {  # window_named <pattern> [except]: the first visible window whose name matches, within 10 s
  local w=""
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -v "^${2:-none}\$" | head -1)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  echo "$w"
}

# After a close: the program ($app_pid) ends within 10 s, with status 0 and
# no sanitizer report in its log.
expect_program_end() {  # expect_program_end <name> <log>
  local ended=0
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || { ended=1; break; }
    sleep 0.1
  done
  if [[ $ended == 0 ]]; then
    fail "$1: the program did not end within 10 s of the close"
    kill "$app_pid" 2>/dev/null
  fi
  wait "$app_pid"
  local rc=$?
  app_pid=""
  [[ $ended == 0 || $rc == 0 ]] || fail "$1: the program ended with status $rc"
  if grep -q "ERROR: AddressSanitizer\|runtime error:" "$2"; then
    fail "$1: sanitizer report"
    cat "$2"
  fi
}
