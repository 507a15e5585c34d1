#!/usr/bin/env bash
# Nothing the user does loses or moves their work: the real designer under
# Xvfb, driven by real X input (xdotool).
# 1. A right-click on a clipart opens the view's menu, which takes the
#    release; after Escape the pointer moves with no button held and the
#    clipart stays; Save writes it where it was (checked by opening the
#    saved file again).
# 2. A changed set, a click on a design tile, "Save", and a save into a
#    folder that cannot be written (immutable, so even root cannot): "File
#    Error", and the set stays with its title, its change and its modified
#    state (closing asks again).
# 3. A design named by bytes that are not UTF-8 opens from the command line.
# Screenshots are kept under <build>/artefacts/e2e/keep_work-*.png.
#   tests/e2e/keep_work.sh [build folder]
e2e_name=keep_work
source "$(dirname "$0")/lib/common.sh"

command -v chattr >/dev/null || fail "chattr is not installed (package e2fsprogs)"
start_xvfb

# The data folder lies where the file system can make a folder immutable
# (the temporary folder, else the build folder).
immutable_here() {
    local probe="$1/keep_work-probe"
    mkdir -p "$probe" && chattr +i "$probe" 2>/dev/null && chattr -i "$probe" && rmdir "$probe"
}
if immutable_here "$tmp"; then
    data="$tmp/data"
elif immutable_here "$build"; then
    data="$build/keep_work-data"
    rm -rf "$data"
else
    rmdir "$tmp/keep_work-probe" "$build/keep_work-probe" 2>/dev/null || true
    fail "no file system here can make a folder immutable (chattr +i), which the failed save needs"
fi
mkdir -p "$data/Other Designs" "$data/Audio Designs"
design="$data/Other Designs/e2e.tvd"
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$design" 2>/dev/null
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$data/Audio Designs/tile.tvd" 2>/dev/null

# The folder made unwritable is writable again before the clean-up.
locked=""
trap '[ -n "${locked:-}" ] && chattr -i "$locked" 2>/dev/null; [ "${data:-}" = "$build/keep_work-data" ] && rm -rf "$data"; cleanup' EXIT

shot() { import -window root "$art/keep_work-$1.png"; }
# The bounding box of the pixels of one colour: "W H X Y", or nothing.
box() { colour_box "$art/keep_work-$1.png" "$2"; }
start() { start_program keep_work-program.log "$build/bin/TavruneLite" "$design"; }
# The visible window with that title that is not the one given.
other_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$2" | head -1 || true; }

# ---------------------------------------------------------------- 1. right-click
start
main=$(wait_window 'e2e\.tvd')
[ -n "$main" ] || fail "the design named on the command line did not open"
sleep 0.5
shot 1-opened
read -r w h x y <<<"$(box 1-opened '#ff0000')" || fail "no red clipart on CD 1"
cx=$((x + w / 2)); cy=$((y + h / 2))

xdotool mousemove "$cx" "$cy" click 3
sleep 0.5
shot 2-menu
xdotool key Escape
for step in 1 2 3 4 5 6; do xdotool mousemove $((cx - 12 * step)) $((cy + 9 * step)); sleep 0.05; done
sleep 0.4
shot 3-moved
[ "$(box 3-moved '#ff0000')" = "$w $h $x $y" ] ||
    fail "the clipart followed the pointer after the menu: $(box 3-moved '#ff0000') from $w $h $x $y"

# Save: the dialog proposes the design's own name; Enter keeps it.
before=$(stat -c %Y.%y "$design")
sleep 1
xdotool mousemove --window "$main" 103 23 click 1
dialog=$(wait_window '^Save Deru CD Coverwright File')
[ -n "$dialog" ] || fail "no save dialog"
sleep 0.3
shot 4-savedialog
xdotool windowfocus --sync "$dialog"
xdotool key Return
for _ in $(seq 50); do [ "$(stat -c %Y.%y "$design")" != "$before" ] && break; sleep 0.1; done
[ "$(stat -c %Y.%y "$design")" != "$before" ] || fail "Save did not write the design"

