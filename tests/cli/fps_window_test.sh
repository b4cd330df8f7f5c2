#!/bin/sh
# --fps N holds the game's presents at N a second in a real window, and
# without the option nothing holds a frame back. The game sits in the root
# menu, its presents counted by the present counter and read by
# present_log.py, both in tests/tools. What the machine draws unpaced comes first: a pace is
# judged only where the machine draws twice as fast, so that the pacer's
# sleeps have room on a shared core; one it cannot is said to be not
# measured, and with none measured the test is skipped (status 77).
# Usage: fps_window_test.sh GAME DATA_DIR PRESENT_COUNTER PAUSE_COUNTER [RATE...]
set -u
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tools/game_run.sh
. "$tools/game_run.sh"
in_private_display "$@"
game=$1
data=$2
counter=$3
pauses=$4
shift 4
rates=${*:-60 100}
seconds=3 # measured at each rate, after half a second to settle
work_folder cli-fps-window
preload=$(preload_for "$game" "$counter" "$pauses")

presents() { grep -c '^p ' "$1"; }
has_presents() { [ "$(presents "$1")" -ge "$2" ]; }

# Starts the game with both counters preloaded, every present logged to $1.
start() {
    log=$1
    shift
    : >"$log"
    start_game "$data" env RUMO_PROBE_EVERY=1 RUMO_PROBE_LOG="$log" LD_PRELOAD="$preload" "$game" "$@"
}

# Waits (at most $2 s) until log $1 holds $3 presents.
wait_for_presents() {
    wait_for $(($2 * 1000)) "$3 presents" has_presents "$1" "$3" && return 0
    echo "the game presented $(presents "$1") of $3 frames in $2 s; stderr:" >&2
    cat "$work/game.err" >&2
    return 1
}

# Ends the game; a word on its stderr (a sanitizer's report, say) fails the run.
stop() {
    end_game 5000
    [ -s "$work/game.err" ] || return 0
    soft_fail "$1: the game wrote on stderr:"
    cat "$work/game.err" >&2
}

# The rate of the presents after the first $2 in log $1: the median over
# stretches of $3 presents, so that a moment in which a busy machine ran
# something else does not decide the run, then the rate over them all and
# the number of stretches.
rate() {
    "$system_python" -B "$tools/present_log.py" rate "$1" --after "$2" --stretch "$3"
}

# Unpaced: measured for a while after the first frame; neither the pacer
# nor a rest() of the game may hold a frame back in the root menu. Sets
# $drawn, the median rate, in whole presents a second.
unpaced() {
    plain=$work/unpaced.log
    start "$plain"
    wait_for_presents "$plain" 30 1 || exit 1
    sleep "$seconds"
    stop unpaced
    read -r median overall stretches <<EOF_RATE
$(rate "$plain" 0 64)
EOF_RATE
    echo "unpaced: $median presents/s (median of $stretches stretches of 64), $overall over all"
    if grep -q '^pace$' "$plain"; then
        soft_fail "unpaced: the pacer held a frame back"
    fi
    if grep '^rest ' "$plain" >&2; then
        soft_fail "unpaced: the root menu paused (the lines above)"
    fi
    drawn=${median%.*}
}

# Whether the machine, as last measured, draws fast enough to judge rate $1.
can_draw() {
    [ "$drawn" -ge $(($1 * 2)) ] && return 0
    echo "--fps $1: not measured: the machine draws $drawn presents/s unpaced, under twice $1"
    return 1
}

# The rate that the median gap between presents after the first $2 in log $1
# gives: frames the machine woke late for (and the pacer, rightly, did not
# hurry after) move it less than they move each stretch they fall in, as
# long as they are fewer than half. The stretches' median, for its part,
# shrugs off the scatter of each wake. Either within 2% will do: a pacer
# that is off moves both.
held_rate() {
    "$system_python" -c '
import statistics, sys
times = [int(l.split()[1]) for l in open(sys.argv[1]) if l.startswith("p ")][int(sys.argv[2]):]
print(f"{1e9 / statistics.median(b - a for a, b in zip(times, times[1:])):.2f}")
' "$1" "$2"
}

judged=0
unpaced
for n in $rates; do
    can_draw "$n" || continue
    log=$work/fps$n.log
    skip=$((n / 2))
    stretch=$((n / 4 > 8 ? n / 4 : 8))
    start "$log" --fps "$n"
    # Startup takes a few seconds under a sanitizer on a busy machine.
    wait_for_presents "$log" $((seconds * 3 + 30)) $((skip + n * seconds + 1)) || exit 1
    stop "--fps $n"
    read -r median overall stretches <<EOF_RATE
$(rate "$log" "$skip" "$stretch")
EOF_RATE
    held=$(held_rate "$log" "$skip")
    off=$(awk -v r="$held" -v n="$n" 'BEGIN { printf "%+.2f", (r / n - 1) * 100 }')
    off2=$(awk -v r="$median" -v n="$n" 'BEGIN { printf "%+.2f", (r / n - 1) * 100 }')
    echo "--fps $n: $held presents/s by the median gap ($off%), $median by the median of $stretches stretches of $stretch ($off2%), $overall over all"
    if awk -v a="$off" -v b="$off2" 'BEGIN { exit !((a > 2 || a < -2) && (b > 2 || b < -2)) }'; then
        # The load may have grown since: what the machine draws now decides.
        unpaced
        can_draw "$n" || continue
        soft_fail "--fps $n: the rate is not within 2% of $n"
    fi
    judged=$((judged + 1))
    # The pause counter must see the pacer, or its silence below proves nothing.
    if ! grep -q '^pace$' "$work/fps$n.log"; then
        soft_fail "--fps $n: the pause counter never saw the pacer wait"
    fi
done

end_checks
[ "$judged" -gt 0 ] || exit 77
