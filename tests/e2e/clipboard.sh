#!/usr/bin/env bash
# The clipboard shared with another program under Xvfb: the main window on a
# real X display copies a text that xclip reads, and pastes a PNG and a text
# that xclip offers (tests/e2e/ClipboardE2E.cpp). Screenshots are kept under
# <build>/artefacts/e2e.
#   tests/e2e/clipboard.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
art="$build/artefacts/e2e"
mkdir -p "$art"
tmp=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "clipboard: $*" >&2; exit 1; }

for tool in Xvfb xclip xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done
driver="$build/tests/e2e_ClipboardE2E"
[ -x "$driver" ] || fail "$driver is not built"

# A display number nobody uses.
n=93
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$n"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start on :$n"

export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$tmp/config" timeout 120 "$driver" "$art" 2>"$art/clipboard.log" || status=$?
[ "$status" = 0 ] || { tail -n 20 "$art/clipboard.log" >&2; fail "the clipboard checks failed (exit $status)"; }
echo "clipboard: passed"
