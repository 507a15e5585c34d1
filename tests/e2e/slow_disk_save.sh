#!/usr/bin/env bash
# Saves on a disk slow to flush (a preloaded fsync that takes 4 s) in the
# real designer under Xvfb, driven by real X input:
# 1. A click on a clipart (a change), Save under the design's own name, and
#    while the written file is flushed: Escape in the "Saving" box, Delete
#    and a click on New. The box stays until the save is over (it can only
#    finish; it says so, its Cancel disabled), nothing else runs, and the
#    file is the new one, alone.
# 2. Another change, Save, and the window destroyed from outside (xdotool
#    windowclose) while the file is flushed: the program ends by itself once
#    the file is written whole, without a question.
# Screenshots are kept under <build>/artefacts/e2e/slow_disk_save-*.png.
#   tests/e2e/slow_disk_save.sh [build folder]
e2e_name=slow_disk_save
source "$(dirname "$0")/lib/common.sh"

start_xvfb
mkdir -p "$data/Other Designs"
design="$data/Other Designs/slow.tvd"
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$design" 2>/dev/null

shot() { import -window root "$art/slow_disk_save-$1.png"; }
box() { colour_box "$art/slow_disk_save-$1.png" "$2"; }
stamp() { stat -c %Y.%y "$design"; }
saving() { showing '^Saving$'; }

slow="$tmp/slow-sync"
begun="$tmp/sync-begun"
TAVRUNE_SLOW_SYNC_FLAG="$slow" TAVRUNE_SLOW_SYNC_BEGUN="$begun" TAVRUNE_SLOW_SYNC_SECONDS=4 \
    LD_PRELOAD="$build/tests/libe2e_SlowSync.so" start_program slow_disk_save-program.log "$build/bin/TavruneLite" "$design"
wait_design 'slow\.tvd'
shot 1-opened
read -r w h x y <<<"$(box 1-opened '#ff0000')" || fail "no red clipart on CD 1"

# A click on the red clipart, Save and Return in the save dialog (the
# design's own name: nothing asks about replacing it); returns once the file
# is written, its flush has begun and the Saving box shows (its id in
# $box_id).
slow_save() {
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    sleep 0.3
    rm -f "$begun"
    touch "$slow"
    local dialog
    open_save_dialog
    xdotool windowfocus --sync "$dialog"
    xdotool key Return
    for _ in $(seq 100); do [ -e "$begun" ] && break; sleep 0.1; done
    [ -e "$begun" ] || fail "the save did not reach its flush"
    box_id=""
    for _ in $(seq 30); do box_id=$(saving); [ -n "$box_id" ] && break; sleep 0.1; done
    [ -n "$box_id" ] || fail "no Saving box while the file is flushed"
}

# ---------------------------------------------------------------- 1. Escape, Delete and New while the save finishes
before=$(stamp)
slow_save
xdotool windowfocus --sync "$box_id" 2>/dev/null || true
xdotool key Escape
sleep 0.2
xdotool key Delete
xdotool mousemove --window "$main" 23 23 click 1
sleep 0.3
shot 2-finishing
[ "$(saving)" = "$box_id" ] || fail "the box went while the save could only finish"
[ "$(stamp)" = "$before" ] || fail "the save ended before it could be watched"
wait_gone '^Saving$' 100 || fail "the Saving box did not go after the flush"
sleep 0.5
shot 3-finished
[ "$(stamp)" != "$before" ] || fail "the save did not write the design"
left=$(ls -A "$data/Other Designs")
[ "$left" = "slow.tvd" ] || fail "the save left files behind: $left"
for title in '^Save Changes' '^New Design' '^Open Deru' '^File Error'; do
    [ -z "$(showing "$title")" ] || fail "input during the save ran a command (\"$title\" shows)"
done
[ "$(box 3-finished '#ff0000')" = "$w $h $x $y" ] || fail "the design changed during the save"

# ---------------------------------------------------------------- 2. the window destroyed during a save
before=$(stamp)
slow_save
xdotool windowclose "$main"
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program lives on after its window was destroyed"
wait "$program" || fail "the program exited with an error"
[ "$(stamp)" != "$before" ] || fail "the save was not finished"
left=$(ls -A "$data/Other Designs")
[ "$left" = "slow.tvd" ] || fail "the save left files behind: $left"
echo "slow_disk_save: passed"
