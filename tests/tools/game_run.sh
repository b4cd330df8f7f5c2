# shellcheck shell=sh
# Shared by the test and benchmark scripts that run the game, or a program
# like it: failing with a message, a work folder, a private X server, and
# one program at a time, $game_pid, started, waited for and ended. Whatever
# the script leaves running or writes there goes however it ends.
#
# The caller sets $tools to this folder, as an absolute path, and sources
# this file; a script that needs a display calls in_private_display "$@"
# before anything else, then work_folder NAME before it writes a file.
# Deadlines are milliseconds on the clock. POSIX sh, for sh and bash alike.

: "${tools:?set tools to the folder of game_run.sh before sourcing it}"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A check that fails but lets the script go on to the next one: says why,
# as fail does, and counts it in $failures; end_checks ends the script.
failures=0

# shellcheck source=tests/tools/system_python.sh
. "$tools/system_python.sh"
soft_fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Status 1 when a soft check failed, with $* or their number.
# shellcheck disable=SC2120 # the message is optional
end_checks() {
    [ "$failures" -eq 0 ] || fail "${*:-$failures checks failed}"
}

# Skips the test (status 77, CTest's SKIP_RETURN_CODE) unless every
# program named is on the PATH.
need_programs() {
    for program; do
        command -v "$program" >/dev/null && continue
        echo "SKIP: $program is missing (scripts/setup.sh --tests installs it)"
        exit 77
    done
}

# Every script starts in C.UTF-8 whatever the developer's locale, as CTest
# starts every test, so that the game it runs speaks English; a test of
# languages sets its own. The list is CTest's too.
while IFS= read -r variable; do unset "$variable"; done <"$tools/locale_variables"
LANG=C.UTF-8
export LANG

work=""
game_pid=""
status="" # of the last program waited for
on_exit="" # a function of the caller's, run on the way out before $work goes

segments_leaked="" # SysV shared memory a program of start_game's left

# shellcheck disable=SC2317 # run by the EXIT trap
leave_nothing() {
    leaving=$?
    [ -z "$game_pid" ] || end_game 5000
    [ -z "$on_exit" ] || "$on_exit"
    [ -z "$work" ] || rm -rf "$work"
    if [ -n "$segments_leaked" ] && [ "$leaving" -eq 0 ]; then exit 1; fi
}
trap leave_nothing EXIT
trap 'exit 1' INT TERM HUP

# Whether this script runs under tests/tools/with-xvfb, on its display.
under_xvfb() {
    [ -n "${WITH_XVFB_DISPLAY:-}" ] && [ "${DISPLAY:-}" = "$WITH_XVFB_DISPLAY" ]
}

# Runs the calling script again, with its shell and arguments, under
# tests/tools/with-xvfb on a display of its own, unless it runs there
# already.
in_private_display() {
    [ -z "$work" ] || fail "in_private_display after work_folder would leave $work behind"
    under_xvfb && return 0
    need_programs Xvfb
    if [ -n "${BASH_VERSION:-}" ]; then
        exec "$tools/with-xvfb" bash "$0" "$@"
    fi
    exec "$tools/with-xvfb" sh "$0" "$@"
}

# Makes this run's own folder, $work, under $TMPDIR (the build tree's, under
# CTest), named after $1 and this script's process: NAME-pidPID-XXXXXX. A
# run killed outright (CTest's timeout sends SIGKILL) runs no trap, so the
# folders that runs whose process is gone left there are removed first.
work_folder() {
    remove_abandoned "${TMPDIR:-/tmp}"
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1-pid$$-XXXXXX") || fail "cannot make a work folder"
    : >"$work/.work_folder"
}

