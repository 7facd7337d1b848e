#!/usr/bin/env bash
# Installs what is missing, builds and starts the configurator: the current
# program, or with --early the earlier one. Further arguments go to the
# program (e.g. /KELNOR).
set -euo pipefail
cd "$(dirname "$0")/../.."
target=QM4870V_D
program=build/configurator/QM4870V_D
if [ "${1:-}" = "--early" ]; then
  shift
  target=QM4870V_D_early
  program=build/configurator-early/QM4870V_D_early
fi
tools/scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build "$target"
exec "$program" "$@"
