#!/bin/bash
# Installs the build into a fresh prefix whose path holds a space and checks
# that exactly the expected files land there, executable where they should
# be, and links where they should be, each leading to an installed file.
set -u
cmake=$1 build=$2 layout=$3
source "$(dirname "$0")/common.sh"
work_folder install-prefix
install_game "$cmake" "$build"

actual=$(cd "$prefix" && find . \( -type l -printf '%P -> %l\n' \) -o \
    \( -type f \( -perm -0111 -printf '%P x\n' -o -printf '%P -\n' \) \) | LC_ALL=C sort)
diff <(expected_layout "$layout") <(echo "$actual") ||
    fail "installed files differ from $layout (< expected, > installed)"
dangling=$(cd "$prefix" && find . -xtype l)
[ -z "$dangling" ] || fail "symbolic links that lead nowhere: $dangling"
echo "installed into $prefix"
