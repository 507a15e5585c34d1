#!/usr/bin/env bash
# A large picture imported in the real designer under Xvfb, driven by real X
# input: the clipart folder holds a TIFF of 8000 x 8000 pixels in 16-bit
# samples, red on the left, blue on the right, its bottom-left pixel white
# (the colour a transparent clipart leaves out).
# 1. A double-click on its tile: the pointer shows the wait cursor before
#    the "Import Image" box comes up naming the file; the box, moved aside
#    while the picture still decodes, leaves the window painted where it
#    was; when the import is done the box is gone, the cursor is the one
#    from before and the picture is on the label.
# 2. A second double-click and Escape in the box: the decode stops (the
#    program takes next to no processor time a moment later) and the label
#    stays as it was.
# 3. The tile dragged onto the label: the same box shows, and the picture
#    lands centred on the drop point.
# 4. A third double-click, Escape in the box, and the window closed at once
#    ("Don't Save"): the program ends within a second, the decode that was
#    under way given up rather than run to its end.
# Screenshots are kept under <build>/artefacts/e2e/large_import-*.png.
#   tests/e2e/large_import.sh [build folder]
e2e_name=large_import
source "$(dirname "$0")/lib/common.sh"

start_xvfb
mkdir -p "$data/Cliparts"
convert -size 8000x8000 xc:red -fill blue -draw "rectangle 4000,0 7999,7999" -fill white -draw "point 0,7999" \
    -depth 16 -compress zip \
    "$data/Cliparts/large.tif"

shot() { import -window root "$art/large_import-$1.png"; }
importing() { showing '^Import Image$'; }
# The processor time the process has taken, in clock ticks (utime + stime).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

start_program large_import-program.log "$build/bin/TavruneLite"
go_to_designer
view="520x490+$((wx + 277))+$((wy + 60))"
xdotool mousemove --window "$main" 122 80 click 1        # the Clipart tab
sleep 1.5
xdotool mousemove --window "$main" 133 169
sleep 0.3
idle=$(cursor)
shot 1-tiles

# Waits up to 20 s for the box while noting whether the pointer showed the
# wait cursor before it; sets $box_id and $busy_before_box.
wait_box() { wait_busy_box '^Import Image$' 20; }

# ---------------------------------------------------------------- 1. an import
xdotool click --repeat 2 --delay 80 1
wait_box
[ -n "$box_id" ] || fail "no Import Image box during the import"
[ -n "$busy_before_box" ] || fail "the pointer did not show the wait cursor before the Import Image box"
[ "$(cursor)" != "$idle" ] || fail "the pointer does not show the wait cursor while the box shows"
xdotool getwindowname "$box_id" | grep -qx 'Import Image' || fail "the box is not called Import Image"
sleep 0.2
shot 2-box
read -r bw bh bx by <<<"$(window_geometry "$box_id")"
# The box moves to the screen's corner; the window paints where it was.
xdotool windowmove "$box_id" 0 $((1024 - bh - 40))
sleep 0.5
[ -n "$(importing)" ] || fail "the import ended before the window could be watched"
shot 3-moved
for f in 1-tiles 3-moved; do
    convert "$art/large_import-$f.png" -crop "${bw}x${bh}+${bx}+${by}" +repage "$tmp/$f-region.png"
done
differ=$(compare -metric AE "$tmp/1-tiles-region.png" "$tmp/3-moved-region.png" null: 2>&1 || true)
[ "${differ%%.*}" -lt $((bw * bh / 20)) ] ||
    fail "where the box was, the window did not paint itself during the import ($differ pixels differ)"
wait_gone '^Import Image$' 600 || fail "the Import Image box did not go"
sleep 0.5
[ "$(cursor)" = "$idle" ] || fail "the wait cursor stayed after the import"
shot 4-imported
red=$(colour_count "$art/large_import-4-imported.png" "$view" "#ff0000")
blue=$(colour_count "$art/large_import-4-imported.png" "$view" "#0000ff")
[ "$red" -gt 100 ] && [ "$blue" -gt 100 ] || fail "the picture is not on the label (red $red, blue $blue)"

# ---------------------------------------------------------------- 2. a cancelled import
xdotool mousemove --window "$main" 133 169 click --repeat 2 --delay 80 1
wait_box
[ -n "$box_id" ] || fail "no Import Image box during the second import"
escape_gone "$box_id" '^Import Image$' 50 || fail "Escape did not end the import"
# A decode left running would take most of a processor for seconds more.
sleep 0.5
before=$(cpu_ticks "$program")
sleep 1
used=$(($(cpu_ticks "$program") - before))
[ "$used" -lt 40 ] || fail "the cancelled import's decode went on ($used ticks of processor time in a second)"
shot 5-cancelled
convert "$art/large_import-4-imported.png" -crop "$view" +repage "$tmp/imported-view.png"
convert "$art/large_import-5-cancelled.png" -crop "$view" +repage "$tmp/cancelled-view.png"
differ=$(compare -metric AE "$tmp/imported-view.png" "$tmp/cancelled-view.png" null: 2>&1 || true)
[ "${differ%%.*}" -eq 0 ] || fail "the cancelled import changed the label ($differ pixels differ)"

# ---------------------------------------------------------------- 3. a drop
dx=600; dy=450    # the drop point in the window, on the disc below the first clipart
xdotool mousemove --window "$main" 133 169 mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$main" $((133 + (dx - 133) * step / 8)) $((169 + (dy - 169) * step / 8))
    sleep 0.05
done
xdotool mouseup 1
wait_box
[ -n "$box_id" ] || fail "no Import Image box during the drop"
wait_gone '^Import Image$' 600 || fail "the Import Image box of the drop did not go"
sleep 0.5
shot 6-dropped
sx=$((wx + dx)); sy=$((wy + dy))
red=$(colour_count "$art/large_import-6-dropped.png" "30x30+$((sx - 35))+$((sy - 15))" "#ff0000")
blue=$(colour_count "$art/large_import-6-dropped.png" "30x30+$((sx + 5))+$((sy - 15))" "#0000ff")
# (colour_count weighs a pure red or blue pixel 2/3: 600 is a full square.)
[ "$red" -gt 500 ] && [ "$blue" -gt 500 ] ||
    fail "the dropped picture is not centred on the drop point (red $red, blue $blue)"
kill -0 "$program" || fail "the program ended"

# ---------------------------------------------------------------- 4. a close after a cancel
xdotool mousemove --window "$main" 133 169 click --repeat 2 --delay 80 1
wait_box
[ -n "$box_id" ] || fail "no Import Image box during the last import"
escape_gone "$box_id" '^Import Image$' 50 || fail "Escape did not end the last import"
python3 "$root/tests/e2e/xclose.py" "$main"
ask=$(wait_window '^Save Changes')
[ -n "$ask" ] || fail "closing asked nothing about the changed set"
answer "$ask" '^Save Changes' key alt+d
for _ in $(seq 10); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program did not end within a second of closing after a cancelled import"
wait "$program" || fail "the program exited with an error"
echo "large_import: passed"
