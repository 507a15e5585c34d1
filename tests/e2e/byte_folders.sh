#!/usr/bin/env bash
# Folders whose names are not valid UTF-8, with the real designer under Xvfb
# and real X input (xdotool): with TAVRUNE_DATA_DIR naming "dat\xe9", the
# design tab shows the design kept there and opens it, and Save goes
# through Qt's own file dialog, which lists that folder, back into it; a
# design there named on the command line opens; a copy of the program in
# "prog\xe9" keeps its data folders beside itself.
# No second folder under the name's decoded text is made. Screenshots are
# kept under <build>/artefacts/e2e/byte_folders-*.png.
#   tests/e2e/byte_folders.sh [build folder]
e2e_name=byte_folders
source "$(dirname "$0")/lib/common.sh"

shot() { import -window root "$art/byte_folders-$1.png"; }
# Everything in the temporary folder but the X server's and the settings'.
entries() { (cd "$tmp" && ls -A | grep -a -v -x -e config | LC_ALL=C sort | tr '\n' ' '); }

start_xvfb
data="$tmp/dat"$'\xe9'
mkdir -p "$data/Audio Designs"
QT_QPA_PLATFORM=offscreen "$build/tests/e2e_MakeDesign" "$data/Audio Designs/mine.tvd" 2>/dev/null
[ -f "$data/Audio Designs/mine.tvd" ] || fail "the design was not made"

start_program byte_folders-program.log "$build/bin/TavruneLite"
question=$(wait_window '^Start options')
[ -n "$question" ] || fail "no start-up question"
answer "$question" '^Start options' key Escape
main=$(wait_window 'DU Vadadivirav')
[ -n "$main" ] || fail "no main window"
sleep 0.5
for folder in "Audio Designs" "Backup Designs" "Game Designs" "Freestyle Designs" "Other Designs" Backgrounds Cliparts; do
    [ -d "$data/$folder" ] || fail "no folder $folder in the data folder"
done
ls "$data/Backgrounds" | grep -q . || fail "no starter pictures in the data folder"

# The "Audio Designs" tab shows the design; its tile (alone in the
# centred row) opens it.
xdotool mousemove --window "$main" 197 565 click 1
sleep 0.8
shot 1-tab
xdotool mousemove --window "$main" 395 140 click 1
opened=$(wait_window 'mine\.tvd')
[ -n "$opened" ] || fail "the design tab did not open the design in the data folder"
sleep 0.3
shot 2-opened

# Save: Qt's own dialog starts in the design's folder and lists it; the
# design saved under another name lands beside it.
xdotool mousemove --window "$opened" 103 23 click 1
dialog=$(wait_window '^Save Deru CD Coverwright File')
[ -n "$dialog" ] || fail "no save dialog"
sleep 0.5
shot 3-savedialog
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type --delay 5 "copy.tvd"
xdotool key Return
saved=$(wait_window 'copy\.tvd')
[ -n "$saved" ] || fail "the save did not name the new file"
[ -f "$data/Audio Designs/copy.tvd" ] || fail "the design was not saved into the data folder: $(entries)"
shot 4-saved
python3 "$root/tests/e2e/xclose.py" "$saved"
wait_exit "$program"
[ "$(entries)" = "dat"$'\xe9'" " ] || fail "another folder was made: $(entries)"

# A design in the folder named on the command line opens at start.
start_program byte_folders-program.log "$build/bin/TavruneLite" "$data/Audio Designs/copy.tvd"
named=$(wait_window 'copy\.tvd')
[ -n "$named" ] || fail "the design named on the command line did not open"
python3 "$root/tests/e2e/xclose.py" "$named"
wait_exit "$program"

# A copy of the program in a folder of such a name keeps its data there.
prog="$tmp/prog"$'\xe9'
mkdir "$prog"
cp "$build/bin/TavruneLite" "$prog/"
env -u TAVRUNE_DATA_DIR TAVRUNE_QUIT_WHEN_SHOWN=1 XDG_CONFIG_HOME="$tmp/config" QT_QPA_PLATFORM=xcb \
    "$prog/TavruneLite" >>"$art/byte_folders-program.log" 2>&1 &
program=$!
pids+=($program)
wait_exit "$program"
for folder in "Audio Designs" "Other Designs" Backgrounds Cliparts; do
    [ -d "$prog/$folder" ] || fail "no folder $folder beside the program: $(ls -A "$prog" | tr '\n' ' ')"
done
[ "$(entries)" = "dat"$'\xe9'" prog"$'\xe9'" " ] || fail "another folder was made: $(entries)"
echo "byte_folders: passed"
