#!/usr/bin/env bash
# The single-edition program's first start and its wizard under Xvfb, driven
# by real X input (xdotool). A fresh data folder gets the starter pictures,
# which the Background tab's browser shows. Then New, "Use wizard", the tray
# card, the first background, the first clipart (the green arrow) and the
# title; "Finish & To Designer" must show the clipart and the title on the
# tray card at the sizes the wizard showed, relative to the face. Last, a
# clipart tile dragged onto the face keeps the place a new clipart gets.
# Screenshots are kept under <build>/artefacts/e2e.
#   tests/e2e/single_wizard.sh [build folder]
e2e_name=single_wizard
source "$(dirname "$0")/lib/common.sh"
start_xvfb

shot_window() { import -window "$1" "$art/$2.png"; }
# The bounding box "W H X Y" of the pixels of a screenshot region (W x H +
# X + Y) that pass an fx test, or nothing.
fxbox() {
    convert "$art/$1.png" -crop "$2" +repage -fx "$3" -negate -threshold 50% -trim info: 2>/dev/null | trim_box
}
# How many pixels of a region pass an fx test.
fxcount() {
    convert "$art/$1.png" -crop "$2" +repage -fx "$3" -format "%[fx:int(w*h*mean)]" info:
}
green='g>0.55 && r<0.3 && b<0.35'

start_program single-wizard-program.log "$build/bin/CDCoverwrightVudo"

question=$(wait_window '^New Design')
[ -n "$question" ] || fail "no start-up question"
# The first start filled the empty picture folders.
[ "$(ls "$tmp/data/Backgrounds" | grep -c '\.jpg$')" -ge 6 ] || fail "no starter backgrounds"
[ "$(ls "$tmp/data/Cliparts" | grep -c '\.png$')" -ge 6 ] || fail "no starter cliparts"
sleep 0.3
answer "$question" '^New Design' key alt+g
main=$(wait_window '^DU Vadadivirav Ivaz')
[ -n "$main" ] || fail "no main window"
sleep 0.6
shot_window "$main" single-wizard-1-backgrounds
# The Background browser shows the starter backgrounds: the blue sky tile
# in the first row, eight tiles in four rows of two.
[ "$(fxcount single-wizard-1-backgrounds 250x385+10+133 'b>0.55 && r<0.3 && g<0.45')" -gt 1500 ] ||
    fail "the Background browser does not show the starter backgrounds"

# New: the new-design question, "Use wizard".
xdotool mousemove --window "$main" 22 25 click 1
ask=$(wait_window '^New Design')
[ -n "$ask" ] || fail "no new-design question"
sleep 0.3
answer "$ask" '^New Design' key alt+u
sleep 0.8
shot_window "$main" single-wizard-2-labels
xdotool mousemove --window "$main" 78 209 click 1        # Tray Card
sleep 0.4
xdotool mousemove --window "$main" 260 271 click 1       # Next
sleep 0.6
shot_window "$main" single-wizard-3-background
xdotool mousemove --window "$main" 73 315 click --repeat 2 --delay 80 1   # Sunset
sleep 0.8
shot_window "$main" single-wizard-4-sunset
xdotool mousemove --window "$main" 260 552 click 1       # Next
sleep 0.6
shot_window "$main" single-wizard-5-clipart
xdotool mousemove --window "$main" 73 185 click --repeat 2 --delay 80 1   # Arrow
sleep 0.8
shot_window "$main" single-wizard-6-arrow
xdotool mousemove --window "$main" 260 552 click 1       # Next
sleep 0.6
shot_window "$main" single-wizard-7-texts
xdotool mousemove --window "$main" 88 98 click 1         # Title
sleep 0.6
# Nothing selected, so that only the title's ink is black.
xdotool mousemove --window "$main" 780 30 click 1
sleep 0.4
shot_window "$main" single-wizard-8-title
xdotool mousemove --window "$main" 650 561 click 1       # Finish & To Designer
sleep 0.8
xdotool mousemove --window "$main" 790 60 click 1
sleep 0.4
shot_window "$main" single-wizard-9-designer
# The designer again, its browser back in the Background tab.
[ "$(fxcount single-wizard-9-designer 250x385+10+133 'b>0.55 && r<0.3 && g<0.45')" -gt 1500 ] ||
    fail "Finish did not lead to the designer"

