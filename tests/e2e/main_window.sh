#!/usr/bin/env bash
# The real designer under Xvfb, driven by real X input (xdotool): answer the
# start-up question, open a design through the file dialog, drag a clipart,
# nudge it with a key, switch faces, visit the print page, then close the
# window and answer "Don't Save". What the program shows is checked on
# screenshots (kept under <build>/artefacts/e2e) and through the title.
#   tests/e2e/main_window.sh [build folder]
e2e_name=main_window
source "$(dirname "$0")/lib/common.sh"

start_xvfb

design="$tmp/e2e.tvd"
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$design" 2>/dev/null

# The bounding box of the pixels of one colour: "W H X Y", or nothing.
box() { colour_box "$art/$1.png" "$2"; }
near() { [ $(( $1 - $2 )) -le "$3" ] && [ $(( $2 - $1 )) -le "$3" ]; }

start_program program.log "$build/bin/TavruneLite"

# The start-up question: "Open".
question=$(wait_window '^Start options')
[ -n "$question" ] || fail "no start-up question"
sleep 0.3
shot 1-startup
answer "$question" '^Start options' mousemove --window "$question" 349 148 click 1

# The open dialog: type the design's path.
dialog=$(wait_window '^Open Deru CD Coverwright File')
[ -n "$dialog" ] || fail "no open dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 5 "$design"
xdotool key Return

main=$(wait_window 'e2e\.tvd')
[ -n "$main" ] || fail "the design did not open (no title with its name)"
sleep 0.5
shot 2-opened
read -r w h x y <<<"$(box 2-opened '#ff0000')" || fail "no red clipart on CD 1"
near "$w" "$h" 2 || fail "the clipart is not square: $w x $h"
cx=$((x + w / 2)); cy=$((y + h / 2))

# Drag it 60 pixels left and 40 down.
xdotool mousemove "$cx" "$cy" mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove $((cx - 10 * step)) $((cy + 40 * step / 6)); sleep 0.05; done
xdotool mouseup 1
sleep 0.4
shot 3-dragged
read -r w2 h2 x2 y2 <<<"$(box 3-dragged '#ff0000')" || fail "the clipart vanished in the drag"
near $((x2 - x)) -60 2 && near $((y2 - y)) 40 2 || fail "dragged to $x2,$y2 from $x,$y"

# Ctrl+Right nudges it one millimetre (a few pixels) to the right.
xdotool windowfocus --sync "$main"
xdotool key ctrl+Right
sleep 0.4
shot 4-nudged
read -r w3 h3 x3 y3 <<<"$(box 4-nudged '#ff0000')" || fail "the clipart vanished on the nudge"
[ $((x3 - x2)) -ge 2 ] && [ $((x3 - x2)) -le 6 ] && [ "$y3" = "$y2" ] || fail "nudged to $x3,$y3 from $x2,$y2"

# The CD 2 face button shows CD 2 with its blue clipart.
xdotool mousemove --window "$main" 504 25 click 1
sleep 0.4
shot 5-cd2
[ -z "$(box 5-cd2 '#ff0000')" ] || fail "CD 1's clipart still shows on CD 2"
[ -n "$(box 5-cd2 '#0000ff')" ] || fail "CD 2's clipart does not show"

# The print page and back.
xdotool mousemove --window "$main" 155 28 click 1
sleep 0.4
shot 6-printpage
xdotool search --name 'e2e\.tvd' >/dev/null || fail "the title lost the file name"

# Close: the set was changed, so the program asks; "Don't Save".
python3 "$root/tests/e2e/xclose.py" "$main"
ask=$(wait_window '^Save Changes')
[ -n "$ask" ] || fail "closing a changed design did not ask"
sleep 0.3
shot 7-savechanges
answer "$ask" '^Save Changes' key alt+d
wait_exit "$program"
echo "main_window: passed"
