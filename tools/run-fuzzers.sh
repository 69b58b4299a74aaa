#!/usr/bin/env bash
# Runs every libFuzzer target of tests/fuzz/ for N seconds on its checked-in seed corpus and
# prints executions, executions per second and findings per target. Exits 1 when any target
# found something (the input is kept under build-fuzz/fuzz-runs/<target>/findings/).
#
#   tools/run-fuzzers.sh [N [TARGET...]]  N seconds per target (default 60); all targets, or the
#                                     ones named (e.g. fuzz_plist)
#   tools/run-fuzzers.sh --self-check shows that undefined behaviour stops the fuzzer with a
#                                     saved input, and that RapidJSON's excused fault does not
#
# Environment: FUZZ_JOBS targets at once (default 4; the targets are independent),
# FUZZ_BUILD build folder (default build-fuzz), FUZZ_RUNS executions after which a target stops
# even before its N seconds (default: no limit).
# The fuzz build is optional, so its compiler packages (clang, libFuzzer) are not in
# tools/debian-packages.txt: this script installs them when they are missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-4}
corpora=$root/tests/fuzz/corpus

usage() {
    echo "usage: $0 [SECONDS [TARGET...] | --self-check]" >&2
    exit 2
}

seconds=60
self_check=0
case "${1:-}" in
    "") ;;
    --self-check) self_check=1 ;;
    *[!0-9]* | 0) usage ;;
    *) seconds=$1 ;;
esac
[[ $# -gt 0 ]] && shift
runs=${FUZZ_RUNS:--1}
[[ $runs =~ ^(-1|[1-9][0-9]*)$ ]] || { echo "FUZZ_RUNS must be a positive number" >&2; exit 2; }
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "FUZZ_JOBS must be a positive number" >&2; exit 2; }

install_packages() {
    local missing=()
    for pkg in clang libclang-rt-dev; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    local sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

targets() {
    local src
    for src in "$root"/tests/fuzz/fuzz_*.cpp; do
        basename "$src" .cpp
    done
}

build_targets() {
    if [[ ! -f $build/CMakeCache.txt ]]; then
        cmake -S "$root" -B "$build" -DBUBBLE_FUZZ=ON -DBUBBLE_TESTS=OFF -DBUBBLE_BENCH=OFF \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    fi
    cmake --build "$build" -j "$jobs" --target "$@" >"$build/fuzz-build.log" 2>&1 ||
        { tail -40 "$build/fuzz-build.log" >&2; echo "fuzz build failed (log: $build/fuzz-build.log)" >&2; exit 2; }
}

# UBSan already aborts on the first error (the build uses -fno-sanitize-recover); the stack
# trace makes the report usable without rerunning.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# One target: a scratch copy of its seeds grows while it runs, so the checked-in corpus stays
# as it is. Leaves the libFuzzer log in $work/log.
run_target() {
    local name=$1 work=$build/fuzz-runs/$1
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/findings"
    if [[ -d $corpora/$name ]]; then
        cp "$corpora/$name"/* "$work/corpus/"
    fi
    local dict=()
    local dict_file=$root/tests/fuzz/${name#fuzz_}.dict
    [[ -f $dict_file ]] && dict=(-dict="$dict_file")
    # A target's own libFuzzer flags, one a line (e.g. -use_value_profile=1).
    local options_file=$root/tests/fuzz/${name#fuzz_}.options
    [[ -f $options_file ]] && mapfile -t -O "${#dict[@]}" dict < <(grep -v '^#' "$options_file")
    local status=0
    "$build/tests/fuzz/$name" -max_total_time="$seconds" -runs="$runs" -print_final_stats=1 \
        -artifact_prefix="$work/findings/" "${dict[@]}" "$work/corpus" >"$work/log" 2>&1 || status=$?
    echo "$status" >"$work/status"
}

stat_of() {
    sed -n "s/^stat::$2: *//p" "$1" | tail -1
}

report() {
    local failed=0 name work findings execs rate status
    printf '%-18s %12s %10s %9s\n' target executions exec/s findings
    for name in "$@"; do
        work=$build/fuzz-runs/$name
        findings=$(find "$work/findings" -type f | wc -l)
        status=$(cat "$work/status")
        execs=$(stat_of "$work/log" number_of_executed_units)
        rate=$(stat_of "$work/log" average_exec_per_sec)
        # A run that stopped for any other reason (it failed to start, ran out of memory
        # before writing an input) also counts as a finding.
        if [[ $status -ne 0 && $findings -eq 0 ]]; then
            findings=1
        fi
        printf '%-18s %12s %10s %9s\n' "$name" "${execs:-?}" "${rate:-?}" "$findings"
        if [[ $findings -ne 0 ]]; then
            failed=1
            echo "  exit status $status; log $work/log" >&2
            find "$work/findings" -type f -printf '  input %p\n' >&2
            grep -m1 -E 'ERROR: |runtime error:' "$work/log" | sed 's/^/  /' >&2 || true
        fi
    done
    return $failed
}

self_check() {
    build_targets fuzz_selfcheck_ub
    local work=$build/fuzz-runs/selfcheck
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/findings"
    local status=0
    "$build/tests/fuzz/fuzz_selfcheck_ub" -max_total_time=120 -artifact_prefix="$work/findings/" \
        "$work/corpus" >"$work/log" 2>&1 || status=$?
    local crash
    crash=$(find "$work/findings" -name 'crash-*' | head -1)
    grep -m1 'runtime error:' "$work/log" || true
    if [[ $status -ne 0 && -n $crash ]] && head -c2 "$crash" | grep -q '^ub$' &&
        grep -q 'ub_canary.cpp:.*applying non-zero offset' "$work/log" &&
        ! grep -q 'rapidjson/internal/stack.h' "$work/log"; then
        echo "self-check passed: the fuzzer stopped on null+offset in our code and saved $crash;"
        echo "RapidJSON's own null+offset in internal/stack.h ran on every input without stopping it"
        return 0
    fi
    echo "self-check FAILED (exit status $status); log $work/log" >&2
    return 1
}

"$root/tools/install-deps.sh"  # the libraries the engine and the game build against
install_packages
if [[ $self_check -eq 1 ]]; then
    self_check
    exit $?
fi

if [[ $# -gt 0 ]]; then
    all=("$@")
    for name in "${all[@]}"; do
        [[ -f $root/tests/fuzz/$name.cpp ]] || { echo "no fuzz target $name in tests/fuzz/" >&2; exit 2; }
    done
else
    mapfile -t all < <(targets)
fi
build_targets "${all[@]}"
echo "Running ${#all[@]} fuzz targets for ${seconds}s each, $jobs at a time"
pids=()
for name in "${all[@]}"; do
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do
        wait -n || true
    done
    run_target "$name" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done
report "${all[@]}"
