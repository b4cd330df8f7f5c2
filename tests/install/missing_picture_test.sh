#!/bin/bash
# Started where its pictures are not, the game names the missing file on
# stderr and in a message box, and once the box is answered exits with status 1.
set -u
cmake=$1 build=$2
source "$(dirname "$0")/common.sh"
need_programs xdotool xmessage
without_locale
in_private_display "$@"
work_folder install-missing-picture
install_game "$cmake" "$build"
mkdir -p "$work/empty folder"

partial="$work/partial prefix"
cp -a "$prefix" "$partial"
rm "$partial/share/games/rumo-a-praia/Arquivos/Imagens/Menusair.bmp"

for way in "game in an empty folder" "launcher, one picture gone"; do
    case $way in
        "game in an empty folder")
            folder="$work/empty folder"
            command=("$prefix/lib/games/rumo-a-praia/rumo-a-praia")
            picture='[A-Za-z0-9]*\.bmp' ;;
        "launcher, one picture gone")
            folder=/
            command=("$partial/games/rumo-a-praia")
            picture='Menusair\.bmp' ;;
    esac
    start_game "$folder" "${command[@]}"
    box=""
    for ((i = 0; i < 100; i++)); do
        box=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n 1)
        if [ -n "$box" ] || ! game_running; then break; fi
        sleep 0.2
    done
    [ -n "$box" ] || { game_output; fail "$way: no message box"; }
    # Without a window manager the keyboard follows the pointer: Return
    # waits until the server has the pointer over the box.
    eval "$(xdotool getwindowgeometry --shell "$box")"
    target="$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
    # shellcheck disable=SC2086 # two numbers
    xdotool mousemove $target
    pointer=""
    for ((i = 0; i < 100; i++)); do
        pointer=$(xdotool getmouselocation | awk '{ sub("x:", "", $1); sub("y:", "", $2); print $1, $2 }')
        [ "$pointer" = "$target" ] && break
        sleep 0.1
    done
    [ "$pointer" = "$target" ] || { game_output; fail "$way: the pointer is at $pointer, not over the box at $target"; }
    press_until_exit Return 30000 || { game_output; fail "$way: still running 30 s into Return on the box"; }
    [ "$status" -eq 1 ] || { game_output; fail "$way: exit status $status, expected 1"; }
    grep -q "^rumo-a-praia: cannot use picture \"Arquivos//Imagens//$picture\": missing\. The game looked for /.*/Arquivos/Imagens/$picture\. Start it from the folder that holds Arquivos (the installed rumo-a-praia command does that), or reinstall the game\.\$" \
        "$work/game.err" || { game_output; fail "$way: stderr does not name the missing picture"; }
    echo "$way: $(cat "$work/game.err") (status $status)"
done
