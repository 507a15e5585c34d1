#!/usr/bin/env bash
# The clipboard shared with another program under Xvfb: the main window on a
# real X display copies a text that xclip reads, pastes a PNG and a text
# that xclip offers, and refuses a GIF whose canvas is beyond the picture
# bound without taking its memory (tests/e2e/ClipboardE2E.cpp). Screenshots
# are kept under <build>/artefacts/e2e.
#   tests/e2e/clipboard.sh [build folder]
e2e_name=clipboard
source "$(dirname "$0")/lib/common.sh"

command -v xclip >/dev/null || fail "xclip is not installed (scripts/setup.sh installs it)"
driver="$build/tests/e2e_ClipboardE2E"
[ -x "$driver" ] || fail "$driver is not built"

start_xvfb

export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$tmp/config" timeout 120 "$driver" "$art" 2>"$art/clipboard.log" || status=$?
[ "$status" = 0 ] || { tail -n 20 "$art/clipboard.log" >&2; fail "the clipboard checks failed (exit $status)"; }
echo "clipboard: passed"
