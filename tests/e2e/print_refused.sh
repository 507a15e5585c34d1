#!/usr/bin/env bash
# The real program prints to a CUPS queue of the PDF printer that refuses
# jobs (cupsreject): the print error box comes (its words, which name the
# cause, are checked by tests/app/CupsPrintTest.cpp; here they show on the
# screenshot) and the queue gets no job. Then the queue is removed while the
# print dialog shows: the box comes again and the program goes on.
# Screenshots are kept under <build>/artefacts/e2e.
#   tests/e2e/print_refused.sh [build folder]
e2e_name=print_refused
source "$(dirname "$0")/lib/common.sh"
start_pdf_queue "TavruneRefusedE2E$$"
start_xvfb
cupsreject "$queue"

design="$tmp/e2e.tvd"
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$design" 2>/dev/null
PRINTER="$queue" start_program print-refused-program.log "$build/bin/TavruneLite" "$design"
wait_design 'e2e\.tvd'
open_print_step3

# Print, and the print dialog's Print; $1 runs while the dialog shows. The
# box that follows is kept as the screenshot $2 and closed.
print_until_box() {
    local dialog box=""
    open_print_dialog
    "$1"
    xdotool windowfocus --sync "$dialog"
    xdotool key Return
    # The box bears the program's title; the main window shows the design's.
    for _ in $(seq 100); do
        box=$(xdotool search --onlyvisible --name '^DU Vadadivirav Ivaz version 1\.5$' 2>/dev/null | grep -vx "$main" | head -1 || true)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no print error box after printing ($2)"
    sleep 0.3
    shot "$2"
    answer "$box" '^DU Vadadivirav Ivaz version 1\.5$' key Return
}

nothing() { :; }
print_until_box nothing print-refused-1-box
[ -z "$(lpstat -W all -o "$queue" 2>/dev/null)" ] || fail "the refusing queue holds a job"

remove_queue() { lpadmin -x "$queue"; }
print_until_box remove_queue print-refused-2-removed
queue=""
kill -0 "$program" || fail "the program ended"
echo "print_refused: passed"
