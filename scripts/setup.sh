#!/bin/sh
# Installs the Debian packages the game needs (and, with --tests, what its
# tests need). Only what is missing is installed; sudo only when not root.
set -eu

packages="liballegro4-dev libx11-dev cmake g++ make pkg-config gettext po4a"
if [ "${1:-}" = "--tests" ]; then
    packages="$packages libgtest-dev googletest xvfb xdotool x11-utils imagemagick python3 python3-pil fonts-dejavu-core clang libclang-rt-14-dev valgrind desktop-file-utils man-db file shellcheck black clang-format lintian appstream git locales"
fi

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo apt-get update
# shellcheck disable=SC2086 # a list of package names, split on purpose
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
