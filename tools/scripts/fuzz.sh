#!/usr/bin/env bash
# Builds the libFuzzer programs (fuzz/) with clang, AddressSanitizer, UBSan
# and bounds-checked containers in build-fuzz/, and runs each for a bounded
# time from its committed seeds (fuzz/corpus/<target>/); what a run learns
# stays in build-fuzz/corpus/<target>/. Installs clang and its sanitizer and
# fuzzer runtime when they are missing.
#
#   tools/scripts/fuzz.sh [--seconds N]   N seconds per target (default 15)
#
# An input that fails a target is saved in build-fuzz/findings/<target>/ and
# the script fails. Copy the input to fuzz/regressions/<target>/: the normal
# suite then replays it (fuzz.FuzzReplay.*) until the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=15
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    *) echo "usage: $0 [--seconds N]" >&2; exit 2 ;;
  esac
done
tools/scripts/setup-deps.sh

# clang with the fuzzer runtime: try to link an empty fuzz target.
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe_dir/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe_dir/probe.cpp" -o "$probe_dir/probe" 2>/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi

export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQM_FUZZ=ON >/dev/null
ninja -C build-fuzz fuzz_programs

# Qt's own caches and the components and windows the targets keep live as
# long as the program: leaks are not looked for (libFuzzer's own leak check
# would only cost time).
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in mb_receive window_answer early_window_answer settings_readback profile_file settings_number; do
  mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings/$target"
  # Input lengths: an answer record is under 100 bytes (longer answers are
  # read up to it; the link's long frames are mb_receive's), a settings file
  # a few lines; mb_receive stretches an input past a buffer when it asks
  # for that (see mb_receive.cpp), which keeps its other inputs short.
  case "$target" in
    window_answer|early_window_answer|settings_readback) max_len=512 ;;
    profile_file|mb_receive) max_len=1024 ;;
    *) max_len=4096 ;;
  esac
  echo "== fuzz_$target: $seconds s"
  if ! "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" -detect_leaks=0 -timeout=10 \
      -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target/" \
      "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>"build-fuzz/fuzz_$target.log"; then
    status=1
    tail -n 40 "build-fuzz/fuzz_$target.log"
    echo "== fuzz_$target FAILED; the input is in build-fuzz/findings/$target/"
    continue
  fi
  grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)|cov: " \
    "build-fuzz/fuzz_$target.log" | tail -n 5
done
exit $status