# ---------------------------------------------------------------- 2. tile click
# A change: Ctrl+Right nudges the clipart the right-click selected.
xdotool windowfocus --sync "$main"
xdotool key ctrl+Right
sleep 0.4
shot 5-changed
read -r w2 h2 x2 y2 <<<"$(box 5-changed '#ff0000')" || fail "the clipart vanished on the nudge"
[ $((x2 - x)) -ge 2 ] && [ "$y2" = "$y" ] || fail "the nudge did not move the clipart: $x2,$y2 from $x,$y"

# The design's folder cannot be written from now on, not even by root.
chattr +i "$data/Other Designs" 2>/dev/null || fail "this file system cannot make a folder immutable"
locked="$data/Other Designs"
touch "$data/Other Designs/probe" 2>/dev/null && fail "the immutable folder can still be written"

# The "Audio Designs" tab, its tile, "Save".
xdotool mousemove --window "$main" 197 565 click 1
sleep 0.8
shot 6-designtab
xdotool mousemove --window "$main" 395 110 click 1
ask=$(wait_window '^Save Changes')
[ -n "$ask" ] || fail "clicking a tile with a changed set did not ask"
sleep 0.3
shot 7-savechanges
answer "$ask" '^Save Changes' key alt+s                # "Save"
dialog=$(wait_window '^Save Deru CD Coverwright File')
[ -n "$dialog" ] || fail "no save dialog after Save"
sleep 0.3
xdotool windowfocus --sync "$dialog"
xdotool key Return
# The dialog asks before replacing the design's own file: Yes.
confirm=""
for _ in $(seq 50); do confirm=$(other_window '^Save Deru CD Coverwright File' "$dialog"); [ -n "$confirm" ] && break; sleep 0.1; done
[ -n "$confirm" ] || fail "the save dialog did not ask before replacing the file"
# Keys reach the question only once it has its final place.
confirm=$(wait_window_id "$confirm")
sleep 0.3
answer "$confirm" '^Save Deru CD Coverwright File' key alt+y
error=$(wait_window '^File Error')
[ -n "$error" ] || fail "the failed save was not reported"
sleep 0.3
shot 8-fileerror
xdotool windowfocus --sync "$error"
xdotool key Return
sleep 0.6
xdotool search --onlyvisible --name 'tile\.tvd' >/dev/null 2>&1 && fail "the tile's design was opened after the failed save"
xdotool search --onlyvisible --name 'e2e\.tvd' >/dev/null 2>&1 || fail "the title lost the set's name"
# The Designer tab shows the set as it was changed.
xdotool mousemove --window "$main" 40 565 click 1
sleep 0.6
shot 9-kept
[ "$(box 9-kept '#ff0000')" = "$w2 $h2 $x2 $y2" ] || fail "the changed set did not stay: $(box 9-kept '#ff0000')"

# Still changed: closing asks again; "Don't Save".
python3 "$root/tests/e2e/xclose.py" "$main"
ask=$(wait_window '^Save Changes')
[ -n "$ask" ] || fail "the set no longer counts as changed"
answer "$ask" '^Save Changes' key alt+d
wait_exit "$program"
chattr -i "$locked"
locked=""

# ---------------------------------------------------------------- the saved file
start
main=$(wait_window 'e2e\.tvd')
[ -n "$main" ] || fail "the saved design did not open"
sleep 0.5
shot 10-reopened
[ "$(box 10-reopened '#ff0000')" = "$w $h $x $y" ] ||
    fail "the saved clipart is not where it was: $(box 10-reopened '#ff0000') against $w $h $x $y"
python3 "$root/tests/e2e/xclose.py" "$main"
wait_exit "$program"

# ---------------------------------------------------------------- a name of bytes
# A design whose name is Latin-1, not UTF-8, opens from the command line.
design="$data/Other Designs/caf"$'\xe9'".tvd"
cp "$data/Other Designs/e2e.tvd" "$design"
start
main=$(wait_window '^DU Vadadivirav Ivaz.*: caf')
[ -n "$main" ] || fail "a design named by Latin-1 bytes did not open from the command line"
xdotool search --onlyvisible --name '^File Error' >/dev/null 2>&1 && fail "opening a Latin-1 name gave File Error"
sleep 0.5
shot 11-latin1
python3 "$root/tests/e2e/xclose.py" "$main"
wait_exit "$program"
echo "keep_work: passed"
