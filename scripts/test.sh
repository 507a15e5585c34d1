#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless:
#  0. the formatting check: clang-format --dry-run over the tracked C++
#     sources with the project's .clang-format;
#  1. the normal build and every test, then the end-to-end scripts that run
#     the real programs under Xvfb (tests/e2e);
#  2. every test but the real print queue's again under AddressSanitizer and
#     UndefinedBehaviorSanitizer
#     (hostile design files, pictures, streams, clipboard data), the
#     window's with leak detection;
#  3. the folder-watcher and thumbnail-worker tests under ThreadSanitizer;
#  4. each libFuzzer target for a bounded time (clang build).
# Set TAVRUNE_QUICK=1 to run only steps 0 and 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tavrune-runtime.XXXXXX)}

"$root/scripts/setup.sh"

echo "== formatting"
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
[ "$checked" -gt 0 ] || { echo "== FAILED: formatting: no sources found"; exit 1; }
if ! (cd "$root" && xargs -0 -n 25 -P "$jobs" clang-format --style=file --dry-run --Werror <"$sources"); then
  echo "== FAILED: formatting: the files above differ from .clang-format (clang-format -i <file> formats one)"
  exit 1
fi
rm -f "$sources"
echo "formatting: $checked files as .clang-format has them"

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

echo "== build and test"
"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --no-tests=error --output-on-failure --parallel "$jobs" --timeout 300) | tee "$root/build/ctest.log"
total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$root/build/ctest.log" | tail -n 1)

echo "== end-to-end (the real program under Xvfb)"
e2e=0
for script in "$root"/tests/e2e/*.sh; do
  bash "$script" "$root/build"
  e2e=$((e2e + 1))
done
total=$((total + e2e))

if [ "${TAVRUNE_QUICK:-0}" = 1 ]; then
  echo "tests: ${total} passed, 0 failed"
  exit 0
fi

echo "== address and undefined-behaviour sanitizers"
"$root/scripts/build.sh" "$root/build-asan" -DTAVRUNE_SANITIZE=address,undefined -DTAVRUNE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --no-tests=error --output-on-failure --parallel "$jobs" --timeout 600 -R '^(platform|model|components|single-edition)[.]')
# The window's tests with leak detection on: every object the editor, the
# wizard and the tools remove must be freed once. (Printing through the real
# queue is left to the first stage.)
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --no-tests=error --output-on-failure --parallel "$jobs" --timeout 600 -R '^app[.]' -E 'CupsPrint')

# The folder watchers and the thumbnail worker run threads of their own.
watcher_tests=$(cd "$root/tests" && ls components/*Watcher*Test.cpp components/*Worker*Test.cpp 2>/dev/null || true)
if [ -n "$watcher_tests" ]; then
  echo "== thread sanitizer"
  cmake -S "$root" -B "$root/build-tsan" -G Ninja -DTAVRUNE_SANITIZE=thread -DTAVRUNE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
  targets=()
  for t in $watcher_tests; do targets+=("components_$(basename "$t" .cpp)"); done
  cmake --build "$root/build-tsan" --parallel "$jobs" --target "${targets[@]}"
  (cd "$root/build-tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --no-tests=error --output-on-failure --timeout 300 -R 'Watcher|Worker')
fi

fuzzers=$(cd "$root/fuzz" && ls *Fuzz.cpp 2>/dev/null | sed 's/\.cpp$//' || true)
if [ -n "$fuzzers" ]; then
  echo "== fuzzers"
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DTAVRUNE_FUZZ=ON -DTAVRUNE_WERROR=OFF \
    -DTAVRUNE_TESTS=OFF -DTAVRUNE_BENCH=OFF -DTAVRUNE_SANITIZE=address,undefined >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$root/build-fuzz" --parallel "$jobs" --target $fuzzers
  pids=()
  for f in $fuzzers; do
    corpus="$root/build-fuzz/corpus/$f"
    mkdir -p "$corpus"
    [ -d "$root/fuzz/corpus/$f" ] && cp -r "$root/fuzz/corpus/$f/." "$corpus/"
    ASAN_OPTIONS=detect_leaks=0 "$root/build-fuzz/fuzz/$f" -max_total_time="${TAVRUNE_FUZZ_SECONDS:-60}" \
      -rss_limit_mb=2048 -artifact_prefix="$root/build-fuzz/$f-" "$corpus" >"$root/build-fuzz/$f.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  i=0
  for f in $fuzzers; do
    if ! wait "${pids[$i]}"; then
      echo "fuzzer $f found a failure:"; tail -n 40 "$root/build-fuzz/$f.log"; failed=1
    else
      echo "fuzzer $f: $(grep -E '^Done|#[0-9]+.*DONE' "$root/build-fuzz/$f.log" | tail -n 1)"
    fi
    i=$((i + 1))
  done
  [ "$failed" = 0 ]
fi
echo "== all test stages passed"
echo "tests: ${total} passed, 0 failed"
