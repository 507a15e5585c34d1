#!/usr/bin/env bash
# Without any print queue the real program prints to a PDF file. In a home
# without a Documents folder (as on many a fresh account) the print dialog
# proposes Labels.pdf in the home folder, and accepted as it stands with
# Return, the page lands there. The print scheduler is out of reach for the
# program alone (CUPS_SERVER names a socket nobody serves), so the machine's
# queues stay out of it. Screenshots and the rendered page are kept under
# <build>/artefacts/e2e.
#   tests/e2e/print_file.sh [build folder]
e2e_name=print_file
source "$(dirname "$0")/lib/common.sh"
start_xvfb
command -v pdftoppm >/dev/null || fail "pdftoppm is not installed (scripts/setup.sh installs it)"

design="$tmp/e2e.tvd"
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$design" 2>/dev/null
home="$tmp/home"
mkdir -p "$home"

HOME="$home" CUPS_SERVER="$tmp/no-scheduler.sock" start_program print-file-program.log "$build/bin/TavruneLite" "$design"
wait_design 'e2e\.tvd'

# The print page at step 3, and print.
open_print_step3
open_print_dialog
shot print-file-1-dialog
xdotool windowfocus --sync "$dialog"
xdotool key Return

# The PDF, complete once pdfinfo reads it.
pdf="$home/Labels.pdf"
for _ in $(seq 300); do
    [ -s "$pdf" ] && pdfinfo "$pdf" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 0.3
shot print-file-2-printed
[ -s "$pdf" ] || fail "no PDF in the home folder ($(ls -A "$home" | tr '\n' ' '))"
pdfinfo "$pdf" >/dev/null 2>&1 || fail "$pdf is not a whole PDF"
[ ! -e "$home/Documents" ] || fail "a Documents folder was made"
pdftoppm -r 50 -png -f 1 -l 1 -singlefile "$pdf" "$art/print-file-page1"
page="$art/print-file-page1.png"
[ -n "$(colour_box "$page" '#ff0000' 20)" ] || fail "CD 1's red square is not on the page"
[ -n "$(colour_box "$page" '#0000ff' 20)" ] || fail "CD 2's blue square is not on the page"
echo "print_file: passed"
