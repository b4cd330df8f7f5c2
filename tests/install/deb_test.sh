#!/bin/bash
# Builds the .deb in a build tree of its own and checks its files, the
# fields Debian reads, the desktop entry's Exec line, lintian's verdict and
# the AppStream metadata; then builds it again from a copy of the sources in
# another folder and expects the very same bytes. cpack builds its whole
# tree before packaging, which in the tree under test would relink programs
# that other tests are running.
set -u
cmake=$1 cpack=$2 generator=$3 source=$4 layout=$5
source "$(dirname "$0")/common.sh"
work_folder install-deb
# lintian leaves a scratch file in $TMPDIR; cpack and the builds may too.
export TMPDIR=$work

# Configures, builds and packages source $1 in build folder $2; the one
# .deb lands in folder $3.
build_deb() {
    local src=$1 build=$2 out=$3 log="$2.log"
    {
        "$cmake" -S "$src" -B "$build" -G "$generator" -DBUILD_TESTING=OFF &&
            "$cmake" --build "$build" --parallel 2 &&
            (cd "$build" && "$cpack" -G DEB -B "$out")
    } >"$log" 2>&1 || { cat "$log"; fail "building the package from $src failed"; }
    debs=("$out"/*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "expected one .deb in $out"
    fi
}

build_deb "$source" "$work/build" "$work/out"
deb=${debs[0]}

# Same layout under /usr, with the manual page and the changelog compressed
# as Debian wants.
actual=$(dpkg-deb --contents "$deb" |
    awk '$1 ~ /^[-l]/ { f = $6; sub(/^\.\/usr\//, "", f) }
         $1 ~ /^-/ { print f, ($1 ~ /^-..x/ ? "x" : "-") }
         $1 ~ /^l/ { print f, "->", $8 }' |
    LC_ALL=C sort)
expected=$(expected_layout "$layout" |
    sed 's|^\(share/man/\([a-z_]*/\)\{0,1\}man6/rumo-a-praia\.6\) |\1.gz |; s|^\(share/doc/rumo-a-praia/changelog\) |\1.gz |' |
    LC_ALL=C sort)
diff <(echo "$expected") <(echo "$actual") || fail "package files differ (< expected, > packaged)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rumo-a-praia ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "Rumo à Praia maintainers <maintainers@rumo-a-praia.invalid>" ] ||
    fail "Maintainer: $(field Maintainer)"
grep -Eq '(^|, )liballegro4\.4( |,|$)' <<<"$(field Depends)" || fail "Depends: $(field Depends)"
# xmessage, which shows the game's message boxes.
[ "$(field Recommends)" = "x11-utils, gettext-base" ] || fail "Recommends: $(field Recommends)"

root="$work/root"
mkdir -p "$root"
dpkg-deb --extract "$deb" "$root" || fail "cannot unpack $deb"
# Installed-Size counts what lands on disk: each file once, the English
# pictures' links as links; at least the files' bytes, and at most a KiB
# more for each file, link and folder.
bytes=$(find "$root" -type f -printf '%s\n' | awk '{ n += $1 } END { printf "%d", n }')
entries=$(find "$root" -mindepth 1 | wc -l)
least=$(((bytes + 1023) / 1024)) most=$(((bytes + 1023) / 1024 + entries))
size=$(field Installed-Size)
[ "$size" -lt "$least" ] || [ "$size" -gt "$most" ] &&
    fail "Installed-Size: $size KiB, not within $least to $most for $bytes bytes in $entries entries"
entry="$root/usr/share/applications/rumo-a-praia.desktop"
exec_line=$(grep -m 1 '^Exec=' "$entry") # the entry's own, before its action's
# The desktop menu starts the game at the player's pace.
[ "$exec_line" = "Exec=/usr/games/rumo-a-praia --fps 200 --gamepads --desktop" ] || fail "desktop entry: $exec_line"

# lintian runs as root here too; its complaint about that is no tag.
report=$(lintian --tag-display-limit 0 "$deb" 2>&1)
[ -n "$report" ] && echo "$report"
! grep -Eq '^[EW]: ' <<<"$report" || fail "lintian reports errors or warnings"

metainfo="$root/usr/share/metainfo/org.example.rumo_a_praia.metainfo.xml"
appstreamcli validate --no-net --strict --explain "$metainfo" ||
    fail "the AppStream metadata does not validate"
grep -q '<launchable type="desktop-id">rumo-a-praia.desktop</launchable>' "$metainfo" ||
    fail "the AppStream metadata does not launch the desktop entry"
if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
    fail "the packaged desktop entry does not validate: $report"
fi

# A second checkout of the same sources, elsewhere, built later: its tracked
# files (and the untracked ones git does not ignore) with the commit's time,
# as an archive of the commit has them.
copy="$work/second checkout"
mkdir -p "$copy"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    commit_time=$(git -C "$source" log -1 --format=%ct)
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -xf - -C "$copy" || fail "cannot copy the sources"
    find "$copy" -exec touch -h -d "@$commit_time" {} +
else
    tar -C "$source" --exclude='./build*' --exclude=./out -cf - . | tar -xf - -C "$copy" ||
        fail "cannot copy the sources"
fi
build_deb "$copy" "$work/second build" "$work/second out"
second=${debs[0]}
[ "$(basename "$second")" = "$(basename "$deb")" ] || fail "second package named $(basename "$second")"
if ! cmp "$deb" "$second"; then
    diff <(dpkg-deb --contents "$deb") <(dpkg-deb --contents "$second")
    diff <(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./md5sums) \
        <(dpkg-deb --ctrl-tarfile "$second" | tar -xO ./md5sums)
    fail "two builds of the same sources in different folders differ"
fi

echo "$(basename "$deb"): Depends: $(field Depends); no lintian error or warning;" \
    "both builds: $(sha256sum <"$deb" | cut -d' ' -f1)"
