#!/bin/sh
# scripts/play.sh starts the game from the folder that holds Arquivos, at
# the player's pace (--fps 200), with pads, in the desktop's window
# (--desktop) when given no argument, and hands any
# arguments over unchanged. RUMO_PLAY_GAME points it at a stand-in that
# records what it got, then at the game of this build, which answers in the
# player's language.
# Usage: play_script_test.sh SOURCE_DIR GAME LOCALES
set -u
source=$1
game=$2
locales=$3
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tools/game_run.sh
. "$tools/game_run.sh"
work_folder cli-play

cat >"$work/stand-in" <<'EOF_STAND_IN'
#!/bin/sh
{
    pwd
    for arg; do printf '[%s]' "$arg"; done
    echo
} >"$RECORD"
EOF_STAND_IN
chmod +x "$work/stand-in"

# arguments, as play.sh gets them (eval'd) | what the game must get
while IFS='|' read -r args expected; do
    eval "set -- $args"
    RECORD=$work/record RUMO_PLAY_GAME=$work/stand-in "$source/scripts/play.sh" "$@" ||
        soft_fail "play.sh $args: status $?"
    printf '%s\n%s\n' "$source" "$expected" | cmp -s - "$work/record" ||
        soft_fail "play.sh $args: the game got $(tr '\n' ' ' <"$work/record"), expected $expected in $source"
done <<'EOF_CASES'
|[--fps][200][--gamepads][--desktop]
--fps 60|[--fps][60]
--help|[--help]
--frobnicate|[--frobnicate]
'two words' --fps=5|[two words][--fps=5]
EOF_CASES

# The real game answers through play.sh as it answers alone.
out=$(RUMO_PLAY_GAME=$game "$source/scripts/play.sh" --help 2>&1)
status=$?
if [ "$status" -ne 0 ] || ! echo "$out" | grep -q '^usage: rumo-a-praia'; then
    soft_fail "play.sh --help: status $status, $out"
fi
# In the player's language, from the catalogs the build tree keeps beside
# the game.
while IFS='|' read -r locale expected; do
    err=$(LOCPATH=$locales LANG=$locale RUMO_PLAY_GAME=$game "$source/scripts/play.sh" --frobnicate 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 2 ] || ! echo "$err" | grep -q "^rumo-a-praia: $expected"; then
        soft_fail "play.sh --frobnicate under $locale: status $status, $err"
    fi
done <<'EOF_CASES'
C.UTF-8|unknown option "--frobnicate"
en_US.UTF-8|unknown option "--frobnicate"
pt_BR.UTF-8|opção desconhecida "--frobnicate"
EOF_CASES

end_checks
echo "play.sh: --fps 200 --gamepads --desktop with no argument, every argument handed over unchanged"
