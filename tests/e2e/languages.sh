#!/usr/bin/env bash
# The designer in German and in Polish under Xvfb: the start-up question and
# the designer come up in the language the environment chooses. Screenshots
# are kept under <build>/artefacts/e2e for people to check that the captions
# fit their controls.
#   tests/e2e/languages.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
art="$build/artefacts/e2e"
mkdir -p "$art"
tmp=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "languages: $*" >&2; exit 1; }

n=91
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$n"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# language, the start-up question's title, the designer tab's caption
for case in "de|Startoptionen" "pl|Opcje uruchamiania"; do
    lang=${case%%|*}
    title=${case#*|}
    LANGUAGE=$lang TAVRUNE_DATA_DIR="$tmp/data-$lang" XDG_CONFIG_HOME="$tmp/config-$lang" QT_QPA_PLATFORM=xcb \
        "$build/bin/TavruneLite" >"$art/program-$lang.log" 2>&1 &
    program=$!
    pids+=($program)
    question=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title" 2>/dev/null | head -1)
    [ -n "$question" ] || fail "$lang: no start-up question titled \"$title\""
    sleep 0.3
    import -window root "$art/language-$lang-startup.png"
    # The first button: the designer.
    xdotool mousemove --window "$question" 349 124 click 1
    sleep 0.8
    import -window root "$art/language-$lang-designer.png"
    main=$(xdotool search --onlyvisible --name "DU Vadadivirav" | head -1)
    [ -n "$main" ] || fail "$lang: no main window"
    python3 "$root/tests/e2e/xclose.py" "$main"
    for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program" 2>/dev/null && fail "$lang: the program did not close"
    wait "$program" || fail "$lang: the program exited with an error"
done
echo "languages: passed"
