#!/bin/bash
# Starts the installed game from / in three ways (the desktop entry's Exec
# line, the launcher of a moved copy of the prefix, a symbolic link to that
# launcher), sees the root menu each time and leaves it with Escape.
set -u
cmake=$1 build=$2
source "$(dirname "$0")/common.sh"
need_programs xdotool import
without_locale
in_private_display "$@"
work_folder install-launch
install_game "$cmake" "$build"
mkdir -p "$work/bin"

reference_picture "$prefix/share/games/rumo-a-praia/Arquivos/Imagens/Menuraiz.bmp" "$work/menu.png"

moved="$work/moved prefix"
cp -a "$prefix" "$moved"
ln -s "$moved/games/rumo-a-praia" "$work/bin/rumo-a-praia"
# The entry's own Exec, the first, before its action's.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/rumo-a-praia.desktop" | head -n 1)
# The entry's string escapes first, then its shell-like quoting.
eval "desktop_command=(${exec_line//\\\\/\\})"

for way in "desktop entry" "moved prefix" "link to the launcher"; do
    case $way in
        "desktop entry") command=("${desktop_command[@]}") ;;
        "moved prefix") command=("$moved/games/rumo-a-praia") ;;
        "link to the launcher") command=("$work/bin/rumo-a-praia") ;;
    esac
    echo "$way: ${command[*]}"
    start_game / "${command[@]}"
    await_root_menu "$work/shot.png" "$work/menu.png"
    [ $seen = yes ] || { game_output; fail "$way: no root menu on screen (last difference: ${differing:-none} pixels)"; }
    # The menu shows once its pause at the start is over: Escape is seen.
    press_until_exit Escape 30000 || { game_output; fail "$way: still running 30 s into Escape"; }
    [ "$status" -eq 0 ] || { game_output; fail "$way: exit status $status"; }
done
echo "root menu seen and left with Escape, all three ways"
