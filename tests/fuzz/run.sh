#!/usr/bin/env bash
# Builds the picture checker's fuzzer with clang and runs it.
#   run.sh [SECONDS [FLAGS...]]  replay the regressions, then fuzz for SECONDS
#                                (default 30); FLAGS go to libFuzzer (e.g. -fork=4)
#   run.sh --valgrind            replay the corpus under valgrind, outside the sanitizers
# FUZZ_BUILD names the build folder (default: build-fuzz in the repository);
# the corpus grows there from run to run. Exit 77: no clang toolchain here.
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
    echo "skipped: $cxx not found (install clang and libclang-rt-14-dev)"
    exit 77
fi
mkdir -p "$build"
probe="$build/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe" -o "$build/probe" 2>"$build/probe.log"; then
    echo "skipped: $cxx cannot link libFuzzer with ASan (install libclang-rt-14-dev); see $build/probe.log"
    exit 77
fi

allegro_cflags=$(pkg-config --cflags allegro)
allegro_libs=$(pkg-config --libs allegro)
includes=(-I"$repo/src" -I"$repo/tests/bmpcheck")
sources=("$repo/src/BmpCheck.cpp" "$here/bmp_fuzz.cpp")

# FUZZ_MAKE_SEEDS: the seed writer already built (CTest passes the build's).
make_seeds=${FUZZ_MAKE_SEEDS:-}
if [[ -z $make_seeds ]]; then
    make_seeds="$build/make_seeds"
    "$cxx" -std=c++17 -O1 -g "${includes[@]}" "$here/make_seeds.cpp" -o "$make_seeds"
fi
mkdir -p "$build/seeds" "$build/corpus" "$build/findings"
"$make_seeds" "$build/seeds"

if [[ $mode == valgrind ]]; then
    command -v valgrind >/dev/null || { echo "skipped: valgrind not found"; exit 77; }
    # DWARF 4: valgrind cannot read clang's default DWARF 5.
    "$cxx" -std=c++17 -O1 -gdwarf-4 -DBMP_FUZZ_REPLAY "${includes[@]}" $allegro_cflags "${sources[@]}" $allegro_libs \
        -o "$build/bmp_replay"
    dirs=("$build/seeds" "$build/corpus")
    [[ -d $here/regressions ]] && dirs+=("$here/regressions")
    # The reader fills short palettes from uninitialised memory by design (an
    # 8-bit picture with fewer than 256 colours), so only invalid accesses count.
    find "${dirs[@]}" -type f -print0 |
        xargs -0 -n 500 valgrind -q --undef-value-errors=no --error-exitcode=99 "$build/bmp_replay"
    exit 0
fi

"$cxx" -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "${includes[@]}" $allegro_cflags "${sources[@]}" $allegro_libs -o "$build/bmp_fuzz"

# Earlier findings first: each must now pass.
if compgen -G "$here/regressions/*" >/dev/null; then
    "$build/bmp_fuzz" -runs=0 "$here/regressions"/* >"$build/regressions.log" 2>&1 || {
        cat "$build/regressions.log"
        exit 1
    }
fi

"$build/bmp_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="$build/findings/" "$@" "$build/corpus" "$build/seeds"
