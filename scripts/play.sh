#!/bin/sh
# Sets everything up, builds the game and starts it from the folder that
# holds Arquivos, where it finds its pictures.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target rumo-a-praia
cd "$root"
exec "$root/build/rumo-a-praia"
