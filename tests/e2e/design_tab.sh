#!/usr/bin/env bash
# A design tab of many designs under Xvfb, driven by real X input
# (xdotool): the wheel turned over the tiles scrolls the tab to its end,
# a tile that came into view by scrolling opens its design when clicked,
# and a design folder removed and made again with a design in it shows
# that design in its tab without a restart. Screenshots are kept under <build>/artefacts/e2e/design_tab-*.png.
#   tests/e2e/design_tab.sh [build folder]
e2e_name=design_tab
source "$(dirname "$0")/lib/common.sh"

start_xvfb
mkdir -p "$data/Other Designs" "$data/Audio Designs"
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$data/Other Designs/start.tvd" 2>/dev/null
for i in $(seq -w 0 59); do cp "$data/Other Designs/start.tvd" "$data/Audio Designs/d$i.tvd"; done

shot() { import -window root "$art/design_tab-$1.png"; }
start_program design_tab-program.log "$build/bin/TavruneLite" "$data/Other Designs/start.tvd"
main=$(wait_window 'start\.tvd')
[ -n "$main" ] || fail "the design named on the command line did not open"
sleep 0.5

# The "Audio Designs" tab; the pointer rests on a tile of the third column.
xdotool mousemove --window "$main" 197 565 click 1
sleep 0.8
shot 1-top
xdotool mousemove --window "$main" 395 290
sleep 0.3
for _ in $(seq 40); do xdotool click 5; sleep 0.03; done
sleep 0.8
kill -0 "$program" 2>/dev/null || fail "the program ended while the tab scrolled"
shot 2-bottom
cmp -s "$art/design_tab-1-top.png" "$art/design_tab-2-bottom.png" && fail "the wheel did not scroll the tab"

# The tile under the pointer came into view by scrolling: it opens its own
# design, one of the last rows' in the third column.
xdotool click 1
opened=$(wait_window 'd[0-9][0-9]\.tvd')
[ -n "$opened" ] || fail "the tile under the pointer opened no design"
name=$(xdotool getwindowname "$opened")
number=$(sed -n 's/.*d\([0-9][0-9]\)\.tvd.*/\1/p' <<<"$name")
[ -n "$number" ] || fail "no design number in the title: $name"
number=$((10#$number))
[ "$number" -ge 40 ] && [ $((number % 5)) -eq 2 ] ||
    fail "the tile under the pointer opened d$number, not a design of the last rows' third column"
sleep 0.5
shot 3-opened

# The empty "Backup Designs" folder (its tab greyed) removed, then made again
# with a design in it while the program runs: the tab comes alive, and its
# one tile, in the middle of the first row, opens that design.
rm -r "$data/Backup Designs"
sleep 0.5
mkdir "$data/Backup Designs"
cp "$data/Other Designs/start.tvd" "$data/Backup Designs/back.tvd"
sleep 2
xdotool mousemove --window "$main" 310 565 click 1
sleep 0.8
shot 4-made-again
xdotool mousemove --window "$main" 391 140 click 1
back=$(wait_window 'back\.tvd')
[ -n "$back" ] || fail "the design put into the folder made again did not open from its tab"
sleep 0.5
python3 "$root/tests/e2e/xclose.py" "$opened"
wait_exit "$program"
echo "design_tab: passed"
