#!/bin/sh
# Sets everything up, builds the game and starts it from the folder that
# holds Arquivos, where it finds its pictures. Its build folder is its own,
# apart from the test command's.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-play" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build-play" -j"$(nproc)" --target rumo-a-praia
cd "$root"
exec "$root/build-play/rumo-a-praia"
