#!/usr/bin/env bash
# The packaging test: builds the Debian package (scripts/package.sh), checks
# its file list and runs the desktop file, AppStream and lintian checks on
# it, unpacks it into a scratch root and starts the unpacked usr/bin/korvalith
# on a virtual display, then installs it with apt-get, starts
# /usr/bin/korvalith the same way and removes the package again. Each start
# must show the main window "Korvalith" with the program's icon (48 and 128
# pixels, read back from the window's _NET_WM_ICON), and chapter 1 of the
# table of contents must open its page from the Docs beside the real program
# without an error box. Needs root or sudo for the install.
#   scripts/package-test.sh     (KORVALITH_PACKAGE_BUILD_DIR: a build to reuse)
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "package-test: $*" >&2; exit 1; }

deb=$(scripts/package.sh | tail -n 1)
[ -f "$deb" ] || fail "scripts/package.sh printed no package path ($deb)"
echo "package-test: $deb"

scratch=$(mktemp -d)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
installed=0
xvfb_pid=
cleanup() {
  if [ "$installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -q korvalith >/dev/null 2>&1 || true
  fi
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# The files: exactly the layout below, the Docs folder as in the sources.
expected=(
  usr/bin/korvalith
  usr/lib/korvalith/korvalith
  usr/share/applications/korvalith.desktop
  usr/share/metainfo/org.example.korvalith.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/korvalith.svg
  usr/share/icons/hicolor/48x48/apps/korvalith.png
  usr/share/icons/hicolor/128x128/apps/korvalith.png
  usr/share/man/man1/korvalith.1.gz
  usr/share/doc/korvalith/copyright
  usr/share/doc/korvalith/changelog.Debian.gz
)
while IFS= read -r file; do expected+=("usr/lib/korvalith/Docs/${file#./}"); done < <(cd Docs && find . -type f)
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort > "$scratch/files"
printf '%s\n' "${expected[@]}" | sort > "$scratch/expected"
diff -u "$scratch/expected" "$scratch/files" || fail "the package's files differ from the layout (- expected, + in the package)"

dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
[ "$(readlink "$root/usr/bin/korvalith")" = ../lib/korvalith/korvalith ] || fail "usr/bin/korvalith is not a link to ../lib/korvalith/korvalith"
for dependency in fonts-liberation2 qt6-translations-l10n libgl1-mesa-dri gstreamer1.0-plugins-base libqt6widgets6; do
  dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -q "^ *$dependency\b" || fail "the package does not depend on $dependency"
done
desktop-file-validate "$root/usr/share/applications/korvalith.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.korvalith.metainfo.xml"
# Warnings are explained in docs/ARCHITECTURE.md; errors fail the test.
lintian --fail-on error "$deb" 2>&1 | { grep -v 'running with root privileges' || true; }

# A display of our own, started here so that it is free of other clients.
display=${KORVALITH_PACKAGE_DISPLAY:-$((100 + RANDOM % 800))}
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 QT_LOGGING_RULES="qt.multimedia*=false"
tries=100
until xdpyinfo >/dev/null 2>&1; do
  tries=$((tries - 1)); [ $tries -gt 0 ] || fail "the virtual display :$display did not start"; sleep 0.1
done

# The first visible window of process $1 whose name is $2 (waits up to a minute).
window_of() {
  timeout 60 xdotool search --sync --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1
}

# Starts $1 from another folder, checks the main window and its icon, opens
# chapter 1 of the table of contents, and ends the program.
check_program() {
  local program=$1 log=$scratch/program.log
  (cd / && exec "$program") >"$log" 2>&1 &
  local pid=$!
  local main
  main=$(window_of "$pid" '^Korvalith$')
  [ -n "$main" ] || { cat "$log" >&2; fail "$program: no main window \"Korvalith\""; }
  local icons
  icons=$(xprop -id "$main" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [ "$icons" = "Icon (48 x 48) Icon (128 x 128) " ] || fail "$program: the main window's icons are [$icons]"
  xprop -id "$main" WM_CLASS | grep -q '"korvalith", "korvalith"' || fail "$program: WM_CLASS differs from the desktop file's StartupWMClass"
  # "Entrer dans le Didacticiel", then chapter 1's label in the table of contents.
  sleep 0.5
  xdotool mousemove --window "$main" 340 388 click 1
  local toc
  toc=$(window_of "$pid" '^Didactitiel Korvalith$')
  [ -n "$toc" ] || fail "$program: the table of contents did not open"
  sleep 0.5
  xdotool mousemove --window "$toc" 45 117 click 1
  [ -n "$(window_of "$pid" '^Introduction au didacticiel$')" ] || fail "$program: chapter 1 did not open its page (Docs not found beside the program?)"
  sleep 1
  if [ -n "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Korvalith - didacticiel V1$' 2>/dev/null)" ]; then
    fail "$program: an error box came up when the page opened (Docs not found beside the program?)"
  fi
  kill -0 "$pid" 2>/dev/null || fail "$program: ended by itself"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "package-test: $program shows \"Korvalith\" with its icon and opens its Docs"
}

check_program "$root/usr/bin/korvalith"

export DEBIAN_FRONTEND=noninteractive
installed=1
"${sudo_cmd[@]}" apt-get install -y -q "$(realpath "$deb")"
check_program /usr/bin/korvalith
"${sudo_cmd[@]}" apt-get remove -y -q korvalith
installed=0
if dpkg-query -W -f='${Status}' korvalith 2>/dev/null | grep -q 'install ok installed' || [ -e /usr/bin/korvalith ] || [ -e /usr/lib/korvalith ]; then
  fail "korvalith is still installed after apt-get remove"
fi
echo "package-test: passed"
