#!/bin/sh
# Builds the game for a web page, all in build-web (or the folder
# RUMO_WEB_TREE names):
#   1. installs Debian's emscripten (scripts/setup.sh);
#   2. fetches the library's source, Debian's allegro4.4 orig tarball
#      (scripts/library-sources.sh), applies web/allegro/*.patch, and builds
#      its portable core with the web platform (web/allegro) as a static
#      library;
#   3. stages the pictures of both languages and the catalogs, and builds the
#      game against the library with them preloaded;
#   4. puts the page (index.html, .js, .wasm, .data) in build-web/page and
#      packs it into rumo-a-praia-<version>-web.zip, index.html at its root.
# Each step is skipped when its result is there and up to date. With
# RUMO_WEB_LZ4=1 the data is packed with LZ4, which the page unpacks itself,
# for hosts that compress nothing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${RUMO_WEB_TREE:-$root/build-web}
jobs=${JOBS:-4}
script=web
# shellcheck source=scripts/library-sources.sh
. "$root/scripts/library-sources.sh"

"$root/scripts/setup.sh" --web
mkdir -p "$tree"
# emcc's optimiser needs acorn, which Debian installs as a node module of its
# own, out of the way of a Node.js that is not Debian's.
NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH

# The library: made again when the tarball, a patch, the platform or
# emscripten changes.
build_allegro() {
    stamp=$({
        cat "$tree/source/$allegro_orig" "$root"/web/allegro/*.patch "$root/web/allegro/CMakeLists.txt"
        find "$root/web/allegro/platform" -type f | LC_ALL=C sort | xargs cat
        emcc --version
    } | sha256sum | cut -c1-16)
    [ "$(cat "$tree/allegro/stamp" 2>/dev/null)" != "$stamp" ] || return 0
    rm -rf "$tree/allegro" "$tree/allegro-build"
    unpack_orig "$tree/source/$allegro_orig" "$tree/allegro-src" "$root"/web/allegro/*.patch
    {
        emcmake cmake -S "$root/web/allegro" -B "$tree/allegro-build" -DCMAKE_BUILD_TYPE=Release \
            -DALLEGRO_SOURCE="$tree/allegro-src" -DCMAKE_INSTALL_PREFIX="$tree/allegro" &&
            cmake --build "$tree/allegro-build" -j"$jobs" && cmake --install "$tree/allegro-build"
    } >"$tree/allegro-build.log" 2>&1 || step_failed "the library's build" "$tree/allegro-build.log"
    echo "$stamp" >"$tree/allegro/stamp"
}

# What the page preloads as /game: the Portuguese pictures in pt/, the
# English menus in en/ (the page links the seven pictures without words
# there), and the catalogs. Rewritten only when something in it changes, so
# that the game is linked again only then.
stage_data() {
    new=$tree/data.new
    rm -rf "$new"
    mkdir -p "$new/pt/Arquivos/Imagens" "$new/en/Arquivos/Imagens" "$new/locale/pt_BR/LC_MESSAGES"
    cp "$root"/Arquivos/Imagens/*.bmp "$new/pt/Arquivos/Imagens/"
    cp "$root"/data/en/Arquivos/Imagens/*.bmp "$new/en/Arquivos/Imagens/"
    msgfmt -o "$new/locale/pt_BR/LC_MESSAGES/rumo-a-praia.mo" "$root/po/pt_BR.po"
    (cd "$new" && find . -type f | LC_ALL=C sort | xargs sha256sum) >"$new/stamp"
    if cmp -s "$new/stamp" "$tree/data/stamp" 2>/dev/null; then
        rm -rf "$new"
    else
        rm -rf "$tree/data"
        mv "$new" "$tree/data"
    fi
}

build_game() {
    {
        emcmake cmake -S "$root" -B "$tree/game" -DCMAKE_BUILD_TYPE=Release -DRUMO_HARDEN=OFF \
            -DRUMO_ALLEGRO_PREFIX="$tree/allegro" -DRUMO_WEB_DATA="$tree/data" \
            -DRUMO_WEB_LZ4="${RUMO_WEB_LZ4:-0}" &&
            cmake --build "$tree/game" -j"$jobs"
    } >"$tree/game-build.log" 2>&1 || step_failed "the game's build" "$tree/game-build.log"
}

# The page's folder and the zip: one commit packs to the same bytes.
pack() {
    version=$(sed -n 's/^project(rumo-a-praia VERSION \([^ )]*\).*/\1/p' "$root/CMakeLists.txt")
    name=rumo-a-praia-$version-web
    page=$tree/page
    rm -rf "$page" "$tree/$name.zip"
    mkdir -p "$page"
    cp "$root/web/index.html" "$page/index.html"
    for f in rumo-a-praia.js rumo-a-praia.wasm rumo-a-praia.data; do
        cp "$tree/game/$f" "$page/$f"
    done
    cp "$root/LICENSE" "$page/LICENSE.txt"
    cp "$root/LICENSE.DejaVu" "$page/LICENSE.DejaVu.txt"
    cp "$tree/allegro-src/docs/txt/license.txt" "$page/LICENSE.Allegro.txt"
    stamp=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
    find "$page" -exec touch -h -d "@$stamp" {} +
    (cd "$page" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$tree/$name.zip")
    echo "web: $tree/$name.zip"
}

fetch_allegro "$tree"
build_allegro
stage_data
build_game
pack
