#!/usr/bin/env bash
# A long save in the real designer under Xvfb, driven by real X input: a
# design with four cliparts of 2500 x 2500 noise (a file of 75 MB) saved
# with the Save button under its own name.
# 1. Once the save dialog has closed, the pointer shows the wait cursor
#    before anything else shows; the "Saving" box comes up naming the file
#    while the window keeps painting (where the save dialog was, the
#    window shows itself again, not the dialog); when the save is done the
#    box is gone, the cursor is the one from before and the file is new.
# 2. A click on a clipart (which counts as a change), Save again, and
#    Escape in the box: the file keeps the bytes of the first save, no
#    temporary file stays beside it, and the design still counts as changed
#    (closing asks whether to save it).
# Screenshots are kept under <build>/artefacts/e2e/long_save-*.png.
#   tests/e2e/long_save.sh [build folder]
e2e_name=long_save
source "$(dirname "$0")/lib/common.sh"

start_xvfb
mkdir -p "$data/Other Designs"
design="$data/Other Designs/long.tvd"
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$design" 4 2>/dev/null

shot() { import -window root "$art/long_save-$1.png"; }
box() { colour_box "$art/long_save-$1.png" "$2"; }
stamp() { stat -c %Y.%y "$design"; }
saving() { showing '^Saving$'; }

start_program long_save-program.log "$build/bin/TavruneLite" "$design"
wait_design 'long\.tvd'
shot 1-opened
read -r w h x y <<<"$(box 1-opened '#ff0000')" || fail "no red clipart on CD 1"

# Clicks Save and accepts the proposed name (the design's own, so nothing
# asks about replacing it); sets $dialog_at to where the save dialog was.
save() {
    local dialog
    open_save_dialog
    dialog_at=$(window_geometry "$dialog")
    xdotool windowfocus --sync "$dialog"
    xdotool key Return
}

# ---------------------------------------------------------------- 1. a save
xdotool mousemove --window "$main" 103 23
sleep 0.3
idle=$(cursor)
before=$(stamp)
save
# The wait cursor shows before the box does.
wait_busy_box '^Saving$' 20
[ -n "$box_id" ] || fail "no Saving box during the save"
[ -n "$busy_before_box" ] || fail "the pointer did not show the wait cursor before the Saving box"
[ "$(cursor)" != "$idle" ] || fail "the pointer does not show the wait cursor while the box shows"
sleep 0.5
[ "$(stamp)" = "$before" ] || fail "the save ended before it could be watched"
shot 2-saving
xdotool getwindowname "$box_id" | grep -qx 'Saving' || fail "the box is not called Saving"
# The box names the file; the window shows itself where the dialog was
# (the box itself left out).
read -r bw bh bx by <<<"$(window_geometry "$box_id")"
read -r dw dh dx dy <<<"$dialog_at"
for f in 1-opened 2-saving; do
    convert "$art/long_save-$f.png" -fill black -draw "rectangle $bx,$by $((bx + bw)),$((by + bh))" \
        -crop "${dw}x${dh}+${dx}+${dy}" +repage "$tmp/$f-region.png"
done
differ=$(compare -metric AE "$tmp/1-opened-region.png" "$tmp/2-saving-region.png" null: 2>&1 || true)
[ "${differ%%.*}" -lt $((dw * dh / 100)) ] ||
    fail "where the save dialog was, the window did not paint itself during the save ($differ pixels differ)"
[ "$(box 2-saving '#ff0000')" = "$w $h $x $y" ] || fail "the design is not shown during the save"
wait_gone '^Saving$' 1200 || fail "the Saving box did not go"
[ "$(stamp)" != "$before" ] || fail "the save did not write the design"
sleep 0.3
[ "$(cursor)" = "$idle" ] || fail "the wait cursor stayed after the save"
shot 3-saved
saved=$(md5sum "$design" | cut -d' ' -f1)

# ---------------------------------------------------------------- 2. a cancelled save
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
sleep 0.5
before=$(stamp)
save
box_id=""
for _ in $(seq 200); do box_id=$(saving); [ -n "$box_id" ] && break; sleep 0.05; done
[ -n "$box_id" ] || fail "no Saving box during the second save"
escape_gone "$box_id" '^Saving$' 100 || fail "Escape did not stop the save"
sleep 0.5
shot 4-cancelled
[ "$(stamp)" = "$before" ] || fail "the cancelled save wrote the design"
[ "$(md5sum "$design" | cut -d' ' -f1)" = "$saved" ] || fail "the cancelled save changed the design file"
left=$(ls -A "$data/Other Designs")
[ "$left" = "long.tvd" ] || fail "the cancelled save left files behind: $left"
xdotool search --onlyvisible --name '^File Error' >/dev/null 2>&1 && fail "the cancelled save was reported as failed"

python3 "$root/tests/e2e/xclose.py" "$main"
ask=$(wait_window '^Save Changes')
[ -n "$ask" ] || fail "after the cancelled save the design no longer counts as changed"
answer "$ask" '^Save Changes' key alt+d
wait_exit "$program"
echo "long_save: passed"
