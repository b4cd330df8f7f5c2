# shellcheck shell=bash
# Shared by the install tests, on top of tests/tools/game_run.sh (failing,
# the work folder, a private X server, the game a test starts): the expected
# layout, an install of the game into the work folder, the screenshots a
# test keeps, and keys and pictures on the game's window.
#
# A caller sources this file, moves to a private display if it needs one
# (in_private_display "$@"), then calls work_folder before it writes a file.
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tools" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tools/game_run.sh
. "$tools/game_run.sh"

# The layout as "path mode" lines, mode x or -, or "path -> target" for a
# symbolic link, sorted.
expected_layout() {
    grep -v '^#' "$1" |
        awk '{ if ($2 == "->") print $1, "->", $3; else print $1, ($2 == "x" ? "x" : "-") }' |
        LC_ALL=C sort
}

# A test that takes screenshots puts them in $work/shots and names the
# folder that keeps the last run's, $kept_shots; when the test ends, however
# it ends, its shots replace the kept ones. A run that ends at the same
# moment may win the place; each run's shots stay whole.
kept_shots=""
# shellcheck disable=SC2317 # run on the way out
publish_shots() {
    local old
    [ -n "$kept_shots" ] && [ -d "$work/shots" ] || return 0
    mkdir -p "$(dirname "$kept_shots")"
    old=$(mktemp -d "$kept_shots.old.XXXXXX") || return
    mv "$kept_shots" "$old/" 2>/dev/null
    mv -T "$work/shots" "$kept_shots" 2>/dev/null || echo "screenshots left in $work/shots" >&2
    rm -rf "$old"
}
on_exit=publish_shots

# The launcher picks the pictures of the player's language: a test that
# expects the Portuguese ones, whatever the caller's locale, calls this.
without_locale() {
    unset LANGUAGE LC_ALL LC_MESSAGES LANG
}

# Installs build tree $2 with cmake $1 into a fresh prefix whose path holds
# a space, $prefix, in the work folder.
prefix=""
install_game() {
    local cmake=$1 build=$2
    prefix="$work/installed prefix/rumo-a-praia"
    "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log"; fail "cmake --install into $prefix failed"; }
    # The install keeps a staging copy of the desktop entry in the build
    # tree, in a folder named after the prefix's MD5; this prefix is gone
    # once the test ends, and so is the copy.
    local key
    key=$(printf '%s' "$prefix" | md5sum | cut -d' ' -f1)
    rm -rf "$build/install/desktop-$key"
}

# Holds a key until the game ends, at most $2 ms, so that the game
# cannot miss it; always lets it go, as a key left held would upset the next
# game on this display. The game's status lands in $status.
press_until_exit() {
    local result=0
    xdotool keydown "$1"
    wait_game "$2" || result=1
    xdotool keyup "$1"
    return $result
}

# The root menu's cursor box, which the game draws over the picture; screen
# and picture are compared with it blacked out on both.
cursor_box=(-fill black -draw "rectangle 153,275 263,314")

# Writes picture $1, its cursor box blacked out, to $2, for shows_picture.
reference_picture() {
    convert "$1" "${cursor_box[@]}" "$2" || fail "cannot read $1"
}

# Takes a screenshot of the window into $1 and tells whether it shows
# reference $2 (from reference_picture); sets $differing to the count of
# pixels apart.
differing=""
shows_picture() {
    import -window root -crop 800x600+0+0 +repage "$1" 2>/dev/null || return 1
    convert "$1" "${cursor_box[@]}" "$work/masked.png" || return 1
    differing=$(compare -metric AE -fuzz 5% "$work/masked.png" "$2" null: 2>&1 |
        awk '{ printf "%d", $1 }')
    [ "$differing" -le 200 ]
}

# Waits for the root menu's picture WANT on the screen, moving the pointer
# meanwhile: until it moves, the game takes it for the window's centre, on a
# menu option, and the pointer gives the window the keyboard. Sets seen: yes;
# other when the picture OTHER shows instead, which never turns into WANT; no
# when the game ended or 150 looks found neither.
# shellcheck disable=SC2034 # seen is the caller's to read
await_root_menu() { # SHOT WANT [OTHER]
    local shot=$1 want=$2 other=${3:-} i
    seen=no
    for ((i = 0; i < 150; i++)); do
        game_running || return 0
        xdotool mousemove $((760 + i % 2 * 10)) 50
        if shows_picture "$shot" "$want"; then
            seen=yes
            return 0
        fi
        if [ -n "$other" ] && shows_picture "$shot" "$other"; then
            seen=other
            return 0
        fi
        sleep 0.2
    done
}
