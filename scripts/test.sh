#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless:
#  0. the formatting check: clang-format --dry-run over the tracked C++
#     sources with the project's .clang-format;
#  1. the normal build (everything: programs, tests, benchmarks, tools) and
#     every test, then the end-to-end scripts that run the real programs
#     under Xvfb (tests/e2e);
#  2. every test but the real print queue's again under AddressSanitizer and
#     UndefinedBehaviorSanitizer
#     (hostile design files, pictures, streams, clipboard data), the
#     window's with leak detection;
#  3. the folder-watcher, thumbnail-worker and aside-work tests under
#     ThreadSanitizer
#     (a clang build of the libraries and those test files only, build-tsan);
#  4. each libFuzzer target for a bounded time, as many at a time as there
#     are processors, every input within a per-input time limit.
# A stage that would run no test, or leave out the tests of a folder of
# tests/ that holds test files, fails the run with a message.
# Stages 2 and 4 share one clang build (build-san: the libraries with the
# sanitizers and the fuzzers' coverage, the tests and the fuzz targets, no
# benchmarks or tools); stage 1's gcc build keeps warnings errors. The
# builds of stages 2 and 3 start at low priority while the stage before
# them runs its tests, so that they take only the processor time the tests
# leave; each is waited for, and checked, before its own tests run. Every
# stage prints its time, and the end a table of them all.
# Set TAVRUNE_QUICK=1 to run only steps 0 and 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tavrune-runtime.XXXXXX)}
quick=${TAVRUNE_QUICK:-0}

started=$(date +%s)
timings=()
# "<minutes>:<seconds>" of a number of seconds.
minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
# "<minutes>:<seconds>" since the time given (seconds since the epoch).
since() { minutes $(($(date +%s) - $1)); }
# Processor seconds (user and system) of the processes this script has
# waited for so far, into cpu: a figure that the machine's other load
# changes less than the elapsed time. (The builtin runs in this shell, not
# in a subshell, so its figures are this shell's.)
cpu_file=$(mktemp)
cpu_now() {
  times >"$cpu_file"
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); print int(u[1] * 60 + u[2] + s[1] * 60 + s[2]) }' "$cpu_file")
}
cpu_now
cpu_mark=$cpu
# Prints and keeps a stage's time, with the processor time used since the
# last stage ended: stage_done <name> <start>.
stage_done() {
  local t used
  t=$(since "$2")
  cpu_now
  used=$(minutes $((cpu - cpu_mark)))
  cpu_mark=$cpu
  echo "== $1: done in $t (processor time $used)"
  timings+=("$(printf '%-48s %6s   processor %6s' "$1" "$t" "$used")")
}

