#!/bin/sh
# Builds rumo-a-praia-<version>-linux-x86_64.tar.gz, one folder that runs on
# any x86-64 Linux desktop with glibc 2.17 or later, all in build-linux (or the
# folder RUMO_LINUX_TREE names):
#   1. makes, or reuses, a Debian 11 root in the user's cache
#      (scripts/debian-root.sh): its old glibc is the floor of the game built
#      there;
#   2. fetches the libraries' sources as scripts/windows.sh does, Allegro's
#      and SDL's, and builds them static in that root, once for each tarball;
#   3. builds the game in the root, linked against it, the X extensions from
#      their static archives and the C++ runtime static, so that it needs only
#      libX11, libXext and glibc;
#   4. builds what does not depend on the machine (catalogs, manual pages,
#      desktop entry) on this machine, and installs it into the folder with
#      the root's game;
#   5. packs the folder with the launcher at the top, add-to-menu.sh, the
#      licences and the read-me files, in the last commit's time and the names'
#      order, so one commit packs to the same bytes.
# Needs root, for the root's chroot.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${RUMO_LINUX_TREE:-$root/build-linux}
jobs=${JOBS:-4}
script=linux-tarball

# shellcheck source=scripts/library-sources.sh
. "$root/scripts/library-sources.sh"

