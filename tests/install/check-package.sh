#!/usr/bin/env bash
# Makes the Debian package of a build and checks it: lintian finds no error
# and no warning; the package holds both programs, the help file, the desktop
# entries, the MIME package, the icons, the manual pages, the copyright file
# and the demo library, and depends on a CJK face; unpacked into a scratch
# root, the desktop entries are valid, name the installed programs and speak
# Chinese as well as English, as do the MIME types; the unpacked program,
# started under Xvfb with a window manager, shows its home screen and ends on
# Escape; and on a system without a CJK face it says so and ends.
#   check-package.sh <build folder> <source folder>
set -euo pipefail
build=$1
source=$2

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-package: $*" >&2
  exit 1
}

# --- the package ------------------------------------------------------------
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$work/pkg" -maxdepth 1 -name '*.deb' | head -n 1)
[[ -n "$deb" ]] || fail "cpack made no package"

# Lintian, as Debian checks its packages: no error, no warning.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian found errors or warnings"; }
if grep -q '^[EW]: ' "$work/lintian.log"; then
  cat "$work/lintian.log" >&2
  fail "lintian found errors or warnings"
fi

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected=(./usr/bin/lrxppc ./usr/bin/lrxsp "./usr/lib/$arch/lrx/liblrx-qtaudio.so" ./usr/share/lrx/lexora.htm
          ./usr/share/applications/lrxppc.desktop ./usr/share/applications/lrxsp.desktop
          ./usr/share/mime/packages/lrx.xml ./usr/share/man/man1/lrxppc.1.gz ./usr/share/man/man1/lrxsp.1.gz
          ./usr/share/doc/lrx/copyright ./usr/share/doc/lrx/changelog.gz
          ./usr/share/lrx/demo-library/aesop-fables.lrx ./usr/share/lrx/demo-library/everyday-sentences.lrx)
for size in 16 24 32 48 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/lrx.png"); done
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "the package does not depend on Qt"
grep -qF 'fonts-noto-cjk | fonts-arphic-uming' <<<"$depends" || fail "the package does not depend on a Song-style CJK face"
grep -q 'qt6-translations-l10n' <<<"$depends" || fail "the package does not depend on Qt's Chinese texts"

root="$work/root"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/lrxppc.desktop" "$root/usr/share/applications/lrxsp.desktop" ||
  fail "desktop-file-validate refused the desktop entries"
grep -qxF 'Exec=/usr/bin/lrxppc %f' "$root/usr/share/applications/lrxppc.desktop" ||
  fail "the desktop entry does not name /usr/bin/lrxppc"
for entry in lrxppc lrxsp; do
  for key in 'Comment' 'Comment\[zh_CN\]' 'Keywords' 'Keywords\[zh_CN\]'; do
    grep -q "^$key=" "$root/usr/share/applications/$entry.desktop" || fail "the desktop entry $entry lacks $key"
  done
done
grep -qxF 'Name[zh_CN]=墨岚移动言川（智能手机版）' "$root/usr/share/applications/lrxsp.desktop" ||
  fail "the Smartphone program's entry has no Chinese name"
for comment in 课件文件 课件包; do
  grep -qF "<comment xml:lang=\"zh_CN\">$comment</comment>" "$root/usr/share/mime/packages/lrx.xml" ||
    fail "the MIME package has no Chinese comment $comment"
done
cmp -s "$root/usr/share/lrx/lexora.htm" "$source/resources/help/lexora.htm" || fail "the help file differs"

# --- the unpacked program under Xvfb and openbox --------------------------------
# -noreset: an X server that resets when its last client leaves (here
# openbox or xdotool) drops every connection still being set up, a
# starting program's among them; this one keeps running until it is ended.
Xvfb -noreset -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ $(wc -l <"$work/display") -ge 1 ]] && break; sleep 0.1; done  # the whole line is there
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

home="$work/home"
mkdir -p "$home/config/lrx" "$home/Documents"
{ printf 'T'; head -c 2520 /dev/zero; } >"$home/config/lrx/lrx.cfg"  # set up before: no first-start dialog
# No session bus, said so: nothing tries to launch one.
env DBUS_SESSION_BUS_ADDRESS=disabled: HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  LRX_DOCUMENTS_DIR="$home/Documents" LRX_AUTO_ANSWER=ok QT_QPA_PLATFORM=xcb \
  "$root/usr/bin/lrxppc" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)

wid=$(timeout 30 xdotool search --sync --onlyvisible --class lrxppc | head -n 1) || true
[[ -n "$wid" ]] || { cat "$work/program.log" >&2; fail "no window of the program appeared"; }
sleep 1.5
import -window "$wid" "$work/shot.png"
size=$(identify -format '%wx%h' "$work/shot.png")
[[ "$size" == 480x640 ]] || fail "the window is $size, not 480x640 (the screen: the view and the soft-key strip)"
# The view shows the home screen: its title strip (the product's name and the
# prompt, which a blank window lacks by about 4500 pixels) is the home skin's.
convert "$work/shot.png" -crop 480x100+0+0 +repage "$work/title.png"
convert "$source/resources/embed/JPG_151.png" -crop 480x100+0+0 +repage "$work/skin.png"
differing=$(compare -metric AE -fuzz 10% "$work/title.png" "$work/skin.png" null: 2>&1 || true)
(( ${differing%%.*} < 200 )) || fail "the window does not show the home screen ($differing pixels differ)"

# The program registered its file types for the user, naming where it runs,
# and made itself their default application.
grep -qxF "Exec=$root/usr/bin/lrxppc %f" "$home/data/applications/lrxppc.desktop" ||
  fail "the program did not register its file types"
grep -qxF "application/lrx=lrxppc.desktop;" "$home/config/mimeapps.list" ||
  fail "the program is not the default application of its file types"

# Escape on the home screen ends the program.
xdotool windowactivate --sync "$wid" key Escape
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then fail "the program did not end on Escape"; fi
status=0
wait "$program" || status=$?
(( status == 0 )) || { cat "$work/program.log" >&2; fail "the program ended with status $status"; }

# --- a system without a CJK face ---------------------------------------------
# Fontconfig sees DejaVu alone: the program says so on standard error and in
# a box, and ends once the box is answered, instead of drawing boxes.
mkdir -p "$work/fc-cache"
printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
  /usr/share/fonts/truetype/dejavu "$work/fc-cache" >"$work/fonts.conf"
env DBUS_SESSION_BUS_ADDRESS=disabled: FONTCONFIG_FILE="$work/fonts.conf" HOME="$home" \
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" LRX_DOCUMENTS_DIR="$home/Documents" QT_QPA_PLATFORM=xcb \
  "$root/usr/bin/lrxppc" >"$work/nocjk.log" 2>&1 &
program=$!
pids+=($program)
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^lrxppc$' | head -n 1) || true
[[ -n "$box" ]] || { cat "$work/nocjk.log" >&2; fail "no box said that no CJK face is installed"; }
xdotool windowactivate --sync "$box" key Return
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then fail "the program went on without a CJK face"; fi
status=0
wait "$program" || status=$?
(( status == 1 )) || { cat "$work/nocjk.log" >&2; fail "without a CJK face the program ended with status $status, not 1"; }
grep -q "No Chinese font is installed" "$work/nocjk.log" ||
  { cat "$work/nocjk.log" >&2; fail "nothing on standard error about the missing CJK face"; }
echo "check-package: $(basename "$deb") is lintian-clean and complete; its program starts to the home screen," \
  "and says so when no CJK face is installed"