summary() {
  echo "== stage times (elapsed, and processor time of what the stage waited for)"
  [ ${#timings[@]} -gt 0 ] && printf '   %s\n' "${timings[@]}"
  echo "   total: $(since "$started") on $(nproc) processors; load now:$(uptime | sed 's/.*load average://')"
}
# Ends the run with a message naming what failed.
fail() {
  echo "== FAILED: $*"
  summary
  exit 1
}

# Builds that run beside the tests: each in a process group of its own at
# low priority, its output in a log; stopped when the script ends early.
background=()
stop_background() {
  local p
  for p in "${background[@]}"; do kill -TERM -- "-$p" 2>/dev/null || true; done
  rm -f "$cpu_file"
}
trap stop_background EXIT
trap 'exit 130' INT TERM
# start_background <log> <command...>: sets background_pid.
start_background() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  setsid nice -n 19 "$@" >"$log" 2>&1 &
  background_pid=$!
  background+=("$background_pid")
}
# wait_background <pid> <what> <log>: fails with the log's end when the
# job failed.
wait_background() {
  if ! wait "$1"; then
    tail -n 60 "$3"
    fail "$2 (the end of its log, $3, is above)"
  fi
}

# The folders below tests/ that hold test files (tests/<layer>/...Test.cpp):
# each is a layer whose tests every stage that runs all tests must hold.
test_folders() {
  find "$root/tests" -mindepth 2 -name '*Test.cpp' -printf '%P\n' | cut -d/ -f1 | sort -u
}
# The layers (a test's name up to its first dot) of the tests ctest knows in
# a build folder: test_layers <build>.
test_layers() {
  (cd "$1" && ctest -N) | sed -n 's/^ *Test *#[0-9]*: *\([^.]*\)[.].*/\1/p' | sort -u
}
# Fails the run, naming them, when a folder of tests/ has test files but the
# build holds no test of that layer: check_layers <build> <stage>.
check_layers() {
  local have missing=() folder
  have=$(test_layers "$1")
  for folder in $(test_folders); do
    grep -qx -- "$folder" <<<"$have" || missing+=("tests/$folder")
  done
  [ ${#missing[@]} -eq 0 ] ||
    fail "$2: $1 holds no test of ${missing[*]} (is the layer missing from tests/CMakeLists.txt?)"
}

# The thread-sanitizer stage's test files, one pattern (on the path) each:
# every test file whose name holds "Aside", "Watcher" or "Worker" (threaded
# tests join the stage by their name: the aside work of a save and an
# import, a picture read abandoned, the folder watchers, the thumbnail
# worker, a save's write stopped or finished from another thread), and the
# design files' tests, which save through the aside work.
tsan_parts=('/[^/]*Aside[^/]*Test[.]cpp$'
  '/[^/]*(Watcher|Worker)[^/]*Test[.]cpp$'
  '/model/DesignFileTest[.]cpp$')
# Fails the run, naming the pattern, when one of them picks no test file (a
# test renamed or moved would otherwise leave the stage silently).
check_tsan_parts() {
  local part
  for part in "${tsan_parts[@]}"; do
    [ -n "$(find "$root/tests" -name '*Test.cpp' | grep -E -- "$part" || true)" ] ||
      fail "thread sanitizer: no test file matches '$part' (renamed or moved?)"
  done
}

# Runs every fuzz target for its stated time (TAVRUNE_FUZZ_SECONDS, 60 by
# default), at most as many at a time as there are processors, so that
# each gets a processor for all of its time: run_fuzzers <targets...>.
# Fails the run when one finds a failure.
run_fuzzers() {
  local f corpus failed=0
  local -A running=()
  # Waits for one of the running targets and reports it.
  finish_one() {
    local done_pid name status=0
    wait -n -p done_pid "${!running[@]}" || status=$?
    name=${running[$done_pid]}
    unset "running[$done_pid]"
    if [ "$status" -ne 0 ]; then
      echo "fuzzer $name found a failure:"
      tail -n 40 "$san/$name.log"
      failed=1
    else
      echo "fuzzer $name: $(grep -E '^Done|#[0-9]+.*DONE' "$san/$name.log" | tail -n 1)"
    fi
  }
  for f in "$@"; do
    [ ${#running[@]} -lt "$jobs" ] || finish_one
    corpus="$san/corpus/$f"
    mkdir -p "$corpus"
    [ -d "$root/fuzz/corpus/$f" ] && cp -r "$root/fuzz/corpus/$f/." "$corpus/"
    # An input that runs longer than TAVRUNE_FUZZ_INPUT_SECONDS (15 by
    # default) fails the target at once, its input kept as an artefact
    # (libFuzzer's own limit would let it run for 20 minutes first).
    ASAN_OPTIONS=detect_leaks=0 "$san/fuzz/$f" -max_total_time="${TAVRUNE_FUZZ_SECONDS:-60}" \
      -timeout="${TAVRUNE_FUZZ_INPUT_SECONDS:-15}" -rss_limit_mb=2048 -artifact_prefix="$san/$f-" "$corpus" \
      >"$san/$f.log" 2>&1 &
    running[$!]=$f
  done
  while [ ${#running[@]} -gt 0 ]; do finish_one; done
  [ "$failed" = 0 ] || fail "fuzzers"
}

"$root/scripts/setup.sh"

echo "== formatting"
t=$(date +%s)
# The tracked sources; in a copy outside git, every source but the builds'.
sources=$(mktemp)
(
  cd "$root"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
  else
    find . -path './build*' -prune -o -path './.*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
) >"$sources"
checked=$(tr -cd '\0' <"$sources" | wc -c)
[ "$checked" -gt 0 ] || fail "formatting: no sources found"
(cd "$root" && xargs -0 -n 25 -P "$jobs" clang-format --style=file --dry-run --Werror <"$sources") ||
  fail "formatting: the files above differ from .clang-format (clang-format -i <file> formats one)"
rm -f "$sources"
stage_done "0. formatting ($checked files)" "$t"

# The printing tests print through a real CUPS queue of the PDF printer
# (they create and remove the queue themselves): start the scheduler when
# none runs. First pages of the printed PDFs go to build/artefacts.
if ! lpstat -r 2>/dev/null | grep -q "scheduler is running"; then
  echo "== starting the CUPS scheduler"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO cupsd
  for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "scheduler is running" && break
    sleep 0.1
  done
fi
export TAVRUNE_ARTEFACTS="$root/build/artefacts"

echo "== build"
t=$(date +%s)
# Every build of this script keeps line tables only (-g1): failures and
# sanitizer reports still name file and line, and each file compiles in
# about a fifth less time than with full debugging information.
"$root/scripts/build.sh" "$root/build" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" || fail "the build"
stage_done "1. build" "$t"

# The sanitizer build for stages 2 and 4 starts now, beside stage 1's tests.
fuzzers=$(cd "$root/fuzz" && ls *Fuzz.cpp 2>/dev/null | sed 's/\.cpp$//' || true)
san="$root/build-san"
if [ "$quick" != 1 ]; then
  [ -n "$fuzzers" ] || fail "fuzzers: no fuzz target (fuzz/*Fuzz.cpp) found"
  san_targets=(tavrune_tests tavrune_fuzzers)
  san_started=$(date +%s)
  # The libraries and fuzz targets at -O1, which keeps the fuzzers fast and
  # compiles in less time than -O2.
  start_background "$san/build.log" env CC=clang CXX=clang++ "$root/scripts/build.sh" "$san" \
    -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=-g1 -O1" "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" \
    -DTAVRUNE_SANITIZE=address,undefined -DTAVRUNE_FUZZ=ON -DTAVRUNE_WERROR=OFF -DTAVRUNE_BENCH=OFF \
    --target "${san_targets[@]}"
  san_pid=$background_pid
fi

echo "== tests"
t=$(date +%s)
(cd "$root/build" && ctest --no-tests=error --output-on-failure --parallel "$jobs" --timeout 300) |
  tee "$root/build/ctest.log" || fail "tests (stage 1; build/ctest.log)"
total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$root/build/ctest.log" | tail -n 1)
check_layers "$root/build" "tests (stage 1)"
stage_done "1. tests" "$t"

echo "== end-to-end (the real program under Xvfb)"
t=$(date +%s)
e2e=0
broken=()
scripts=("$root"/tests/e2e/*.sh)
[ -e "${scripts[0]}" ] || fail "end-to-end: no script (tests/e2e/*.sh) found"
for script in "${scripts[@]}"; do
  bash "$script" "$root/build" || broken+=("$(basename "$script")")
  e2e=$((e2e + 1))
done
[ ${#broken[@]} -eq 0 ] || fail "end-to-end scripts: ${broken[*]}"
total=$((total + e2e))
stage_done "1. end-to-end ($e2e scripts)" "$t"

if [ "$quick" = 1 ]; then
  summary
  echo "tests: ${total} passed, 0 failed"
  exit 0
fi

echo "== sanitizer build (address, undefined, fuzzer coverage; clang)"
t=$(date +%s)
wait_background "$san_pid" "the sanitizer build" "$san/build.log"
stage_done "2. sanitizer build (waited $(since "$t"))" "$san_started"

# The folder watchers, the thumbnail worker and the aside work of a save
# (and the design files' tests, which save through it) run threads of their
# own; their thread-sanitizer build (those test files only, picked by
# tsan_parts above) starts now, beside stage 2's tests.
check_tsan_parts
tsan_tests=$(IFS='|'; echo "${tsan_parts[*]}")
tsan="$root/build-tsan"
tsan_started=$(date +%s)
start_background "$tsan/build.log" env CC=clang CXX=clang++ "$root/scripts/build.sh" "$tsan" \
  -DTAVRUNE_SANITIZE=thread -DTAVRUNE_WERROR=OFF -DTAVRUNE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  "-DTAVRUNE_TESTS_MATCHING=$tsan_tests" \
  --target tavrune_tests
tsan_pid=$background_pid

echo "== address and undefined-behaviour sanitizers"
t=$(date +%s)
# Every layer's tests: all but the window's here, the window's below; a
# layer the sanitizer build leaves out fails the stage.
check_layers "$san" "sanitizer tests"
(cd "$san" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --no-tests=error --output-on-failure --parallel "$jobs" --timeout 600 -E '^app[.]') ||
  fail "tests under the address and undefined-behaviour sanitizers"
# The window's tests with leak detection on: every object the editor, the
# wizard and the tools remove must be freed once. (Printing through the real
# queue is left to the first stage.)
(cd "$san" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --no-tests=error --output-on-failure --parallel "$jobs" --timeout 600 -R '^app[.]' -E 'CupsPrint') ||
  fail "the window's tests under the sanitizers with leak detection"
stage_done "2. sanitizer tests" "$t"

echo "== thread sanitizer"
t=$(date +%s)
wait_background "$tsan_pid" "the thread-sanitizer build" "$tsan/build.log"
stage_done "3. thread-sanitizer build (waited $(since "$t"))" "$tsan_started"
t=$(date +%s)
(cd "$tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --no-tests=error --output-on-failure --timeout 300) ||
  fail "tests under the thread sanitizer"
stage_done "3. thread-sanitizer tests" "$t"

echo "== fuzzers ($(wc -w <<<"$fuzzers") targets, $jobs at a time)"
t=$(date +%s)
# shellcheck disable=SC2086 # one target a word
run_fuzzers $fuzzers
stage_done "4. fuzzers" "$t"
summary
echo "== all test stages passed"
echo "tests: ${total} passed, 0 failed"
