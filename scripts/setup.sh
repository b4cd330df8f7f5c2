#!/bin/sh
# Installs the Debian packages the game needs (and, with --tests, what its
# tests need). Only what is missing is installed; sudo only when not root.
set -eu

packages="liballegro4-dev libsdl2-dev libx11-dev libxext-dev libxrender-dev cmake g++ make pkg-config gettext po4a python3"
# What scripts/windows.sh needs to build the Windows zip; the tests add wine,
# whose 32-bit half is the i386 architecture's.
windows="g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix zip"
# What scripts/web.sh needs to build the page; the tests add the browsers
# and Node.js, which drives them.
web="emscripten cmake make gettext python3 zip"
if [ "${1:-}" = "--windows" ]; then
    packages="cmake make gettext python3 $windows"
fi
# What scripts/linux-tarball.sh needs beside the game's own: the Debian
# roots' maker.
if [ "${1:-}" = "--tarball" ]; then
    packages="$packages debootstrap"
fi
if [ "${1:-}" = "--web" ]; then
    packages=$web
fi
if [ "${1:-}" = "--tests" ]; then
    packages="$packages $windows debootstrap libgtest-dev googletest xvfb openbox xdotool x11-utils x11-xkb-utils xkb-data imagemagick python3 python3-pil fonts-dejavu-core clang valgrind desktop-file-utils man-db file shellcheck black clang-format lintian appstream git locales wine wine32:i386 unzip $web chromium firefox-esr"
fi

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
updated=""
install_missing() {
    missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -n "$missing" ] || return 0
    echo "Installing:$missing"
    case "$missing" in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386 ;;
    esac
    [ -n "$updated" ] || $sudo apt-get update
    updated=yes
    # shellcheck disable=SC2086 # a list of package names, split on purpose
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}

# shellcheck disable=SC2086 # a list of package names, split on purpose
install_missing $packages
# The fuzzer's runtime comes in a package named after clang's major version,
# so it is whichever the installed clang asks for.
if [ "${1:-}" = "--tests" ]; then
    install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
fi
