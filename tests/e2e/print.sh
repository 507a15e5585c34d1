#!/usr/bin/env bash
# The real program prints through a real CUPS queue of the PDF printer:
# it opens a design named on the command line, goes to the print page,
# opens steps 2 and 3, keeps CD 1 alone, prints, and is led through the
# print dialog with the keyboard (no paper question: the edition's Letter stays). The PDF the queue
# writes is rendered with pdftoppm and CD 1's red square is looked for where
# the sheet puts it; CD 2's blue one must be missing. Screenshots and the
# rendered page are kept under <build>/artefacts/e2e.
#   tests/e2e/print.sh [build folder]
e2e_name=print
source "$(dirname "$0")/lib/common.sh"
pdf=""
remove_pdf() { [ -n "$pdf" ] && rm -f "$pdf"; return 0; }
trap 'remove_pdf; cleanup' EXIT
start_pdf_queue "TavruneE2E$$"
start_xvfb

design="$tmp/e2e.tvd"
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$design" 2>/dev/null

near() { [ $(( $1 - $2 )) -le "$3" ] && [ $(( $2 - $1 )) -le "$3" ]; }

# The design on the command line: no start-up question. The queue is the
# default printer.
PRINTER="$queue" start_program print-program.log "$build/bin/TavruneLite" "$design"
main=$(wait_window 'e2e\.tvd')
[ -n "$main" ] || fail "the design did not open"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
# The preview: the window's right part, beside the 330-pixel step column.
preview() { convert "$art/$1.png" -crop "$((WIDTH - 330))x$HEIGHT+$((X + 330))+$Y" +repage "$tmp/$1-preview.png"; echo "$tmp/$1-preview.png"; }

# The print page. An uncalibrated printer opens step 1 only: close it, then
# open step 2 (both CDs are pressed), release CD 2, open step 3.
xdotool mousemove --window "$main" 155 28 click 1
sleep 0.5
shot print-1-page
xdotool mousemove --window "$main" 165 43 click 1
sleep 0.3
xdotool mousemove --window "$main" 165 71 click 1
sleep 0.3
shot print-2-faces
# Blue: CD 2's square and the guide lines of the discs shown.
read -r _ both _ _ <<<"$(colour_box "$(preview print-2-faces)" '#0000ff')" || fail "no disc on the preview"
xdotool mousemove --window "$main" 177 113 click 1
sleep 0.3
xdotool mousemove --window "$main" 165 261 click 1
sleep 0.4
shot print-3-cd1
cd1=$(preview print-3-cd1)
[ -n "$(colour_box "$cd1" '#ff0000')" ] || fail "CD 1 is not on the preview"
read -r _ one _ _ <<<"$(colour_box "$cd1" '#0000ff')" || fail "no disc on the preview"
[ $((one * 10)) -lt $((both * 6)) ] || fail "CD 2 is still on the preview ($one of $both rows of blue)"

# Print: the print dialog with the queue chosen, accepted with Return.
xdotool mousemove --window "$main" 81 294 click 1
dialog=$(wait_window '^Print')
[ -n "$dialog" ] || fail "no print dialog"
sleep 0.5
shot print-4-dialog
xdotool windowfocus --sync "$dialog"
xdotool key Return
# The print dialog offers the queue's own paper (A4), but the edition's
# Letter stays, so there is no paper question; should one come, it is
# answered OK with Return and the page checks below fail.
question=""
for _ in $(seq 50); do
    question=$(xdotool search --onlyvisible --name '^Warning: confirm papertype' 2>/dev/null | head -1 || true)
    [ -n "$question" ] && break
    sleep 0.1
done
if [ -n "$question" ]; then
    sleep 0.3
    shot print-5-question
    xdotool windowfocus --sync "$question"
    xdotool key Return
fi

# The finished job's PDF.
pdf=$(queue_pdf)
[ -n "$pdf" ] || fail "the queue finished no job, or its PDF is not in $HOME/PDF"
sleep 0.3
shot print-6-printed
pdftoppm -r 150 -png -f 1 -l 1 -singlefile "$pdf" "$art/print-page1"
page="$art/print-page1.png"
read -r pw ph <<<"$(identify -format '%w %h' "$page")"
# Letter at 150 dpi.
near "$pw" 1275 2 && near "$ph" 1650 2 || fail "the page is $pw x $ph, not Letter"
# CD 1's red square: 14 mm wide, 88 and 76 mm from the corner of CD 1's
# bleed square, which sits at (8.5, 11) mm on the Letter sheet; the queue
# has no margins, so the sheet starts at the paper's corner.
read -r w h x y <<<"$(colour_box "$page" '#ff0000' 20)" || fail "CD 1's red square is not on the page"
mm() { awk -v v="$1" 'BEGIN { printf "%d", v * 150 / 25.4 + 0.5 }'; }
near "$w" "$(mm 14)" 3 && near "$h" "$(mm 14)" 3 || fail "the red square is $w x $h"
near "$x" "$(mm 96.5)" 2 && near "$y" "$(mm 87)" 2 || fail "the red square is at $x,$y"
[ -z "$(colour_box "$page" '#0000ff' 20)" ] || fail "CD 2 was printed"
[ -z "$question" ] || fail "the paper question came although the edition's Letter stayed"
echo "print: passed"
