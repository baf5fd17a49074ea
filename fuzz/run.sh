#!/bin/sh
# Builds the fuzz targets and runs one: fuzz/run.sh NAME SECONDS [LIBFUZZER OPTION...]
# NAME with or without its fuzz_ prefix (rtf_reader, fuzz_rtf_reader); options given
# after SECONDS come last and win, e.g. -report_slow_units=1 -timeout=5.
# Findings go to build-fuzz/findings/NAME; copy reproducers into tests/data/<area>/fuzz/.
set -eu
usage="usage: run.sh NAME SECONDS [LIBFUZZER OPTION...]"
name=${1:?$usage}
seconds=${2:?$usage}
shift 2
case $name in
  fuzz_*) ;;
  *) name=fuzz_$name ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_BUILD_DIR:-$here/../build-fuzz}
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target "$name" -j2
corpus=$build/corpus/$name
findings=$build/findings/$name
mkdir -p "$corpus" "$findings"
# Seeds: the shared RTF documents for the RTF targets, the project's fixtures otherwise.
seeds="$here/seeds/$name"
case $name in
  fuzz_rtf_*) seeds="$seeds $here/../../shared/corpus $here/../../shared/templates $here/../tests/data/rtf" ;;
esac
existing=""
for dir in $seeds; do [ -d "$dir" ] && existing="$existing $dir"; done
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
"$build/$name" "$corpus" $existing -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 \
  -max_len=262144 -artifact_prefix="$findings/" -print_final_stats=1 "$@"
