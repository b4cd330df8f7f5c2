#!/bin/bash
# Installs the build into a fresh prefix whose path holds a space, as the
# other install tests' fixture, and checks that exactly the expected files
# land there, executable where they should be.
set -u
cmake=$1 build=$2 prefix=$3 layout=$4
work=$(dirname "$prefix")
source "$(dirname "$0")/common.sh"

rm -rf "$prefix"
mkdir -p "$work"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }

actual=$(cd "$prefix" && find . -type f \( -perm -0111 -printf '%P x\n' -o -printf '%P -\n' \) |
    LC_ALL=C sort)
diff <(expected_layout "$layout") <(echo "$actual") ||
    fail "installed files differ from $layout (< expected, > installed)"
echo "installed into $prefix"
