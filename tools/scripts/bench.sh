#!/usr/bin/env bash
# Builds the benchmark programs optimised (build-bench/) and runs them; the
# arguments go to qm4870-bench (--help lists them). --callgrind DIR counts the
# instructions per exchange instead (installs valgrind when it is missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/scripts/setup-deps.sh
if [[ " $* " == *" --callgrind "* ]] && ! command -v valgrind >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends valgrind
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build-bench qm4870-bench qm4870-bench-window >/dev/null
exec build-bench/bench/qm4870-bench "$@"
