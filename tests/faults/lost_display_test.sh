#!/bin/sh
# The X server goes away under a running game: the game must end within a
# second, with status 1 and one line on stderr naming the display, in the
# player's language, every time. The server goes at moments the test has
# seen come, each counted by the present counter (tests/tools): right after the first
# frame, in the root menu's loop and in play; shut down cleanly once and
# killed once at each, in English once and in Portuguese once. A moment that
# never comes fails the run. A server killed outright leaves its socket and
# lock file in /tmp: the test removes them.
# Usage: lost_display_test.sh GAME DATA_DIR PRESENT_COUNTER LOCALES
set -u
game=$1
data=$2
counter=$3
locales=$4
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tools/game_run.sh
. "$tools/game_run.sh"

# One run, under a server of its own:
#   lost_display_test.sh GAME DATA_DIR COUNTER LOCALES --run MOMENT HOW LANGUAGE
if [ "${5:-}" = --run ]; then
    moment=$6
    how=$7
    language=$8
    case $language in
    en)
        locale=C.UTF-8
        line="rumo-a-praia: lost the connection to the X display $DISPLAY; the game ends"
        ;;
    pt)
        locale=pt_BR.UTF-8
        line="rumo-a-praia: a conexão com o display X $DISPLAY foi perdida; o jogo termina"
        ;;
    esac
    work_folder faults-lost-display-run
    log=$work/presents.log
    : >"$log"
    start_game "$data" env LOCPATH="$locales" LANG="$locale" RUMO_PROBE_LOG="$log" RUMO_PROBE_EVERY=8 \
        LD_PRELOAD="$(preload_for "$game" "$counter")" "$game"

    presents() { awk '$1 == "p" { n = $3 } END { print n + 0 }' "$log"; }
    # Whether the log shows $1, a grep -E pattern, or `presents` has reached
    # $2 when $1 is empty.
    # shellcheck disable=SC2317 # called through wait_for
    logged() { if [ -n "$1" ]; then grep -Eq "$1" "$log"; else [ "$(presents)" -ge "$2" ]; fi; }
    # Waits (at most 30 s) until the log shows what logged is given.
    wait_log() {
        wait_for 30000 "$moment: ${1:-$2 presents}" logged "$@" && return 0
        echo "stderr:" >&2
        cat "$work/game.err" >&2
        return 1
    }

    wait_log '^first ' || exit 1
    case $moment in
    "in the root menu's loop") wait_log "" 200 || exit 1 ;;
    "in play")
        # Enter on the root menu's first option; screen 1 loads its overlay.
        xdotool keydown Return
        wait_log '^load Arquivos//Imagens//Barreira1\.bmp$'
        entered=$?
        xdotool keyup Return
        [ "$entered" -eq 0 ] || exit 1
        wait_log "" $(($(presents) + 20)) || exit 1
        ;;
    esac
    # A server killed outright leaves its lock file and socket. Its lock is
    # made this script's first, a live process's, so that no server starting
    # meanwhile takes the display for a stale one's; both go once it is dead.
    number=${DISPLAY#:}
    number=${number%%.*}
    lock=/tmp/.X$number-lock
    if [ "$how" = KILL ]; then
        if ! { printf '%10d\n' $$ >"$lock.$$" && chmod 444 "$lock.$$" && mv -f "$lock.$$" "$lock"; }; then
            fail "cannot take over $lock"
        fi
        # shellcheck disable=SC2317 # run on the way out, once the game has ended
        release_display() {
            rm -f "/tmp/.X11-unix/X$number"
            [ "$(cat "$lock" 2>/dev/null)" != "$(printf '%10d' $$)" ] || rm -f "$lock"
        }
        on_exit=release_display
    fi
    kill -"$how" "$WITH_XVFB_PID"
    what="$moment, server $how, in $language"
    if ! wait_game 1000; then
        cpu=$(ps -o %cpu= -p "$game_pid")
        echo "$what: the game still runs 1 s after the display went away (cpu $cpu%)" >&2
        exit 1
    fi
    lines=$(wc -l <"$work/game.err")
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ "$(cat "$work/game.err")" != "$line" ]; then
        echo "$what: status $status, $lines lines on stderr, not \"$line\":" >&2
        cat "$work/game.err" >&2
        exit 1
    fi
    echo "$what: $(cat "$work/game.err") (status $status)"
    exit 0
fi

# Every run has a server of its own, so they all run at once.
work_folder faults-lost-display
runs=""
# shellcheck disable=SC2317 # run on the way out
stop_runs() {
    # shellcheck disable=SC2086 # a list of process ids
    [ -z "$runs" ] || kill $runs 2>/dev/null
}
on_exit=stop_runs
n=0
# Every moment has a run in each language, and each language meets both ends.
set -- en pt pt en en pt
for moment in "after the first frame" "in the root menu's loop" "in play"; do
    for how in TERM KILL; do
        n=$((n + 1))
        "$tools/with-xvfb" sh "$0" "$game" "$data" "$counter" "$locales" --run "$moment" "$how" \
            "$1" >"$work/$n.out" 2>&1 &
        shift
        runs="$runs $!"
    done
done
i=0
for run in $runs; do
    i=$((i + 1))
    wait "$run" || soft_fail "run $i did not end cleanly"
    cat "$work/$i.out"
done
runs=""
end_checks "$failures of $n runs did not end cleanly"
echo "lost display: $n of $n runs ended at once with one line on stderr"
