# Shared by the install tests (bash): failing, the expected layout, a
# private X server and the processes a test starts. Sourced with $work set.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The layout as "path mode" lines, mode x or -, sorted.
expected_layout() {
    grep -v '^#' "$1" | awk '{ print $1, ($2 == "x" ? "x" : "-") }' | LC_ALL=C sort
}

game=""
xserver=""
cleanup() {
    for p in $game $xserver; do
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null
    done
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Starts Xvfb on the first free display from :160 and exports DISPLAY.
start_xserver() {
    n=160
    while [ $n -lt 260 ]; do
        if [ ! -e /tmp/.X$n-lock ]; then
            setpriv --pdeathsig KILL -- Xvfb :$n -screen 0 1024x768x24 -nolisten tcp \
                >"$work/xvfb.log" 2>&1 &
            xserver=$!
            tries=0
            while kill -0 $xserver 2>/dev/null && [ $tries -lt 100 ]; do
                # Another test may have taken this number at the same moment:
                # the display is ours only if the lock names our server.
                if [ "$(tr -d ' \n' 2>/dev/null </tmp/.X$n-lock)" = "$xserver" ] &&
                    xdpyinfo -display :$n >/dev/null 2>&1; then
                    export DISPLAY=:$n
                    return 0
                fi
                sleep 0.1
                tries=$((tries + 1))
            done
            kill $xserver 2>/dev/null
            wait $xserver 2>/dev/null
            xserver=""
        fi
        n=$((n + 1))
    done
    fail "no free X display from :160 to :259"
}

# Holds a key long enough for the game's polling to see it, and always lets
# it go: a key left held would upset the next game on this display.
press() {
    xdotool keydown "$1"
    sleep 0.06
    xdotool keyup "$1"
}

# Starts a command in folder $1, in the background, as $game; its output
# goes to $work/game.out and $work/game.err.
start_game() {
    local folder=$1
    shift
    (cd "$folder" && exec setpriv --pdeathsig KILL -- "$@") \
        >"$work/game.out" 2>"$work/game.err" &
    game=$!
}

game_running() { kill -0 "$game" 2>/dev/null; }

# Waits up to $1 seconds for the game to end; its status lands in $status.
wait_game() {
    local tenths=0
    while game_running; do
        [ $tenths -ge $(($1 * 10)) ] && return 1
        sleep 0.1
        tenths=$((tenths + 1))
    done
    wait "$game"
    status=$?
    game=""
}

game_output() {
    echo "--- game stdout:"; cat "$work/game.out"
    echo "--- game stderr:"; cat "$work/game.err"
}
