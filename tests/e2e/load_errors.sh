#!/usr/bin/env bash
# A design that cannot be opened, given on the command line of the real
# programs under Xvfb with German chosen (LANGUAGE=de) on a machine whose C
# library speaks only C (LC_ALL=C): the designer's box is German, caption,
# text and buttons; the single edition's is English. Each box is answered
# with a real key press. Screenshots of the boxes are kept under
# <build>/artefacts/e2e; the texts themselves are checked headless
# (LoadErrorBox tests).
#   tests/e2e/load_errors.sh [build folder]
e2e_name=load_errors
source "$(dirname "$0")/lib/common.sh"
start_xvfb

printf 'Remember the milk.\n' >"$tmp/note.tvd"

# program, its box's caption, the design, the screenshot's name
for case in "TavruneLite|Dateifehler|weg.tvd|load-error-de-missing" \
            "TavruneLite|Dateifehler|note.tvd|load-error-de-note" \
            "CDCoverwrightVudo|File Error|weg.tvd|load-error-single-missing"; do
    IFS='|' read -r name caption design picture <<<"$case"
    LANGUAGE=de LC_ALL=C start_program "$picture.log" "$build/bin/$name" "$tmp/$design"
    box=$(wait_window "^$caption\$")
    [ -n "$box" ] || fail "$name: no box titled \"$caption\" for $design"
    sleep 0.3
    import -window "$box" "$art/$picture.png"
    # Return presses OK, which closes the box.
    answer "$box" "^$caption\$" key Return
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
done
echo "load_errors: passed"
