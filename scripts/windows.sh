#!/bin/sh
# Builds the game for 32-bit Windows and packs it into
# rumo-a-praia-<version>-windows.zip, all in build-windows (or the folder
# RUMO_WINDOWS_TREE names):
#   1. installs the cross compilers from Debian's archive (scripts/setup.sh);
#   2. fetches the library's source, Debian's allegro4.4 orig tarball, through
#      apt with a private list of sources, and checks it against its sha256
#      (scripts/library-sources.sh); applies windows/allegro/*.patch and builds
#      it as a static library;
#   3. fetches SDL's the same way (Debian's libsdl2 orig tarball) and builds
#      it as a static library, for its game controller layer;
#   4. builds the game, its launcher and the catalogs against both, statically;
#   5. packs the .exe files (stripped as they are linked), both sets of
#      pictures, the catalogs, the licences and the read-me files.
# Each step is skipped when its result is there and up to date.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${RUMO_WINDOWS_TREE:-$root/build-windows}
jobs=${JOBS:-4}
toolchain=$root/cmake/mingw-i686.cmake
script=windows

# shellcheck source=scripts/library-sources.sh
. "$root/scripts/library-sources.sh"
orig=$allegro_orig

"$root/scripts/setup.sh" --windows
mkdir -p "$tree"

# The library: a static build for Windows, made again when the tarball, a
# patch or the toolchain changes.
build_allegro() {
    stamp=$(cat "$tree/source/$orig" "$root"/windows/allegro/*.patch "$toolchain" | sha256sum | cut -c1-16)
    [ "$(cat "$tree/allegro/stamp" 2>/dev/null)" != "$stamp" ] || return 0
    rm -rf "$tree/allegro" "$tree/allegro-build"
    unpack_orig "$tree/source/$orig" "$tree/allegro-src" "$root"/windows/allegro/*.patch
    {
        cmake -S "$tree/allegro-src" -B "$tree/allegro-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$tree/allegro" -DSHARED=OFF \
            -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF \
            -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF &&
            cmake --build "$tree/allegro-build" -j"$jobs" &&
            cmake --install "$tree/allegro-build"
    } >"$tree/allegro-build.log" 2>&1 || step_failed "the library's build" "$tree/allegro-build.log"
    echo "$stamp" >"$tree/allegro/stamp"
}

# SDL, static, for its game controller layer: no audio, haptics or sensors.
# Its video part stays, though the game opens no SDL window: the Windows
# pads' drivers take their helper window from it. Made again when the
# tarball, the toolchain or these options change.
build_sdl() {
    set -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$tree/sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_POWER=OFF \
        -DSDL_SENSOR=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
    stamp=$( (cat "$tree/source/$sdl_orig" "$toolchain" && echo "$@") | sha256sum | cut -c1-16)
    [ "$(cat "$tree/sdl/stamp" 2>/dev/null)" != "$stamp" ] || return 0
    rm -rf "$tree/sdl" "$tree/sdl-build"
    unpack_orig "$tree/source/$sdl_orig" "$tree/sdl-src"
    {
        cmake -S "$tree/sdl-src" -B "$tree/sdl-build" "$@" &&
            cmake --build "$tree/sdl-build" -j"$jobs" &&
            cmake --install "$tree/sdl-build"
    } >"$tree/sdl-build.log" 2>&1 || step_failed "SDL's build" "$tree/sdl-build.log"
    echo "$stamp" >"$tree/sdl/stamp"
}

build_game() {
    # Debian's hardening flags are ELF linker options and glibc's fortify.
    {
        cmake -S "$root" -B "$tree/game" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DRUMO_ALLEGRO_PREFIX="$tree/allegro" -DRUMO_SDL2_PREFIX="$tree/sdl" -DRUMO_HARDEN=OFF \
            -DRUMO_WERROR=ON &&
            cmake --build "$tree/game" -j"$jobs"
    } >"$tree/game-build.log" 2>&1 || step_failed "the game's build" "$tree/game-build.log"
}

# A text file for Windows: CRLF line ends, @VERSION@ filled in.
text_file() {
    sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$1" >"$2"
}

# The zip's folder: both programs, both sets of pictures (the English one
# with its own copies of the seven pictures without words: a zip has no
# links), the catalogs, the licences and the read-me files. Its time stamps
# and order are the last commit's and the names', so one commit packs to the
# same bytes.
pack() {
    version=$(sed -n 's/^project(rumo-a-praia VERSION \([^ )]*\).*/\1/p' "$root/CMakeLists.txt")
    name=rumo-a-praia-$version-windows
    folder=$tree/$name
    rm -rf "$folder" "$tree/$name.zip"
    mkdir -p "$folder/Arquivos/Imagens" "$folder/en/Arquivos/Imagens"
    cp "$tree/game/rumo-a-praia.exe" "$tree/game/Rumo a Praia.exe" "$folder/"
    cp "$root"/Arquivos/Imagens/*.bmp "$folder/Arquivos/Imagens/"
    cp "$root"/Arquivos/Imagens/*.bmp "$folder/en/Arquivos/Imagens/"
    cp "$root"/data/en/Arquivos/Imagens/*.bmp "$folder/en/Arquivos/Imagens/"
    # The catalogs of po/LINGUAS, made by the build as Linux's are.
    read -r locales <"$tree/game/po/message-locales"
    for locale in $locales; do
        mkdir -p "$folder/locale/$locale/LC_MESSAGES"
        cp "$tree/game/locale/$locale/LC_MESSAGES/rumo-a-praia.mo" "$folder/locale/$locale/LC_MESSAGES/"
    done
    text_file "$root/windows/README.txt" "$folder/README.txt"
    text_file "$root/windows/LEIA-ME.txt" "$folder/LEIA-ME.txt"
    text_file "$root/LICENSE" "$folder/LICENSE.txt"
    text_file "$root/LICENSE.DejaVu" "$folder/LICENSE.DejaVu.txt"
    text_file "$tree/allegro-src/docs/txt/license.txt" "$folder/LICENSE.Allegro.txt"
    text_file "$tree/sdl-src/LICENSE.txt" "$folder/LICENSE.SDL.txt"
    stamp=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
    find "$folder" -exec touch -h -d "@$stamp" {} +
    (cd "$tree" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$name.zip")
    echo "windows: $tree/$name.zip"
}

fetch_allegro "$tree"
fetch_sdl "$tree"
build_allegro
build_sdl
build_game
pack
