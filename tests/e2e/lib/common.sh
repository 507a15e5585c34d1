# Shared by the end-to-end scripts, sourced after setting e2e_name: the
# build folder (first argument), the artefacts folder, a temporary folder and
# the processes to stop on exit, failing with a message, and a private Xvfb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
art="$build/artefacts/e2e"
mkdir -p "$art"
tmp=$(mktemp -d)
pids=()
queue=""
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    [ -n "$queue" ] && lpadmin -x "$queue" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "$e2e_name: $*" >&2; exit 1; }

# Starts Xvfb on a display nobody uses and points DISPLAY at it.
start_xvfb() {
    for tool in Xvfb xdotool import; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
    done
    local n=91
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=":$n"
    for _ in $(seq 150); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start on :$n"
}

# Creates a print queue of the PDF printer named $1 (removed on exit),
# starting the spooler when none runs. cups-pdf writes to ~/PDF.
start_pdf_queue() {
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    command -v lpadmin >/dev/null && [ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] &&
        command -v pdftoppm >/dev/null || "$root/scripts/setup.sh" >/dev/null
    if ! lpstat -r 2>/dev/null | grep -q "scheduler is running"; then
        $sudo cupsd
        for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q "scheduler is running" && break; sleep 0.1; done
    fi
    queue=$1
    lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
        fail "could not create the print queue"
}

# The PDF that the PDF printer wrote for the first finished job of the
# queue start_pdf_queue made (by its job number, so that a PDF another
# queue writes meanwhile is never taken): its path, or nothing when no job
# finished within a minute or its PDF did not appear.
queue_pdf() {
    local job="" file=""
    for _ in $(seq 600); do
        job=$(lpstat -W completed -o "$queue" 2>/dev/null | sed -n "s/^$queue-\([0-9]*\) .*/\1/p" | head -1)
        [ -n "$job" ] && break
        sleep 0.1
    done
    [ -n "$job" ] || return 0
    for _ in $(seq 100); do
        file=$(ls "$HOME"/PDF/*job_"$job".pdf 2>/dev/null | head -1 || true)
        [ -n "$file" ] && break
        sleep 0.1
    done
    echo "$file"
}

# "W H X Y" of what ImageMagick's -trim kept, from its info: line on the
# standard input; nothing when it kept nothing.
trim_box() { sed -n 's/.* \([0-9]*\)x\([0-9]*\) [0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\) .*/\1 \2 \3 \4/p'; }

# The bounding box of the pixels near one colour (fuzz $3 %) in an image
# file: "W H X Y", or nothing.
colour_box() {
    convert "$1" -fuzz "${3:-0}%" -fill white +opaque "$2" -fill black -opaque "$2" -trim info: 2>/dev/null | trim_box
}

# How many pixels of exactly one colour lie in a region ("WxH+X+Y") of an
# image file.
colour_count() {
    convert "$1" -crop "$2" +repage -fill white +opaque "$3" -format "%[fx:int(w*h*(1-mean))]" info:
}

# A screenshot of the whole display, kept as an artefact.
shot() { import -window root "$art/$1.png"; }

# Starts a program (the command from $2 on) on the display with the data
# folder $data and the settings under $tmp/config (or $config), its output
# added to the artefact log $1; sets $program and stops it on exit. Put
# further variables (PRINTER, LANGUAGE) before the call.
data="$tmp/data"
start_program() {
    local log=$1
    shift
    TAVRUNE_DATA_DIR="$data" XDG_CONFIG_HOME="${config:-$tmp/config}" QT_QPA_PLATFORM=xcb "$@" >>"$art/$log" 2>&1 &
    program=$!
    pids+=($program)
}

# The first visible window whose title matches, waiting up to 20 s (empty
# when none came), once its place and size have settled: a window is mapped
# before it has its final geometry, and clicks go by its position.
wait_window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] || return 0
    wait_window_id "$id"
}

# Waits until the window with the given id keeps its place and size, then
# prints the id.
wait_window_id() {
    local id=$1 last="" now
    for _ in $(seq 50); do
        now=$(xdotool getwindowgeometry "$id" 2>/dev/null || true)
        [ -n "$now" ] && [ "$now" = "$last" ] && break
        last=$now
        sleep 0.2
    done
    echo "$id"
}

# Answers the window $1 (whose title matches $2) with real X input, the
# xdotool command from $3 on, and gives the input again while the window
# still shows 5 s later: on a loaded machine a window just shown may not take
# the first key or click it gets yet.
answer() {
    local id=$1 title=$2
    shift 2
    for try in 1 2 3 4; do
        [ "$try" = 1 ] || echo "$e2e_name: \"$title\" still shows; the input again" >&2
        timeout 10 xdotool windowfocus --sync "$id" 2>/dev/null || true
        xdotool "$@"
        for _ in $(seq 50); do
            xdotool search --onlyvisible --name "$title" 2>/dev/null | grep -qx "$id" || return 0
            sleep 0.1
        done
    done
    fail "the window \"$title\" did not take the input: $*"
}

