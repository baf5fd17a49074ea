#!/usr/bin/env bash
# Builds the tests whose work runs on threads (the run engine, the preview, the journal,
# the replacement, the runs without a window) with ThreadSanitizer, in a build folder of
# their own, and runs them. A data race fails the test that met it.
#
# Usage: scripts/tsan.sh [TEST...]       (default: every test below)
#   TOLVAN_TSAN_BUILD   build folder (default build-tsan)
#
# Qt itself is not built with ThreadSanitizer: scripts/tsan.supp names the reports
# that stand inside Qt alone, each with why. The window's tests (test_preview_window,
# test_text_replace, test_code_replace, test_undo_report, test_faults, test_killed_run)
# may be named too; there Qt's own threads (its thread pool, the file system model's
# gatherer) meet the main thread inside Qt, through locks it cannot see, hundreds of
# times a test: no frame of ours does the access.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TOLVAN_TSAN_BUILD:-$ROOT/build-tsan}
TESTS=(test_filerun test_preview test_journal test_applypairs test_textreplace test_runswithoutwindow)
(($#)) && TESTS=("$@")

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [[ ! -f $BUILD/CMakeCache.txt ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVAN_SANITIZE=thread \
        "${launcher[@]}" >/dev/null
fi
# The program itself too: test_runswithoutwindow starts it.
cmake --build "$BUILD" --target tolvan_RTF "${TESTS[@]}" -j"$(nproc)"

# halt_on_error=0: every race of a test is reported, then the test fails (exitcode).
export TSAN_OPTIONS="suppressions=$ROOT/scripts/tsan.supp halt_on_error=0 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
pattern="^($(IFS='|'; echo "${TESTS[*]}"))\$"
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest -R "$pattern" --output-on-failure -j"$(nproc)"
