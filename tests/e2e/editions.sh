#!/usr/bin/env bash
# What the README tells a newcomer, read back from the real programs under
# Xvfb with real X input (xdotool):
# 1. The designer started with no settings is the Letter edition: titled
#    "DU Vadadivirav Ivaz version 1.5", its print page lays the sheet out as
#    Letter (seen behind the start-up question) and offers no paper step.
# 2. Closed, it keeps the calibration offsets in
#    ~/.config/Revedad/DU Vadadivirav Ivaz.ini, group [Printer], as 8-byte
#    binary values (@ByteArray).
# 3. "Distribution=0" under [Version] there starts the A4 edition, titled
#    "Tavrune Lite version 1.5", with an A4 sheet and the paper step; the
#    program leaves that value as it is.
# 4. The single edition keeps its offsets in CDCoverwrightVudo.ini the same
#    way and lays the sheet out as Letter.
# Screenshots are kept under <build>/artefacts/e2e/editions-*.png.
#   tests/e2e/editions.sh [build folder]
e2e_name=editions
source "$(dirname "$0")/lib/common.sh"

start_xvfb
config="$tmp/config"
settings="$config/Revedad/DU Vadadivirav Ivaz.ini"
single_settings="$config/Revedad/CDCoverwrightVudo.ini"

shot() { import -window root "$art/editions-$1.png"; }
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p;s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' | tr '\n' ' '; }
# The bounding box of the black pixels of a region ("WxH+X+Y") of a
# screenshot: "W H X Y".
black_box() { convert "$art/editions-$1.png" -crop "$2" +repage -fill white +opaque '#000000' -fill black -opaque '#000000' -trim info: 2>/dev/null | trim_box; }

# The print preview's sheet on the screenshot $1 of the main window $2 with
# the start-up question $3 over it: its black frame's width and height.
# The height is read beside the question, right of it; the width along the
# frame's top edge.
sheet_size() {
    local mx my mw mh qx qy qw qh
    read -r mx my mw mh <<<"$(geometry "$2")"
    read -r qx qy qw qh <<<"$(geometry "$3")"
    local sx=$((qx + qw + 1)) w h x y
    read -r w h x y <<<"$(black_box "$1" "$((mx + mw - sx))x${mh}+${sx}+${my}")" || return 1
    local top=$((my + y)) height=$h
    read -r w h x y <<<"$(black_box "$1" "$((mw - 300))x3+$((mx + 300))+$((top - 1))")" || return 1
    echo "$w $height"
}

# Checks that width / height lies within [lo, hi] thousandths.
ratio_in() { local r=$(($1 * 1000 / $2)); [ "$r" -ge "$3" ] && [ "$r" -le "$4" ]; }

# Starts a program, checks its title, answers its start-up question with
# "Go to Designer", closes the window through the program and waits for it
# to end. Sets $sheet to the sheet's "W H".
run_edition() {
    local name=$1 exe=$2 title=$3 question_title=$4
    start_program editions-program.log "$build/bin/$exe"
    local question main
    question=$(wait_window "^$question_title\$")
    [ -n "$question" ] || fail "$name: no start-up question"
    main=$(wait_window "^$title\$")
    [ -n "$main" ] || fail "$name: no window titled \"$title\" ($(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
    sleep 0.5
    shot "$name"
    sheet=$(sheet_size "$name" "$main" "$question") || fail "$name: no sheet on the print page"
    read -r mx my _ _ <<<"$(geometry "$main")"
    # "Go to Designer".
    answer "$question" "^$question_title\$" mousemove --window "$question" 349 82 click 1
    sleep 0.5
    shot "$name-designer"
    python3 "$root/tests/e2e/xclose.py" "$main"
    wait_exit "$program"
}

# The offsets of a settings file: both 8-byte binary values in [Printer].
binary_offsets() {
    [ -f "$1" ] || fail "no settings file $1"
    awk '/^\[/{group=$0} group=="[Printer]"' "$1" | grep -Eq '^Horizontal%20Adjustment=@ByteArray\((\\0){8}\)$' &&
        awk '/^\[/{group=$0} group=="[Printer]"' "$1" | grep -Eq '^Vertical%20Adjustment=@ByteArray\((\\0){8}\)$'
}

# ---------------------------------------------------------------- 1, 2
run_edition letter TavruneLite 'DU Vadadivirav Ivaz version 1\.5' 'Start options'
read -r w h <<<"$sheet"
ratio_in "$w" "$h" 765 780 || fail "the Letter edition's sheet is $w x $h, not Letter (8.5 x 11)"
binary_offsets "$settings" || fail "no binary calibration offsets in $settings: $(cat "$settings")"

# ---------------------------------------------------------------- 3
printf '\n[Version]\nDistribution=0\n' >>"$settings"
run_edition a4 TavruneLite 'Tavrune Lite version 1\.5' 'Start options'
read -r w h <<<"$sheet"
ratio_in "$w" "$h" 700 715 || fail "the A4 edition's sheet is $w x $h, not A4 (210 x 297)"
grep -qx 'Distribution=0' "$settings" || fail "the edition setting was not kept: $(cat "$settings")"
# The paper step shows in the A4 edition only: the red step captions on
# the left reach one step further down.
red_height() {
    convert "$art/editions-$1.png" -crop "320x300+$mx+$my" +repage -fuzz 25% -fill white +opaque '#ff0000' \
        -fill black -opaque '#ff0000' -trim info: 2>/dev/null | trim_box | cut -d' ' -f2
}
letter_steps=$(red_height letter)
a4_steps=$(red_height a4)
[ -n "$letter_steps" ] && [ -n "$a4_steps" ] && [ "$a4_steps" -gt $((letter_steps + 15)) ] ||
    fail "no paper step in the A4 edition (red captions $a4_steps high against $letter_steps)"

# ---------------------------------------------------------------- 4
run_edition single CDCoverwrightVudo 'DU Vadadivirav Ivaz' 'New Design'
read -r w h <<<"$sheet"
ratio_in "$w" "$h" 765 780 || fail "the single edition's sheet is $w x $h, not Letter"
binary_offsets "$single_settings" || fail "no binary calibration offsets in $single_settings"

echo "editions: ok"
