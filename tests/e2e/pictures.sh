#!/usr/bin/env bash
# The real designer under Xvfb, driven by real X input (xdotool), with a
# clipart folder holding a GIF picture and a FIFO named like a picture:
# the GIF gets a tile showing its picture, the FIFO gets none, and a
# double-click on the GIF tile puts the picture on the label at once.
# Screenshots are kept under <build>/artefacts/e2e.
#   tests/e2e/pictures.sh [build folder]
e2e_name=pictures
source "$(dirname "$0")/lib/common.sh"

start_xvfb

mkdir -p "$tmp/data/Cliparts"
# Red with a white bottom-left pixel: a clipart is drawn without the
# colour of that pixel.
convert -size 40x40 xc:red -fill white -draw "point 0,39" "$tmp/data/Cliparts/red.gif"
mkfifo "$tmp/data/Cliparts/pipe.png"

# Pure red pixels inside a region of a screenshot ("WxH+X+Y").
red_in() { colour_count "$art/$1.png" "$2" "#ff0000"; }

start_program pictures-program.log "$build/bin/TavruneLite"

go_to_designer
xdotool mousemove --window "$main" 122 80 click 1        # the Clipart tab
sleep 0.8
shot pictures-1-tiles
panel="250x350+$((wx + 10))+$((wy + 135))"
view="520x490+$((wx + 277))+$((wy + 60))"
[ "$(red_in pictures-1-tiles "$panel")" -gt 1000 ] || fail "the GIF tile shows no picture"
[ "$(red_in pictures-1-tiles "$view")" -eq 0 ] || fail "the label shows red before the double-click"
# One tile only, centred in the panel's first row: the FIFO is not listed.
kill -0 "$program" || fail "the program ended"
xdotool mousemove --window "$main" 133 169 click --repeat 2 --delay 80 1
sleep 1
shot pictures-2-used
[ "$(red_in pictures-2-used "$view")" -gt 100 ] || fail "the GIF did not become a clipart on the label"
echo "pictures: passed"
