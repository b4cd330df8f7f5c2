#!/bin/sh
# Checks the tree's tidiness without changing a file:
#   C++ (every tracked .cpp and .h):  clang-format --dry-run --Werror
#   shell scripts (.sh, or a sh/bash first line, whatever the name): shellcheck
#   Python (.py, or a python first line): black --check, line length 100
#   platform code (C++ under src/): no test of a platform's macro outside
#     the platforms' folders, src/support/<platform>/
# Each finding is printed with the tool that found it, then one count per
# tool. Exit status 1 on any finding, 2 when a tool is missing
# (scripts/setup.sh --tests installs them).
#   lint.sh --platform FILE...   the platform check alone, on the files named
set -eu

# A test of a platform's macro, on stdin: its lines, numbered; status 1 if none.
platform_tests() {
    grep -n -E '^[[:space:]]*#[[:space:]]*(if|elif).*\b(_WIN32|_WIN64|WIN32|__MINGW32__|__MINGW64__|_MSC_VER|__CYGWIN__|__EMSCRIPTEN__|__linux__|__linux|linux|__unix__|__unix|unix|__APPLE__|__MACH__|__FreeBSD__|ALLEGRO_WINDOWS|ALLEGRO_UNIX|ALLEGRO_LINUX|ALLEGRO_MACOSX)\b'
}

if [ "${1:-}" = --platform ]; then
    shift
    status=0
    for f in "$@"; do
        if found=$(platform_tests <"$f"); then
            printf '%s\n' "$found" | sed "s|^|$f:|"
            status=1
        fi
    done
    exit "$status"
fi

cd "$(dirname "$0")/.."

for tool in clang-format shellcheck black; do
    command -v "$tool" >/dev/null || {
        echo "lint: $tool not found (scripts/setup.sh --tests installs it)" >&2
        exit 2
    }
done

list=$(mktemp -d)
trap 'rm -rf "$list"' EXIT
trap 'exit 1' INT TERM HUP
# black keeps a cache of the files it found well formatted; this run's own,
# so that nothing lands in the home folder.
export BLACK_CACHE_DIR="$list/black-cache"

# Tracked files by kind; a file without a known extension goes by its first line.
git ls-files -z '*.cpp' '*.h' | tr '\0' '\n' >"$list/clang-format.files"
: >"$list/shellcheck.files"
: >"$list/black.files"
git ls-files -z | tr '\0' '\n' | while IFS= read -r f; do
    [ -f "$f" ] || continue
    case "$f" in
    *.sh) echo "$f" >>"$list/shellcheck.files" ;;
    *.py) echo "$f" >>"$list/black.files" ;;
    *.cpp | *.h) ;;
    *)
        first=$(head -n 1 "$f" | tr -d '\0')
        case "$first" in
        '#!'*[/\ ]sh | '#!'*[/\ ]sh\ * | '#!'*[/\ ]bash | '#!'*[/\ ]bash\ *) echo "$f" >>"$list/shellcheck.files" ;;
        '#!'*python*) echo "$f" >>"$list/black.files" ;;
        esac
        ;;
    esac
done

# The game's C++ outside the platforms' folders: a platform's difference is a
# file of the same name in each folder, never an #if (HACKING.md).
git ls-files -z 'src/*.cpp' 'src/*.h' | tr '\0' '\n' | grep -v '^src/support/[^/]*/' >"$list/platform.files" || true
# shellcheck disable=SC2317 # run by check, below
platform_free() {
    platform_tests <"$1" >"$list/platform.found" || return 0
    sed "s|^|$1:|;s|\$| (a platform's code goes in src/support/<platform>/)|" "$list/platform.found"
    return 1
}

# Runs one tool over a list of files, each finding line prefixed with the
# tool's name; counts the files it finds fault with.
check() {
    name=$1
    files=$2
    shift 2
    found=0
    : >"$list/out"
    while IFS= read -r f; do
        if ! "$@" "$f" >"$list/one" 2>&1; then
            found=$((found + 1))
            # A tool that only says so by its status (black --quiet).
            [ -s "$list/one" ] || echo "$f: would be reformatted" >"$list/one"
        fi
        cat "$list/one" >>"$list/out"
    done <"$files"
    sed "s|^|$name: |" "$list/out"
    echo "$found" >"$list/$name.count"
}

check clang-format "$list/clang-format.files" clang-format --dry-run --Werror
check shellcheck "$list/shellcheck.files" shellcheck --external-sources
check black "$list/black.files" black --check --quiet --line-length 100
check platform "$list/platform.files" platform_free

status=0
for name in clang-format shellcheck black platform; do
    n=$(cat "$list/$name.count")
    echo "lint: $name: $n of $(wc -l <"$list/$name.files") files with findings"
    [ "$n" -eq 0 ] || status=1
done
exit "$status"
