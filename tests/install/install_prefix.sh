#!/bin/bash
# Installs the build into a fresh prefix whose path holds a space and checks
# that exactly the expected files land there, executable where they should be.
set -u
cmake=$1 build=$2 layout=$3
source "$(dirname "$0")/common.sh"
work_folder prefix
install_game "$cmake" "$build"

actual=$(cd "$prefix" && find . -type f \( -perm -0111 -printf '%P x\n' -o -printf '%P -\n' \) |
    LC_ALL=C sort)
diff <(expected_layout "$layout") <(echo "$actual") ||
    fail "installed files differ from $layout (< expected, > installed)"
echo "installed into $prefix"
