#!/bin/bash
# Every installed manual page, English and translated, renders with no
# warning from groff or man, with all of the English page's sections, and
# its NAME line is one that the whatis database can read; man picks the
# Portuguese page for every Portuguese locale and the English one otherwise.
# Usage: manual_test.sh CMAKE BUILD LOCALES
set -u
cmake=$1 build=$2 locales=$3
source "$(dirname "$0")/common.sh"
work_folder install-manual
install_game "$cmake" "$build"
man="$prefix/share/man"
english="$man/man6/rumo-a-praia.6"

# Renders page $1 into $work/$2.txt, failing on any warning. In C.UTF-8,
# which every machine has: man warns when it cannot set the caller's locale.
render() {
    # -k: the translated pages are UTF-8.
    warnings=$(LC_ALL=C.UTF-8 groff -k -t -man -Tutf8 -ww -z "$1" 2>&1)
    [ -z "$warnings" ] || fail "groff warns on $1: $warnings"
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$1" >"$work/$2.txt" 2>"$work/man.err" ||
        [ -s "$work/man.err" ]; then
        fail "man -l $1: $(cat "$work/man.err")"
    fi
    LC_ALL=C.UTF-8 lexgrog "$1" >/dev/null || fail "lexgrog cannot read the NAME section of $1"
    echo "${1#"$man/"}: $(wc -l <"$work/$2.txt") lines"
}

# Section headings of a rendered page: lines that start in column 0 with a
# capital, the header line included.
headings() { grep -c '^[[:upper:]]' "$work/$1.txt"; }

render "$english" english
grep -q '^CONTROLS' "$work/english.txt" || fail "the rendered page lacks its sections"
translated=0
while IFS= read -r -d '' page; do
    [ "$page" = "$english" ] && continue
    translated=$((translated + 1))
    render "$page" translated
    [ "$(headings translated)" -eq "$(headings english)" ] ||
        fail "${page#"$man/"} has $(headings translated) sections, the English page $(headings english)"
done < <(find "$man" -name rumo-a-praia.6 -print0)
[ "$translated" -ge 1 ] || fail "no translated manual page installed"

# As docs/playing.md says: man follows the messages' locale and reads no
# LANGUAGE; -L picks a language in any locale.
# environment | man's options | the page man shows
while IFS='|' read -r environment options expected; do
    # shellcheck disable=SC2086 # lists of words
    got=$(env -i PATH="$PATH" MANPATH="$man" LOCPATH="$locales" $environment man $options -w rumo-a-praia)
    [ "$got" = "$man/$expected" ] || fail "$environment man $options: shows $got, not $expected"
done <<EOF_CASES
LANG=pt_BR.UTF-8||pt/man6/rumo-a-praia.6
LANG=pt_PT.UTF-8||pt/man6/rumo-a-praia.6
LANG=en_US.UTF-8||man6/rumo-a-praia.6
LANG=de_DE.UTF-8||man6/rumo-a-praia.6
LANG=C||man6/rumo-a-praia.6
LANG=en_US.UTF-8 LC_MESSAGES=pt_BR.UTF-8||pt/man6/rumo-a-praia.6
LANG=en_US.UTF-8 LANGUAGE=pt_BR||man6/rumo-a-praia.6
LANG=C.UTF-8|-L pt|pt/man6/rumo-a-praia.6
EOF_CASES
echo "the English page and $translated translated render cleanly; each locale gets its own"
