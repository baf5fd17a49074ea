#!/usr/bin/env bash
# Fails when a C++ file of the repository drifts from .clang-format (checks, never rewrites).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
mapfile -t files < <(git ls-files "*.cpp" "*.h")
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files follow .clang-format"