# Sizes on each screenshot, relative to the face (the sunset covers it):
# the title's black ink and the green arrow.
measure() {  # screenshot, view region -> "face title arrow" widths
    local face fh fx fy rx ry title arrow
    read -r face fh fx fy <<<"$(fxbox "$1" "$2" 'r>0.45 && b<0.45 && g>0.1')"
    # Inside the face's guide lines (which not-xor may paint green).
    rx=${2#*+}; ry=${rx#*+}; rx=${rx%%+*}
    local inner="$((face - 80))x$((fh - 80))+$((rx + fx + 40))+$((ry + fy + 40))"
    read -r title _ <<<"$(fxbox "$1" "$inner" 'r<0.12 && g<0.12 && b<0.12')"
    read -r arrow _ <<<"$(fxbox "$1" "$inner" "$green")"
    echo "${face:-0} ${title:-0} ${arrow:-0}"
}
read -r wf wt wa <<<"$(measure single-wizard-8-title 475x535+315+10)"
read -r df dt da <<<"$(measure single-wizard-9-designer 520x496+277+56)"
echo "single_wizard: wizard face $wf title $wt arrow $wa; designer face $df title $dt arrow $da"
[ "$wf" -gt 300 ] && [ "$df" -gt 300 ] || fail "no background on the tray card"
[ "$wt" -gt 50 ] && [ "$dt" -gt 50 ] || fail "no title"
[ "$wa" -gt 20 ] && [ "$da" -gt 20 ] || fail "no arrow"
# The same share of the face's width, within 4 % (title) and 5 % (arrow,
# whose stored JPEG copy blurs its edge).
same() { awk -v a="$1" -v b="$2" -v c="$3" -v d="$4" -v tol="$5" \
    'BEGIN { r = (a / b) / (c / d); exit !(r > 1 - tol && r < 1 + tol) }'; }
same "$dt" "$df" "$wt" "$wf" 0.04 || fail "the title's size changed through Finish"
same "$da" "$df" "$wa" "$wf" 0.05 || fail "the arrow's size changed through Finish"

# A clipart tile dragged onto the view adds the clipart at the place a
# double-click gives it, not at the drop point.
red='r>0.75 && g<0.2 && b<0.3'
xdotool mousemove --window "$main" 123 80 click 1        # the Clipart tab
sleep 0.5
shot_window "$main" single-wizard-10-cliparts
xdotool mousemove --window "$main" 93 253 mousedown 1    # Heart
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$main" $((93 + 75 * step)) $((253 + 25 * step))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.6
xdotool mousemove --window "$main" 790 60 click 1
sleep 0.4
shot_window "$main" single-wizard-11-dropped
read -r hw hh hx hy <<<"$(fxbox single-wizard-11-dropped 520x496+277+56 "$red")" || fail "the dropped heart is not on the face"
[ "$hw" -gt 20 ] || fail "the dropped heart is not on the face"
# The drop point was (693, 453); the heart stays where new cliparts go.
hcx=$((277 + hx + hw / 2)); hcy=$((56 + hy + hh / 2))
[ $(( (hcx - 693) * (hcx - 693) + (hcy - 453) * (hcy - 453) )) -gt 2500 ] ||
    fail "the dropped heart moved to the drop point ($hcx, $hcy)"
xdotool mousemove --window "$main" 93 253 click --repeat 2 --delay 80 1
sleep 0.6
xdotool mousemove --window "$main" 790 60 click 1
sleep 0.4
shot_window "$main" single-wizard-12-doubleclicked
[ "$(fxbox single-wizard-12-doubleclicked 520x496+277+56 "$red")" = "$hw $hh $hx $hy" ] ||
    fail "a double-clicked heart does not cover the dropped one"

# Closing asks about the new design: Don't Save.
python3 "$root/tests/e2e/xclose.py" "$main"
ask=$(wait_window '^Save Changes')
[ -n "$ask" ] || fail "closing after the wizard did not ask about the new design"
answer "$ask" '^Save Changes' key alt+d
wait_exit "$program"
echo "single_wizard: passed"
