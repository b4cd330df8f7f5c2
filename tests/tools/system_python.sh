# shellcheck shell=sh
# Debian's Python 3, which has what scripts/setup.sh installs (Pillow), and
# not whichever python3 comes first on the PATH (a pyenv shim, say). Sourced
# by game_run.sh and scripts/test-pass-tools.sh; CMake's RUMO_PYTHON3 finds
# the same.
# shellcheck disable=SC2034 # for the scripts that source this file
system_python=/usr/bin/python3