[ "$(id -u)" -eq 0 ] || {
    echo "linux-tarball: needs root, for the Debian 11 root's chroot (sudo $0)" >&2
    exit 1
}
"$root/scripts/setup.sh" --tarball
mkdir -p "$tree"
version=$(sed -n 's/^project(rumo-a-praia VERSION \([^ )]*\).*/\1/p' "$root/CMakeLists.txt")
name=rumo-a-praia-$version
tarball=$tree/$name-linux-x86_64.tar.gz
# A copy of the sources inside another clone is no checkout of its own.
in_git=no
[ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" != "$(cd "$root" && pwd -P)" ] || in_git=yes

# What the game is built with in the root: the compilers, the build's own
# tools, and the X libraries the library uses, whose .a come with their -dev.
build_root=$("$root/scripts/debian-root.sh" bullseye g++ make cmake pkg-config python3 gettext \
    po4a libx11-dev libxext-dev libxcursor-dev libxpm-dev libxxf86vm-dev libxrender-dev libxfixes-dev)

# Runs a shell command in the root, as in a clean login.
in_root() {
    chroot "$build_root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/build LC_ALL=C.UTF-8 sh -ec "$1"
}

# A library built in the root, static, once for each tarball:
#   library_in_root NAME FOLDER ORIG LICENCE LOG OPTIONS [FIRST]
# unpacks orig tarball ORIG (in $tree/source) in /build/FOLDER, builds it
# with cmake's OPTIONS into /opt/FOLDER, its LICENCE (a path in its
# sources) beside it as license.txt, its output in $tree/LOG; every C file
# includes the text FIRST first. Made again when the tarball, OPTIONS or
# FIRST change; NAME names it in the messages.
library_in_root() {
    lib_stamp=$({ cat "$tree/source/$3"; echo "$6${7:-}"; } | sha256sum | cut -c1-16)
    [ "$(cat "$build_root/opt/$2/stamp" 2>/dev/null)" != "$lib_stamp" ] || return 0
    echo "linux-tarball: building $1 in the root" >&2
    rm -rf "$build_root/opt/$2" "$build_root/build/$2"
    mkdir -p "$build_root/opt/$2/lib/pkgconfig"
    unpack_orig "$tree/source/$3" "$build_root/build/$2/src"
    lib_first=""
    if [ -n "${7:-}" ]; then
        printf '%s' "$7" >"$build_root/build/$2/first.h"
        lib_first="CFLAGS='-include /build/$2/first.h'"
    fi
    in_root "$lib_first cmake -S /build/$2/src -B /build/$2/build $6 -DCMAKE_INSTALL_PREFIX=/opt/$2 &&
        cmake --build /build/$2/build -j$jobs && cmake --install /build/$2/build" >"$tree/$5" 2>&1 ||
        step_failed "$1's build" "$tree/$5"
    cp "$build_root/build/$2/src/$4" "$build_root/opt/$2/license.txt"
    echo "$lib_stamp" >"$build_root/opt/$2/stamp"
}

# The library, static, without sound, the console or anything the game does
# not call; made again when the tarball or these lines change. It links
# against the X extensions' archives (see pkg_config_files).
build_allegro() {
    options="-DCMAKE_BUILD_TYPE=Release -DSHARED=OFF -DWANT_MODULES=OFF -DWANT_ALSA=OFF \
-DWANT_JACK=OFF -DWANT_OSS=OFF -DWANT_SGIAUDIO=OFF -DWANT_LINUX_CONSOLE=OFF -DWANT_EXAMPLES=OFF \
-DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF \
-DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF"
    library_in_root "the library" allegro "$allegro_orig" docs/txt/license.txt allegro-build.log "$options"
}

# SDL, static, for its game controller layer: no audio, video, haptics or
# sensors, and no udev (pads are found through inotify on /dev/input), so
# that it adds nothing the game needs (its loader calls are libdl's, which
# the game needs already). Built whether or not the game asks for it, so that
# the game's build decides alone; made again when the tarball or these lines
# change.
build_sdl() {
    options="-DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON \
-DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_AUDIO=OFF -DSDL_VIDEO=OFF -DSDL_RENDER=OFF \
-DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF \
-DSDL_MISC=OFF -DSDL_LIBUDEV=OFF -DSDL_DBUS=OFF -DSDL_IBUS=OFF"
    # The root's libm gives exp, log, pow and their float forms newer versions
    # (2.27, 2.29) than the floor; each has its first version still, which
    # every SDL file is pinned to.
    floor=""
    for f in exp exp2 log log2 pow expf exp2f logf log2f powf; do
        floor="${floor}__asm__(\".symver $f,$f@GLIBC_2.2.5\");
"
    done
    library_in_root SDL sdl2 "$sdl_orig" LICENSE.txt sdl-build.log "$options" "$floor"
}

# The pkg-config files the game reads, of their own: the libraries' static
# archives and the shared libraries those need, written at each build.
pkg_config_files() {
    mkdir -p "$build_root/opt/allegro/lib/pkgconfig" "$build_root/opt/sdl2/lib/pkgconfig"
    cat >"$build_root/opt/allegro/lib/pkgconfig/allegro.pc" <<'EOF'
prefix=/opt/allegro
Name: allegro
Description: the library, static, with the X extensions it uses from their archives
Version: 4.4.3
Cflags: -I${prefix}/include
Libs: -L${prefix}/lib -lalleg -l:libXcursor.a -l:libXrender.a -l:libXfixes.a -l:libXpm.a -l:libXxf86vm.a -lXext -lX11 -lm -pthread
EOF
    cat >"$build_root/opt/sdl2/lib/pkgconfig/sdl2.pc" <<'EOF'
prefix=/opt/sdl2
Name: sdl2
Description: SDL, static, its game controller layer
Version: 2.26.5
Cflags: -I${prefix}/include/SDL2 -D_REENTRANT
Libs: -L${prefix}/lib -lSDL2 -ldl -lm -pthread
EOF
}

# The game, from this clone's files in a fixed folder of the root, so that
# no path of the clone reaches the program. --as-needed drops what the
# library's archive names but the game never calls.
build_game() {
    rm -rf "$build_root/build/src" "$build_root/build/game"
    mkdir -p "$build_root/build/src"
    if [ "$in_git" = yes ]; then
        # shellcheck disable=SC2016 # the inner shell's own variable
        (cd "$root" && git ls-files -z --cached --others --exclude-standard |
            xargs -0 sh -c 'for f; do [ ! -e "$f" ] || printf "%s\0" "$f"; done' sh |
            tar --null -T - -cf -) | tar -xf - -C "$build_root/build/src"
    else
        tar -C "$root" --exclude='./build*' -cf - . | tar -xf - -C "$build_root/build/src"
    fi
    in_root "PKG_CONFIG_PATH=/opt/allegro/lib/pkgconfig:/opt/sdl2/lib/pkgconfig cmake -S /build/src -B /build/game \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        '-DCMAKE_EXE_LINKER_FLAGS=-static-libstdc++ -static-libgcc -Wl,--as-needed -s' &&
        cmake --build /build/game -j$jobs --target rumo-a-praia" >"$tree/game-build.log" 2>&1 ||
        step_failed "the game's build in the root" "$tree/game-build.log"
    cp "$build_root/build/game/rumo-a-praia" "$tree/rumo-a-praia"
    cp "$build_root/opt/allegro/license.txt" "$tree/LICENSE.Allegro"
    # SDL's licence goes with the game only when the game links SDL.
    rm -f "$tree/LICENSE.SDL"
    if grep -q '^SDL2_FOUND:INTERNAL=1$' "$build_root/build/game/CMakeCache.txt"; then
        cp "$build_root/opt/sdl2/license.txt" "$tree/LICENSE.SDL"
    fi
}

# The rest, built here: the same on every machine. The game itself is not
# built here: the root's takes its place in this tree before the install.
build_host() {
    { cmake -S "$root" -B "$tree/host" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
        cmake --build "$tree/host" -j"$jobs" --target translations catalogs; } >"$tree/host-build.log" 2>&1 ||
        step_failed "the build on this machine" "$tree/host-build.log"
}

# The folder: the install, whose launcher finds everything from its own
# place, with the root's game in it; the desktop entry holds the install's
# absolute path, so add-to-menu.sh writes it from the template instead.
pack() {
    folder=$tree/pack/$name
    rm -rf "$tree/pack" "$tarball"
    cp "$tree/rumo-a-praia" "$tree/host/rumo-a-praia"
    cmake --install "$tree/host" --prefix "$folder" >"$tree/install.log"
    rm -r "$folder/share/applications"
    door_options=$(sed -n '/^[^#]/{p;q}' "$root/data/door-options")
    sed "s/@RUMO_DOOR_OPTIONS@/$door_options/" "$tree/host/po/rumo-a-praia.desktop.in" \
        >"$folder/share/rumo-a-praia.desktop.in"
    sed "s/@RUMO_DOOR_OPTIONS@/$door_options/" "$root/linux/rumo-a-praia.in" >"$folder/rumo-a-praia"
    chmod +x "$folder/rumo-a-praia"
    cp "$root/linux/add-to-menu.sh" "$folder/"
    for text in README LEIA-ME; do
        sed "s/@VERSION@/$version/g" "$root/linux/$text.txt" >"$folder/$text.txt"
    done
    cp "$root/LICENSE" "$folder/LICENSE.txt"
    cp "$root/LICENSE.DejaVu" "$folder/LICENSE.DejaVu.txt"
    cp "$tree/LICENSE.Allegro" "$folder/LICENSE.Allegro.txt"
    [ ! -f "$tree/LICENSE.SDL" ] || cp "$tree/LICENSE.SDL" "$folder/LICENSE.SDL.txt"
    if grep -rlF -e "$tree" -e "$root" "$folder" >"$tree/pack-paths.txt"; then
        echo "linux-tarball: a build path is left in:" >&2
        cat "$tree/pack-paths.txt" >&2
        exit 1
    fi
    if [ "$in_git" = yes ]; then
        stamp=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
    else
        stamp=${SOURCE_DATE_EPOCH:-$(date +%s)}
    fi
    tar -C "$tree/pack" --sort=name --format=gnu --mtime="@$stamp" --owner=0 --group=0 \
        --numeric-owner --mode='u+w,go-w,a+rX' -cf - "$name" | gzip -9n >"$tarball"
    echo "linux-tarball: $tarball"
}

fetch_allegro "$tree"
fetch_sdl "$tree"
build_host &
host=$!
# One build in the root at a time: its folders are fixed.
(
    flock 9
    build_allegro
    build_sdl
    pkg_config_files
    build_game
) 9>"$build_root.build.lock" &
in_root=$!
status=0
wait "$in_root" || status=1
wait "$host" || status=1
[ "$status" -eq 0 ] || exit 1
pack
