#!/bin/sh
# Sets everything up, builds the game in build-play and starts it from the
# folder that holds Arquivos, where it finds its pictures. With no argument
# it starts as every door does (data/door-options): at the player's pace,
# --fps 200, with pads (--gamepads), in a window the desktop knows as the
# game's (--desktop); arguments go to the game as they are
# (./scripts/play.sh --help, --fps 60). The unpaced game, as designed:
# build-play/rumo-a-praia, started from this folder. The game speaks the
# player's language from the catalogs built beside it; the pictures are the
# Portuguese ones.
#
# RUMO_PLAY_GAME=PATH skips setup and build and starts that executable
# instead, with the same arguments: how the tests run this script against
# the build they test.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game=${RUMO_PLAY_GAME:-}
if [ -z "$game" ]; then
    "$root/scripts/setup.sh"
    cmake -S "$root" -B "$root/build-play" -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$root/build-play" -j"$(nproc)" --target rumo-a-praia
    game=$root/build-play/rumo-a-praia
fi
cd "$root"
# The doors' options: one line of words, split as such.
# shellcheck disable=SC2046
[ $# -gt 0 ] || set -- $(sed -n '/^[^#]/{p;q}' "$root/data/door-options")
exec "$game" "$@"
