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
