#!/usr/bin/env bash
# A new user's first label through the wizard, under Xvfb with real X input:
# "Use wizard" at the start-up question, the four steps (CD 1 chosen, no
# background, no clipart, the title text), "Finish & To Designer", then the
# designer shows the title on CD 1; closing asks about the new design.
# Screenshots of every step are kept under <build>/artefacts/e2e.
#   tests/e2e/wizard.sh [build folder]
e2e_name=wizard
source "$(dirname "$0")/lib/common.sh"

start_xvfb

# Pure black pixels inside the label view's area of the window's screenshot.
black_in_view() { colour_count "$art/$1.png" "520x490+$((wx + 277))+$((wy + 60))" "#000000"; }

start_program wizard-program.log "$build/bin/TavruneLite"

question=$(wait_window '^Start options')
[ -n "$question" ] || fail "no start-up question"
sleep 0.3
answer "$question" '^Start options' mousemove --window "$question" 349 115 click 1   # "Use wizard"
sleep 0.8
main=$(wait_window "DU Vadadivirav")
[ -n "$main" ] || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$main")"
wx=$X; wy=$Y
shot wizard-1-label
[ "$(black_in_view wizard-1-label)" -lt 20 ] || fail "the working label is not empty at the start"
xdotool mousemove --window "$main" 260 271 click 1       # Next: CD 1 was preselected
sleep 0.5
shot wizard-2-background
xdotool mousemove --window "$main" 260 552 click 1       # Next: no background
sleep 0.5
shot wizard-3-clipart
xdotool mousemove --window "$main" 260 552 click 1       # Next: no clipart
sleep 0.5
xdotool mousemove --window "$main" 88 98 click 1         # the title text
sleep 0.5
shot wizard-4-texts
[ "$(black_in_view wizard-4-texts)" -gt 100 ] || fail "the title does not show on the working label"
xdotool mousemove --window "$main" 650 561 click 1       # Finish & To Designer
sleep 0.6
shot wizard-5-designer
[ "$(black_in_view wizard-5-designer)" -gt 100 ] || fail "CD 1 does not show the title in the designer"

python3 "$root/tests/e2e/xclose.py" "$main"
ask=$(wait_window '^Save Changes')
[ -n "$ask" ] || fail "closing after the wizard did not ask about the new design"
xdotool windowfocus --sync "$ask"
xdotool key alt+d
wait_exit "$program"
echo "wizard: passed"