# Removes the work folders in $1 whose process has ended; only those that
# work_folder made (they hold its mark), since $1 may be a shared /tmp. A
# live process keeps its folder, even one that only reuses the pid.
remove_abandoned() {
    for abandoned in "$1"/*-pid[0-9]*-*; do
        [ -f "$abandoned/.work_folder" ] || continue
        owner=${abandoned##*-pid}
        owner=${owner%%-*}
        case $owner in "" | *[!0-9]*) continue ;; esac
        [ -d "/proc/$owner" ] && continue
        chmod -R u+rwx "$abandoned" 2>/dev/null
        rm -rf "$abandoned"
    done
}

# The libraries to preload into program $1 for the libraries after it: a
# sanitizer's runtime, when the program links one, has to come first.
preload_for() {
    preload_asan=$(ldd "$1" | awk '$1 ~ /^libasan\.so/ { print $3 }')
    shift
    echo "${preload_asan:+$preload_asan }$*"
}

now_ms() { date +%s%3N; }

# Starts a command in folder $1, in the background, as $game_pid; it dies
# with this script. Its output goes to $work/game.out and $work/game.err.
start_game() {
    if [ -n "$game_pid" ]; then
        game_ended || fail "start_game while $game_pid still runs"
        reap_game
    fi
    start_folder=$1
    shift
    game_started=$(date +%s)
    (cd "$start_folder" && exec setpriv --pdeathsig KILL -- "$@") \
        >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
}

# The SysV shared memory segments that process $1, started at $2 (seconds
# since the epoch), made and nothing marked for removal (SHM_DEST, 01000 in
# the mode): once it has ended, they stay until the machine restarts.
segments_left() {
    awk -v pid="$1" -v since="$2" 'NR > 1 && $5 == pid && $14 >= since {
        mode = 0
        for (i = 1; i <= length($3); i++) mode = mode * 8 + substr($3, i, 1)
        if (int(mode / 512) % 2 == 0) printf "%s ", $2
    }' /proc/sysvipc/shm
}

# Whether $game_pid still runs; a zombie has ended.
game_running() {
    [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null || return 1
    game_stat=""
    read -r game_stat <"/proc/$game_pid/stat" 2>/dev/null || true
    game_stat=${game_stat##*) }
    case ${game_stat%% *} in
    "" | Z) return 1 ;;
    esac
}

game_ended() { ! game_running; }

# Runs a command until it succeeds, for at most $1 ms; gives up as soon as
# no program runs, once the command has had a last look.
poll_until() {
    poll_end=$(($(now_ms) + $1))
    shift
    until "$@"; do
        if ! game_running; then
            if "$@"; then return 0; fi
            return 1
        fi
        [ "$(now_ms)" -lt "$poll_end" ] || return 1
        sleep 0.02
    done
}

# poll_until with a message naming what never came: wait_for MS WHAT COMMAND...
wait_for() {
    wait_ms=$1 wait_what=$2
    shift 2
    poll_until "$wait_ms" "$@" && return 0
    if game_running; then
        echo "$wait_what never came in $wait_ms ms" >&2
    else
        echo "$wait_what never came: the program ended first" >&2
    fi
    return 1
}

# Collects the ended program's status into $status.
# However it ended, it must have left no shared memory: that fails the
# script once it ends, with a line at once.
reap_game() {
    # shellcheck disable=SC2034 # read by the callers
    if wait "$game_pid"; then status=0; else status=$?; fi
    left=$(segments_left "$game_pid" "$game_started")
    if [ -n "$left" ]; then
        echo "FAIL: process $game_pid left SysV shared memory: segments $left" >&2
        segments_leaked="$segments_leaked $left"
    fi
    game_pid=""
}

# Waits at most $1 ms for the program to end; its status lands in $status.
wait_game() {
    poll_until "$1" game_ended || return 1
    reap_game
}

# Ends the program: SIGTERM, then SIGKILL if it still runs after a grace of
# $1 ms; its status lands in $status.
end_game() {
    [ -n "$game_pid" ] || return 0
    kill -TERM "$game_pid" 2>/dev/null || true
    wait_game "$1" && return 0
    kill -KILL "$game_pid" 2>/dev/null || true
    reap_game
}

game_output() {
    echo "--- game stdout:"
    cat "$work/game.out"
    echo "--- game stderr:"
    cat "$work/game.err"
}
