#!/usr/bin/env bash
# Both windows made 200 x 150 under Xvfb, where no window manager holds them
# to their minimum size: each scrolls to every control. The designer shows
# its scroll bars and, scrolled to the end, the label view; the single
# edition's print page scrolls to Step 3's tab and then to its Print button,
# whose print dialog comes up (and is cancelled). Driven by real X input
# (xdotool); screenshots are kept under <build>/artefacts/e2e.
#   tests/e2e/small_window.sh [build folder]
e2e_name=small_window
source "$(dirname "$0")/lib/common.sh"
start_pdf_queue "TavruneSmallE2E$$"
start_xvfb

shot_window() { import -window "$1" "$art/$2.png"; }
size_of() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p'; }
# Turns the mouse wheel $3 notches ($2: 4 up, 5 down) over the window's
# vertical scroll bar, or with $4 = h over its horizontal one: over a bar,
# nothing else under the pointer takes the wheel meanwhile.
wheel() {
    if [ "${4:-v}" = h ]; then
        xdotool mousemove --window "$1" 100 124 click --repeat "$3" --delay 30 "$2"
    else
        xdotool mousemove --window "$1" 193 40 click --repeat "$3" --delay 30 "$2"
    fi
    sleep 0.3
}

# The designer.
start_program small-designer.log "$build/bin/TavruneLite"
go_to_designer
xdotool windowsize "$main" 200 150
sleep 1
[ "$(size_of "$main")" = 200x150 ] || fail "the designer is $(size_of "$main"), not 200x150"
shot_window "$main" small-1-designer
wheel "$main" 5 10
wheel "$main" 5 10 h
shot_window "$main" small-2-designer-scrolled
# The label view, scrolled to: its template's blue lines.
template=$(colour_box "$art/small-2-designer-scrolled.png" '#0000FF' 20)
[ -n "$template" ] || fail "scrolled to the end, the designer shows no label view"
read -r w h _ _ <<<"$template"
[ "$w" -gt 50 ] && [ "$h" -gt 50 ] || fail "the label view shows only $w x $h pixels of its template"
python3 "$root/tests/e2e/xclose.py" "$main"
wait_exit "$program"

# The single edition: a text on CD 1 (so that every step opens), then the
# window made small on the print page.
PRINTER="$queue" start_program small-single.log "$build/bin/CDCoverwrightVudo"
go_to_single_designer
single_new_text E2E
xdotool windowsize "$main" 200 150
sleep 1
[ "$(size_of "$main")" = 200x150 ] || fail "the single edition is $(size_of "$main"), not 200x150"
xdotool mousemove --window "$main" 149 25 click 1
sleep 0.5
shot_window "$main" small-3-single-print
wheel "$main" 5 10
shot_window "$main" small-4-single-bottom
# Step 3's tab: the lowest of the red tab captions.
tabs=$(colour_box "$art/small-4-single-bottom.png" '#FF0000' 10)
[ -n "$tabs" ] || fail "scrolled to the end, the print page shows no step tab"
read -r w h x y <<<"$tabs"
xdotool mousemove --window "$main" $((x + w / 2)) $((y + h - 4)) click 1
sleep 0.4
wheel "$main" 4 10
wheel "$main" 5 1
shot_window "$main" small-5-single-step3
# Step 3's Print button, below its tab: its print dialog.
tabs=$(colour_box "$art/small-5-single-step3.png" '#FF0000' 10)
[ -n "$tabs" ] || fail "Step 3 open, the print page shows no step tab"
read -r w h x y <<<"$tabs"
xdotool mousemove --window "$main" 36 $((y + h + 30)) click 1
dialog=$(wait_window '^Print$')
[ -n "$dialog" ] || fail "Print of Step 3 could not be reached: no print dialog"
sleep 0.3
shot small-6-single-printdialog
escape_gone "$dialog" '^Print$' 50 || fail "the print dialog did not go"
echo "small_window: passed"
