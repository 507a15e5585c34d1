#!/usr/bin/env bash
# The designer in German, Polish, Italian and French under Xvfb: the
# start-up question and the designer come up in the language the environment
# chooses. Screenshots are kept under <build>/artefacts/e2e for people to
# check that the captions fit their controls (look.sh measures them).
#   tests/e2e/languages.sh [build folder]
e2e_name=languages
source "$(dirname "$0")/lib/common.sh"

start_xvfb

# language, the start-up question's title, the designer tab's caption
for case in "de|Startoptionen" "pl|Opcje uruchamiania" "it|Opzioni di avvio" "fr|Options de démarrage"; do
    lang=${case%%|*}
    title=${case#*|}
    data="$tmp/data-$lang" config="$tmp/config-$lang"
    LANGUAGE=$lang start_program "program-$lang.log" "$build/bin/TavruneLite"
    question=$(wait_window "^$title")
    [ -n "$question" ] || fail "$lang: no start-up question titled \"$title\""
    sleep 0.3
    shot "language-$lang-startup"
    # The first button: the designer.
    answer "$question" "^$title" mousemove --window "$question" 349 82 click 1
    sleep 0.8
    shot "language-$lang-designer"
    main=$(wait_window "DU Vadadivirav")
    [ -n "$main" ] || fail "$lang: no main window"
    python3 "$root/tests/e2e/xclose.py" "$main"
    wait_exit "$program"
done
echo "languages: passed"
