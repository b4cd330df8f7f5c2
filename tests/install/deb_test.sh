#!/bin/bash
# Builds the .deb in a build tree of its own and checks its files, the
# fields Debian reads, and the desktop entry's Exec line. cpack builds its
# whole tree before packaging, which in the tree under test would relink
# programs that other tests are running.
set -u
cmake=$1 cpack=$2 generator=$3 source=$4 work=$5 layout=$6
source "$(dirname "$0")/common.sh"
rm -rf "$work"
mkdir -p "$work"

build="$work/build"
{
    "$cmake" -S "$source" -B "$build" -G "$generator" -DBUILD_TESTING=OFF &&
        "$cmake" --build "$build" --parallel 2 &&
        (cd "$build" && "$cpack" -G DEB -B "$work")
} >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "building the package failed"; }
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $work"
deb=${debs[0]}

# Same layout under /usr, with the manual page compressed as Debian wants.
actual=$(dpkg-deb --contents "$deb" |
    awk '$1 ~ /^-/ { f = $6; sub(/^\.\/usr\//, "", f); print f, ($1 ~ /^-..x/ ? "x" : "-") }' |
    LC_ALL=C sort)
expected=$(expected_layout "$layout" | sed 's|^share/man/man6/jogo\.6 |share/man/man6/jogo.6.gz |' |
    LC_ALL=C sort)
diff <(echo "$expected") <(echo "$actual") || fail "package files differ (< expected, > packaged)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = jogo ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "Seed 8e10995e maintainers" ] || fail "Maintainer: $(field Maintainer)"
grep -Eq '(^|, )liballegro4\.4( |,|$)' <<<"$(field Depends)" || fail "Depends: $(field Depends)"

exec_line=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/jogo.desktop |
    grep '^Exec=')
[ "$exec_line" = "Exec=/usr/games/jogo" ] || fail "desktop entry: $exec_line"
echo "$(basename "$deb"): Depends: $(field Depends)"