# Waits for a program to end by itself and checks that it ended well.
wait_exit() {
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$1" 2>/dev/null && fail "the program did not exit"
    wait "$1" || fail "the program exited with an error"
}

# Answers the designer's start-up question with "Go to Designer" and waits
# for the main window: sets $main and its place on the screen, $wx $wy.
go_to_designer() {
    local question
    question=$(wait_window '^Start options')
    [ -n "$question" ] || fail "no start-up question"
    sleep 0.3
    answer "$question" '^Start options' mousemove --window "$question" 349 82 click 1    # "Go to Designer"
    main=$(wait_window "DU Vadadivirav")
    [ -n "$main" ] || fail "no main window"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
    wx=$X
    wy=$Y
}

# Answers the single edition's start-up question ("New Design") with Go to
# Designer and waits for the main window: sets $main.
go_to_single_designer() {
    local question
    question=$(wait_window '^New Design')
    [ -n "$question" ] || fail "no start-up question"
    sleep 0.3
    answer "$question" '^New Design' key alt+g
    main=$(wait_window '^DU Vadadivirav Ivaz')
    [ -n "$main" ] || fail "no main window"
    sleep 0.4
}

# In the single edition's designer: the Text tab, New Text, and the line $1
# typed into it.
single_new_text() {
    xdotool mousemove --window "$main" 201 81 click 1
    sleep 0.3
    xdotool mousemove --window "$main" 41 117 click 1
    sleep 0.3
    xdotool type --delay 20 "$1"
    sleep 0.3
}

# Waits for the designer to show the design given on its command line, the
# window's title matching $1: sets $main.
wait_design() {
    main=$(wait_window "$1")
    [ -n "$main" ] || fail "the design did not open"
    sleep 0.5
}

# The designer's Save button, and the save dialog it brings: sets $dialog.
open_save_dialog() {
    xdotool mousemove --window "$main" 103 23 click 1
    dialog=$(wait_window '^Save Deru CD Coverwright File')
    [ -n "$dialog" ] || fail "no save dialog"
    sleep 0.3
}

# The designer's print page for a design of e2e_MakeDesign (both CDs used)
# on a printer never calibrated, which opens step 1 alone: step 1 closed,
# step 2 opened (both CDs pressed), then step 3.
open_print_step3() {
    xdotool mousemove --window "$main" 155 28 click 1
    sleep 0.5
    xdotool mousemove --window "$main" 165 43 click 1
    sleep 0.3
    xdotool mousemove --window "$main" 165 71 click 1
    sleep 0.3
    xdotool mousemove --window "$main" 165 261 click 1
    sleep 0.4
}

# Step 3's Print on the designer's print page, and the print dialog it
# brings: sets $dialog.
open_print_dialog() {
    xdotool mousemove --window "$main" 81 294 click 1
    dialog=$(wait_window '^Print$')
    [ -n "$dialog" ] || fail "no print dialog"
    sleep 0.5
}

# "W H X Y" of a window.
window_geometry() {
    xdotool getwindowgeometry "$1" |
        sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p; s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' |
        tr '\n' ' ' | awk '{print $3, $4, $1, $2}'
}

# The name of the pointer's cursor shape.
cursor() { python3 "$root/tests/e2e/xcursor.py"; }

# The first visible window whose title matches, at once: its id, or nothing.
showing() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }

# Waits up to $2 tenths of a second until no visible window's title matches
# $1; false when one still shows.
wait_gone() {
    for _ in $(seq "$2"); do
        [ -z "$(showing "$1")" ] && return 0
        sleep 0.1
    done
    [ -z "$(showing "$1")" ]
}

# Presses Escape in the window $1, then waits as wait_gone does for windows
# whose title matches $2 to go, up to $3 tenths of a second.
escape_gone() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key Escape
    wait_gone "$2" "$3"
}

# Waits up to $2 s for a box whose title matches $1 while noting whether the
# pointer left the cursor $idle before it showed; sets $box_id (empty when
# none came) and $busy_before_box (yes or empty).
wait_busy_box() {
    busy_before_box=""
    box_id=""
    local until=$((SECONDS + $2))
    while [ "$SECONDS" -lt "$until" ]; do
        box_id=$(showing "$1")
        [ -n "$box_id" ] && break
        [ "$(cursor)" != "$idle" ] && busy_before_box=yes
        sleep 0.02
    done
}
