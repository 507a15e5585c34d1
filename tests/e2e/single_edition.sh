#!/usr/bin/env bash
# The single-edition program under Xvfb, driven by real X input (xdotool):
# answer the start-up question, add a text and centre it, save it through
# the folder question and the save dialog, close, start again and reopen
# the design through the open dialog, then print it from the step page to
# a CUPS queue of the PDF printer and find the text on the rendered page.
# Screenshots are kept under <build>/artefacts/e2e.
#   tests/e2e/single_edition.sh [build folder]
e2e_name=single_edition
source "$(dirname "$0")/lib/common.sh"
start_pdf_queue "TavruneSingleE2E$$"
start_xvfb

shot_window() { import -window "$1" "$art/$2.png"; }
# The bounding box of the dark pixels of a screenshot inside a region
# (W H X Y of the region): "W H X Y" of the box, or nothing.
darkbox() {
    convert "$art/$1.png" -crop "$2" +repage -threshold 50% -negate -trim info: 2>/dev/null | trim_box
}
start() { PRINTER="$queue" start_program single-program.log "$build/bin/CDCoverwrightVudo"; }

# First run: the start-up question, asked as "New Design": Go to Designer.
start
go_to_single_designer
shot_window "$main" single-1-designer

# The Text tab, New Text, type a line, Center.
single_new_text E2E
xdotool mousemove --window "$main" 124 536 click 1
sleep 0.4
shot_window "$main" single-2-text
# The text sits in the middle of the disc (the view is x 276..797).
read -r w h x y <<<"$(darkbox single-2-text 200x60+437+280)" || fail "no text in the middle of the disc"
mid=$((437 + x + w / 2))
[ "$mid" -ge 530 ] && [ "$mid" -le 545 ] || fail "the text is not centred: its middle is at $mid"

# Save: the folder question (Game Designs), then the save dialog.
xdotool mousemove --window "$main" 102 25 click 1
folder=$(wait_window '^Select Directory')
[ -n "$folder" ] || fail "no folder question"
xdotool windowfocus --sync "$folder"
xdotool key alt+g
save=$(wait_window '^Save Deru CD Coverwright File')
[ -n "$save" ] || fail "no save dialog"
xdotool windowfocus --sync "$save"
xdotool key ctrl+a
xdotool type --delay 5 "$tmp/e2e-single.tvd"
xdotool key Return
wait_window '^DU Vadadivirav Ivaz: e2e-single\.tvd' >/dev/null || fail "the caption does not name the saved file"
[ -s "$tmp/e2e-single.tvd" ] || fail "nothing was saved"

# Close: saved, so no question.
python3 "$root/tests/e2e/xclose.py" "$main"
wait_exit "$program"

# Second run: Open, the open dialog, the design.
start
question=$(wait_window '^New Design')
[ -n "$question" ] || fail "no start-up question on the second run"
sleep 0.3
answer "$question" '^New Design' mousemove --window "$question" 349 148 click 1
open=$(wait_window '^Open Deru CD Coverwright File')
[ -n "$open" ] || fail "no open dialog"
xdotool windowfocus --sync "$open"
xdotool type --delay 5 "$tmp/e2e-single.tvd"
xdotool key Return
main=$(wait_window '^DU Vadadivirav Ivaz: .*e2e-single\.tvd')
[ -n "$main" ] || fail "the design did not open"
sleep 0.5
shot_window "$main" single-3-reopened
[ -n "$(darkbox single-3-reopened 200x60+437+280)" ] || fail "the reopened design shows no text"

# The print page: step 3, Print, the print dialog's Print.
xdotool mousemove --window "$main" 149 25 click 1
sleep 0.5
shot_window "$main" single-4-printpage
xdotool mousemove --window "$main" 160 565 click 1
sleep 0.4
shot_window "$main" single-5-step3
xdotool mousemove --window "$main" 36 138 click 1
dialog=$(wait_window '^Print$')
[ -n "$dialog" ] || fail "no print dialog"
sleep 0.3
shot_window "$dialog" single-6-printdialog
xdotool windowfocus --sync "$dialog"
xdotool key Return

# The queue's PDF: the text near CD 1's centre on a Letter page.
pdf=$(queue_pdf)
[ -n "$pdf" ] || fail "the queue wrote no PDF"
pdftoppm -r 50 -png -singlefile "$pdf" "$art/single-7-printed"
rm -f "$pdf"
size=$(identify -format '%w %h' "$art/single-7-printed.png")
[ "$size" = "425 550" ] || fail "the printed page is not Letter at 50 dpi: $size"
# CD 1's centre on Letter: 13.5 + 63.9 mm across, 15.1 + 63.9 mm down (about
# 152, 167 pixels at 50 dpi); the text lies around it.
read -r w h x y <<<"$(darkbox single-7-printed 120x80+92+127)" ||
    fail "no text printed near CD 1's centre"
[ "$w" -gt 5 ] && [ "$w" -lt 60 ] || fail "the printed text has an odd width: $w"

python3 "$root/tests/e2e/xclose.py" "$main"
wait_exit "$program"
echo "single_edition: passed"
