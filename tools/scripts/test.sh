#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# With --sanitize the build uses AddressSanitizer and UBSan (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/scripts/setup-deps.sh
dir=build
opts=(-DCMAKE_BUILD_TYPE=Debug -DQM_WARNINGS_AS_ERRORS=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  opts+=(-DQM_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
export QT_QPA_PLATFORM=offscreen
cmake -S . -B "$dir" -G Ninja "${opts[@]}"
ninja -C "$dir"
jobs=$(nproc)
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
