#!/usr/bin/env bash
# Builds the picture checker's fuzzer with clang and runs it.
#   run.sh [SECONDS [FLAGS...]]  fuzz for SECONDS (default 30); FLAGS go to
#                                libFuzzer (e.g. -fork=4)
#   run.sh --valgrind            replay the corpus under valgrind, outside the sanitizers
# FUZZ_TARGET=catalog fuzzes the .mo reader instead, seeded with the .mo
# files below FUZZ_CATALOGS (the build's locale folder); it needs no library.
# FUZZ_BUILD names the build folder (default: build-fuzz in the repository);
# the corpus grows there from run to run and findings stay there; each run
# builds in a folder of its own. Exit 77: no clang toolchain here.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${FUZZ_BUILD:-$repo/build-fuzz}
mode=fuzz
seconds=30
case "${1:-}" in
    --valgrind) mode=valgrind ;;
    "") ;;
    *[!0-9]*) echo "usage: $0 [SECONDS | --valgrind]" >&2; exit 2 ;;
    *) seconds=$1 ;;
esac
[[ $# -gt 0 ]] && shift

cxx=${CLANGXX:-clang++}
if ! command -v "$cxx" >/dev/null; then
    echo "skipped: $cxx not found (install clang and the libclang-rt-N-dev of its version N; scripts/setup.sh --tests does)"
    exit 77
fi
mkdir -p "$build"
# Programs and the scratch file are this run's own: runs at once share only
# the corpus and the findings.
run=$(mktemp -d "$build/run.XXXXXX")
trap 'rm -rf "$run"' EXIT
export TMPDIR=$run
probe="$run/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe" -o "$run/probe" 2>"$run/probe.log"; then
    cat "$run/probe.log"
    echo "skipped: $cxx cannot link libFuzzer with ASan (install the libclang-rt-N-dev of clang's version N; scripts/setup.sh --tests does)"
    exit 77
fi

# The fuzzers' own CMake build (clang/CMakeLists.txt) with this clang, which
# holds the list of their sources; CMAKE names cmake (CTest passes its own).
cmake=${CMAKE:-cmake}
if ! "$cmake" -S "$here/clang" -B "$run/build" -DCMAKE_CXX_COMPILER="$cxx" >"$run/cmake.log" 2>&1; then
    cat "$run/cmake.log"
    exit 1
fi
# Builds program $1 there and prints its path.
built() {
    if ! "$cmake" --build "$run/build" --target "$1" >"$run/build.log" 2>&1; then
        cat "$run/build.log" >&2
        return 1
    fi
    echo "$run/build/$1"
}

if [[ ${FUZZ_TARGET:-bmp} == catalog ]]; then
    mkdir -p "$run/seeds" "$build/corpus" "$build/findings"
    find "${FUZZ_CATALOGS:-$repo/build-test/locale}" -name '*.mo' -exec cp --backup=numbered -t "$run/seeds" {} +
    catalog_fuzz=$(built catalog_fuzz)
    exec "$catalog_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/" "$@" \
        "$build/corpus" "$run/seeds"
fi

# FUZZ_MAKE_SEEDS: the seed writer already built (CTest passes the build's).
make_seeds=${FUZZ_MAKE_SEEDS:-}
if [[ -z $make_seeds ]]; then
    make_seeds=$(built make_seeds)
fi
mkdir -p "$run/seeds" "$build/corpus" "$build/findings"
"$make_seeds" "$run/seeds"

if [[ $mode == valgrind ]]; then
    command -v valgrind >/dev/null || { echo "skipped: valgrind not found"; exit 77; }
    bmp_replay=$(built bmp_replay)
    dirs=("$run/seeds" "$build/corpus")
    # The reader fills short palettes from uninitialised memory by design (an
    # 8-bit picture with fewer than 256 colours), so only invalid accesses count.
    find "${dirs[@]}" -type f -print0 |
        xargs -0 -n 500 valgrind -q --undef-value-errors=no --error-exitcode=99 "$bmp_replay"
    exit 0
fi

bmp_fuzz=$(built bmp_fuzz)
"$bmp_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="$build/findings/" "$@" "$build/corpus" "$run/seeds"
