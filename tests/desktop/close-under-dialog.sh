#!/usr/bin/env bash
# The main window's close button while a dialog ("素樟设置") or a message box
# ("书签添加成功!") is up, under a window manager (Xvfb with openbox, real keys
# through xdotool): the close request comes through the window manager
# (wmctrl) or straight to the window (WM_DELETE_WINDOW), the dialog or box is
# cancelled and the program ends with the reading position and the reading
# mode's last courseware written. The dialog and the box are dialogs of the
# main window: kept above it (transient for it), of a fixed size, neither
# resized nor maximised by the window manager.
#   close-under-dialog.sh <lrxppc> <demo library folder> <send-close-request>
# Exit 77 (skipped) without Xvfb, the desktop tools or the demo fables.
set -uo pipefail
app=$1
library=$2
sender=$3
for tool in Xvfb openbox xdotool wmctrl xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "close-under-dialog: $tool is missing; skipped"
    exit 77
  fi
done
if [[ ! -f "$library/aesop-fables.lrx" ]]; then
  echo "close-under-dialog: no reading courseware in $library; skipped"
  exit 77
fi

source "$(dirname "${BASH_SOURCE[0]}")/desktop-lib.sh"
start_desktop close-under-dialog

u32_at() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }


# A dialog of the main window, as the window manager sees it.
check_owned() {  # check_owned <window> <main window> <what>
  local transient allowed hints
  transient=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*')
  [[ -n "$transient" && $((transient)) == $(($2)) ]] || fail "$3: not kept above the main window (transient for '$transient')"
  allowed=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
  [[ "$allowed" == *_NET_WM_ACTION_CLOSE* ]] || fail "$3: no close button ($allowed)"
  if [[ "$allowed" == *_NET_WM_ACTION_RESIZE* || "$allowed" == *_NET_WM_ACTION_MAXIMIZE* ]]; then
    fail "$3: the window manager may resize or maximise it ($allowed)"
  fi
  hints=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null)
  local min max
  min=$(grep -o 'minimum size: [0-9]* by [0-9]*' <<<"$hints" | grep -o '[0-9]* by [0-9]*')
  max=$(grep -o 'maximum size: [0-9]* by [0-9]*' <<<"$hints" | grep -o '[0-9]* by [0-9]*')
  [[ -n "$min" && "$min" == "$max" ]] || fail "$3: not of a fixed size (minimum '$min', maximum '$max')"
}

# One run: the reading courseware moved on a page, the dialog or the box
# opened from the menu with the keys, then the main window closed.
run() {  # run <dialog|box> <wm|direct>
  local what=$1 how=$2 name="$1 closed through $2"
  local home="$work/$what-$how"
  mkdir -p "$home/config/lrx" "$home/docs/Lexora"
  cp "$library/aesop-fables.lrx" "$home/docs/Lexora/"
  { printf 'T'; head -c 2520 /dev/zero; } >"$home/config/lrx/lrx.cfg"
  local fables="$home/docs/Lexora/aesop-fables.lrx"
  local before
  before=$(u32_at "$fables" $((292 + 508)))
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" LRX_DOCUMENTS_DIR="$home/docs" \
    "$app" "$fables" >"$home/log" 2>&1 &
  app_pid=$!
  local main
  main=$(window_named "^$title\$")
  [[ -n "$main" ]] || { fail "$name: no main window"; return; }
  for _ in $(seq 100); do
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$main" ]] && break
    sleep 0.05
  done
  sleep 0.5
  xdotool key Down
  sleep 0.3
  xdotool key Right
  sleep 0.3
  # The menu from its last item up: "帮助", "设置", "显示方式", "搜索", then
  # "添加书签" ("书签" is greyed while there is none).
  xdotool key F2
  sleep 0.5
  local other
  if [[ $what == dialog ]]; then
    xdotool key Up Up Return
    other=$(window_named "^素樟设置\$")
  else
    xdotool key Up Up Up Up Up Return
    other=$(window_named "^$title\$" "$main")
  fi
  if [[ -z "$other" ]]; then
    fail "$name: the $what did not come up"
  else
    check_owned "$other" "$main" "$name: the $what"
  fi
  if [[ $how == wm ]]; then
    wmctrl -i -c "$main"
  else
    "$sender" "$main" || fail "$name: the close request was not sent"
  fi
  expect_program_end "$name" "$home/log"
  [[ "$(u32_at "$fables" $((292 + 508)))" != "$before" ]] || fail "$name: the reading position was not written"
  local last
  last=$(dd if="$home/config/lrx/lrx.cfg" bs=1 skip=$((121 + 200 * 2 + 4)) count=$((2 * ${#fables})) 2>/dev/null |
    iconv -f UTF-16LE -t UTF-8 2>/dev/null)
  [[ "$last" == "$fables" ]] || fail "$name: the last reading courseware was not recorded ('$last')"
}

for what in dialog box; do
  for how in wm direct; do
    run "$what" "$how"
  done
done

if [[ $failures -gt 0 ]]; then
  echo "close-under-dialog: $failures failed"
  exit 1
fi
echo "close-under-dialog: all passed"
