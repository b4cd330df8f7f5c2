#!/bin/bash
# The installed AppStream metadata validates strictly and gives its name,
# summary, every paragraph of its description and every keyword in each
# language the game has a catalog for.
set -u
cmake=$1 build=$2
source "$(dirname "$0")/common.sh"
work_folder install-metainfo
install_game "$cmake" "$build"
metainfo="$prefix/share/metainfo/org.example.rumo_a_praia.metainfo.xml"
appstreamcli validate --no-net --strict --explain "$metainfo" || fail "$metainfo does not validate"

languages=0
for catalog in "$prefix"/share/locale/*/; do
    lang=$(basename "$catalog")
    # English is the text without a language; its catalog keeps it so.
    [ "$lang" = en ] && continue
    languages=$((languages + 1))
    for tag in name summary p keyword; do
        english=$(grep -c "<$tag>" "$metainfo")
        translated=$(grep -c "<$tag xml:lang=\"$lang\">" "$metainfo")
        if [ "$english" -eq 0 ] || [ "$translated" -ne "$english" ]; then
            fail "$english <$tag> in English, $translated in $lang"
        fi
    done
done
[ "$languages" -ge 1 ] || fail "no catalog installed"
echo "$metainfo validates, in English and $languages other languages"
