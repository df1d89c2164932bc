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

source "$(dirname "${BASH_SOURCE[0]}")/desktop-lib.sh"
start_desktop dialogs-under-wm

"$tests" --gtest_filter='Profiles/DialogFit.*'
