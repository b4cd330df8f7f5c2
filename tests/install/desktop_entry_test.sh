#!/bin/bash
# The installed desktop entry passes desktop-file-validate (hints are shown
# but do not fail), starts the game at the player's pace and says its name,
# kind, comment and keywords in every language the game has a catalog for;
# its window is the game's (--desktop, StartupWMClass), and its action
# "Fullscreen" starts it filling the screen.
set -u
cmake=$1 build=$2
source "$(dirname "$0")/common.sh"
need_programs desktop-file-validate
work_folder install-desktop-entry
install_game "$cmake" "$build"
entry="$prefix/share/applications/rumo-a-praia.desktop"
report=$(desktop-file-validate "$entry" 2>&1)
status=$?
[ -n "$report" ] && echo "$report"
if [ $status -ne 0 ] || grep -Eq 'error|warning' <<<"$report"; then
    fail "$entry does not validate"
fi
# The desktop menu starts the game at the player's pace, with pads, in the
# window the entry names, and its one action filling the screen.
grep -Eq '^Exec=.*/games/rumo-a-praia"? --fps 200 --gamepads --desktop$' "$entry" ||
    fail "$entry does not start the game at --fps 200 --gamepads --desktop: $(grep '^Exec=' "$entry")"
grep -qx 'StartupWMClass=rumo-a-praia' "$entry" || fail "$entry lacks StartupWMClass=rumo-a-praia"
grep -qx 'Actions=fullscreen;' "$entry" || fail "$entry lists other actions: $(grep '^Actions=' "$entry")"
action=$(sed -n '/^\[Desktop Action fullscreen\]$/,/^\[/p' "$entry")
grep -qx 'Name=Fullscreen' <<<"$action" || fail "the action is not named \"Fullscreen\": $action"
grep -Eq '^Exec=.*/games/rumo-a-praia"? --fps 200 --gamepads --desktop --fullscreen$' <<<"$action" ||
    fail "the action does not start the game with --fullscreen: $action"
languages=0
for catalog in "$prefix"/share/locale/*/; do
    lang=$(basename "$catalog")
    # English is the text without a language; its catalog keeps it so.
    [ "$lang" = en ] && continue
    languages=$((languages + 1))
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=." "$entry" || fail "$entry lacks ${key}[$lang]"
    done
    grep -q "^Name\[$lang\]=." <<<"$action" || fail "the action lacks Name[$lang]"
done
[ "$languages" -ge 1 ] || fail "no catalog installed"
echo "$entry validates, starts the game at --fps 200 --gamepads --desktop and --fullscreen, in English and $languages other languages"
