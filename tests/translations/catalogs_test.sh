#!/bin/bash
# The catalogs are in step with the sources: the committed templates hold
# exactly the texts of the code, the desktop entry, the AppStream metadata
# and the manual page; every language translates each of them, none fuzzy
# or empty, with the format directives of its message, in characters that
# the message box can show (Latin-1); and the metadata lists the languages
# the build makes.
# Usage: catalogs_test.sh SOURCE BUILD
set -u
source=$1 build=$2
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tools/game_run.sh
. "$tools/game_run.sh"
work_folder translations-catalogs

# Each message of template $2 is in template $1.
same_messages() {
    msgcmp --use-untranslated "$1" "$2" && msgcmp --use-untranslated "$2" "$1"
}

# Catalog $1 is a whole translation of template $2.
translates() {
    msgcmp "$1" "$2" || soft_fail "$1 lacks translations of $2 (untranslated or fuzzy above)"
    msgfmt --check -o /dev/null "$1" || soft_fail "$1 does not compile cleanly"
}

"$source/scripts/catalogs.sh" template "$work/messages.pot" || soft_fail "xgettext failed"
same_messages "$source/po/rumo-a-praia.pot" "$work/messages.pot" ||
    soft_fail "po/rumo-a-praia.pot is not the sources' template: run scripts/catalogs.sh update"

# The manual page's template and catalogs, brought up to date in a copy.
mkdir -p "$work/copy/data" "$work/copy/po"
cp "$source/data/rumo-a-praia.6" "$work/copy/data/"
cp -r "$source/po/man" "$work/copy/po/"
(cd "$work/copy" && po4a --no-translations po/man/po4a.cfg >"$work/po4a.log" 2>&1) ||
    { cat "$work/po4a.log"; soft_fail "po4a cannot read the manual page"; }
same_messages "$source/po/man/rumo-a-praia.6.pot" "$work/copy/po/man/rumo-a-praia.6.pot" ||
    soft_fail "po/man/rumo-a-praia.6.pot is not the manual page's template: run scripts/catalogs.sh update"

languages=$(grep -v '^#' "$source/po/LINGUAS")
for lang in $languages; do
    translates "$source/po/$lang.po" "$work/messages.pot"
    if [ -f "$source/po/man/$lang.po" ]; then
        translates "$work/copy/po/man/$lang.po" "$work/copy/po/man/rumo-a-praia.6.pot"
    else
        soft_fail "po/man/$lang.po is missing"
    fi
    iconv -f UTF-8 -t ISO-8859-1 "$source/po/$lang.po" >/dev/null ||
        soft_fail "po/$lang.po has characters beyond Latin-1, which the message box cannot show"
done

listed=$(sed -n 's|^ *<lang>\(.*\)</lang>$|\1|p' "$source/data/org.example.rumo_a_praia.metainfo.xml" |
    LC_ALL=C sort | tr '\n' ' ')
built=$( (echo en && ls "$build/locale") | LC_ALL=C sort -u | tr '\n' ' ')
[ "$listed" = "$built" ] ||
    soft_fail "the metainfo lists the languages $listed; the build makes $built"

end_checks
echo "catalogs in step: $(echo "$languages" | wc -w) languages, $(($(grep -c '^msgid' "$work/messages.pot") - 1)) messages"
