#!/bin/bash
# Every page a player reads about the command line names exactly the options
# the game accepts: none it refuses, none left out. The accepted ones are
# found by asking the game about every option any page or the parser names.
# Usage: documented_options_test.sh GAME SOURCE_DIR BUILD_DIR LOCALES
set -u
game=$1 source=$2 build=$3 locales=$4
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tools/game_run.sh
. "$tools/game_run.sh"
work_folder cli-documented-options

# Options of other commands that the pages show beside the game's.
others=" -L "

# The options a text names: words starting with one or two dashes, not
# inside another word ("rumo-a-praia", "pt-BR").
options_in() {
    grep -oE '(^|[^[:alnum:]_-])--?[[:alpha:]][[:alnum:]-]*' "$1" | sed -E 's/^[^-]*//' | sort -u |
        while read -r option; do
            case "$others" in *" $option "*) ;; *) echo "$option" ;; esac
        done
}

# The pages as text: a manual page without its font changes and escaped dashes.
for man in "$source/data/rumo-a-praia.6" "$build/po/man/pt_BR/rumo-a-praia.6"; do
    [ -s "$man" ] || fail "no manual page at $man"
done
sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' "$source/data/rumo-a-praia.6" >"$work/manual, English"
sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' "$build/po/man/pt_BR/rumo-a-praia.6" >"$work/manual, Portuguese"
cp "$source/README.md" "$work/README.md"
cp "$source/docs/playing.md" "$work/docs-playing.md"
env -u DISPLAY "$game" --help >"$work/--help, English" ||
    fail "--help in English: status $?"
env -u DISPLAY LOCPATH="$locales" LANG=pt_BR.UTF-8 "$game" --help >"$work/--help, Portuguese" ||
    fail "--help in Portuguese: status $?"
cmp -s "$work/--help, English" "$work/--help, Portuguese" &&
    fail "--help in Portuguese is the English one: no catalog found"
pages=("README.md" "docs-playing.md" "manual, English" "manual, Portuguese"
    "--help, English" "--help, Portuguese")

# Every option a page names, and every one the parser compares a word with.
{
    for page in "${pages[@]}"; do options_in "$work/$page"; done
    grep -oE '"--?[[:alpha:]][[:alnum:]-]*"' "$source/src/support/Options.cpp" | tr -d '"'
} | sort -u >"$work/candidates"
[ -s "$work/candidates" ] || fail "no option found anywhere"

# Accepted: whatever the game does with it, it does not call it unknown.
: >"$work/accepted"
while read -r option; do
    env -u DISPLAY "$game" "$option" </dev/null >/dev/null 2>"$work/err"
    grep -qF "unknown option \"$option\"" "$work/err" || echo "$option" >>"$work/accepted"
done <"$work/candidates"
grep -qx -- --help "$work/accepted" || fail "the game refuses even --help: $(cat "$work/err")"

for page in "${pages[@]}"; do
    options_in "$work/$page" >"$work/named"
    refused=$(comm -23 "$work/named" "$work/accepted" | tr '\n' ' ')
    missing=$(comm -13 "$work/named" "$work/accepted" | tr '\n' ' ')
    [ -z "$refused" ] || soft_fail "$page names options the game refuses: $refused"
    [ -z "$missing" ] || soft_fail "$page leaves out options the game accepts: $missing"
done

end_checks
echo "documented options: $(tr '\n' ' ' <"$work/accepted")named on every page"
