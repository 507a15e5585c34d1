#!/usr/bin/env bash
# Installs what is missing, builds the two programs, and starts one: the
# label designer, or with "single" as the first argument the single-edition
# program. The other arguments go to the program (a design file to open).
#   scripts/run.sh [single] [design.tvd]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=TavruneLite
if [ "${1:-}" = single ]; then
  program=CDCoverwrightVudo
  shift
fi
"$root/scripts/setup.sh"
# The two programs only: the tests, benchmarks and tools are built by
# scripts/test.sh.
"$root/scripts/build.sh" "$root/build" --target TavruneLite CDCoverwrightVudo
exec "$root/build/bin/$program" "$@"
