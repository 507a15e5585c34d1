#!/usr/bin/env bash
# The window as a user sees it, under Xvfb with real X input:
# - every top-level window's title is exactly its caption (no application
#   name appended), in the designer and in the single edition, including the
#   "File Error" box of a broken design named on the command line;
# - tests/e2e/LookE2E.cpp: the face buttons' pictures and pressed look, whole
#   in German too, the tool tabs' disabled controls and the disabled design
#   tabs' captions (at least 3 : 1), the question dialogs (captions clear of
#   the buttons' frames in German, Polish, Italian and French), the print
#   page in French, Spanish and Polish with its spine and case pictures, and
#   the wheel over the clipart browser.
# Screenshots are kept under <build>/artefacts/e2e.
#   tests/e2e/look.sh [build folder]
e2e_name=look
source "$(dirname "$0")/lib/common.sh"

driver="$build/tests/e2e_LookE2E"
[ -x "$driver" ] || fail "$driver is not built"

start_xvfb
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The title of the first visible window matching $1, exactly as X has it.
title_of() {
    local id
    id=$(wait_window "$1")
    [ -n "$id" ] || return 0
    xdotool getwindowname "$id"
}
expect_title() {
    local got
    got=$(title_of "$1")
    [ "$got" = "$2" ] || fail "window \"$1\": title \"$got\", expected \"$2\""
    echo "title ok: $2"
}

run() { start_program look-program.log "$@"; }

# The designer: the start-up question, then the main window.
run "$build/bin/TavruneLite"
expect_title '^Start options' 'Start options'
question=$(wait_window '^Start options')
shot look-title-startup
answer "$question" '^Start options' mousemove --window "$question" 349 82 click 1
expect_title '^DU Vadadivirav' 'DU Vadadivirav Ivaz version 1.5'
main=$(wait_window '^DU Vadadivirav')
python3 "$root/tests/e2e/xclose.py" "$main"
wait_exit "$program"

# A broken design on the command line: the error box, then the window.
printf 'not a design' >"$tmp/broken.tvd"
run "$build/bin/TavruneLite" "$tmp/broken.tvd"
expect_title 'Error' 'File Error'
box=$(wait_window 'Error')
shot look-title-file-error
xdotool windowfocus --sync "$box"
xdotool key Return
expect_title '^DU Vadadivirav' 'DU Vadadivirav Ivaz version 1.5'
main=$(wait_window '^DU Vadadivirav')
python3 "$root/tests/e2e/xclose.py" "$main"
wait_exit "$program"

# A good design on the command line: the title names it and nothing else.
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$tmp/e2e.tvd" 2>/dev/null
run "$build/bin/TavruneLite" "$tmp/e2e.tvd"
got=$(title_of 'e2e\.tvd')
case "$got" in
    "DU Vadadivirav Ivaz version 1.5: "*e2e.tvd) echo "title ok: $got" ;;
    *) fail "the opened design's title is \"$got\"" ;;
esac
main=$(wait_window 'e2e\.tvd')
python3 "$root/tests/e2e/xclose.py" "$main"
# A question may follow when opening marked the set as changed.
sleep 0.5
if kill -0 "$program" 2>/dev/null; then
    expect_title '^Save Changes' 'Save Changes?'
    shot look-title-save-changes
    xdotool key alt+d
fi
wait_exit "$program"

# The single edition.
run "$build/bin/CDCoverwrightVudo"
expect_title '^New Design' 'New Design'
question=$(wait_window '^New Design')
answer "$question" '^New Design' mousemove --window "$question" 349 82 click 1
expect_title '^DU Vadadivirav' 'DU Vadadivirav Ivaz'
main=$(wait_window '^DU Vadadivirav')
python3 "$root/tests/e2e/xclose.py" "$main"
wait_exit "$program"

# The designer's look, driven from inside with real X input.
status=0
QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$tmp/config" timeout 300 "$driver" "$art" >"$art/look.log" 2>&1 || status=$?
[ "$status" = 0 ] || { grep -v '^ok:' "$art/look.log" | tail -n 30 >&2; fail "the look checks failed (exit $status)"; }
echo "look: passed"
