#!/usr/bin/env bash
# Opens a listening courseware, which starts playing, and closes the window
# right after its first frame, 100 times against the sound server of the
# test run (several programs at a time, each with its own data folder). No
# run may abort or end with another status.
#   sound-close.sh <lrxppc> <demo library folder>
# Exit 77 (skipped) when no sound server answers.
set -uo pipefail
app=$1
library=$2
runs=${LRX_SOUND_CLOSE_RUNS:-100}
parallel=5
if ! command -v pactl >/dev/null 2>&1 || ! pactl info >/dev/null 2>&1; then
  echo "sound-close: no sound server; skipped"
  exit 77
fi
if [[ ! -f "$library/listening-demo.lrx" ]]; then
  echo "sound-close: no listening courseware in $library; skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$library"/listening-demo.lrx "$library"/listening-demo.mp3 "$work/"
for k in $(seq "$parallel"); do
  mkdir -p "$work/$k/lrx"
  { printf 'T'; head -c 2520 /dev/zero; } >"$work/$k/lrx/lrx.cfg"
done
export QT_QPA_PLATFORM=offscreen LRX_EXIT_AFTER_FIRST_FRAME=1 LRX_AUTO_ANSWER=ok
# No session bus, said so: nothing launches one.
export DBUS_SESSION_BUS_ADDRESS=disabled:

one() {  # one <slot> <run>
  XDG_CONFIG_HOME="$work/$1" HOME="$work/$1" "$app" "$work/listening-demo.lrx" >"$work/$1.log" 2>&1
  local rc=$?
  if [[ $rc != 0 ]] || grep -q "无法打开音频设备\|Assertion\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$work/$1.log"; then
    echo "run $2: status $rc"
    cat "$work/$1.log"
    return 1
  fi
}

failed=0
done_runs=0
while [[ $done_runs -lt $runs ]]; do
  pids=()
  for k in $(seq "$parallel"); do
    [[ $done_runs -lt $runs ]] || break
    done_runs=$((done_runs + 1))
    one "$k" "$done_runs" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
done
echo "sound-close: $runs runs, $failed failed"
[[ $failed == 0 ]]
