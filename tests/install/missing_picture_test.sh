#!/bin/bash
# Started where its pictures are not, the game names the missing file on
# stderr and in a message box, and once the box is answered exits non-zero.
set -u
prefix=$1 work=$2
source "$(dirname "$0")/common.sh"
rm -rf "$work"
mkdir -p "$work/empty folder"

partial="$work/partial prefix"
cp -a "$prefix" "$partial"
rm "$partial/share/games/rumo-a-praia/Arquivos/Imagens/Menusair.bmp"

start_xserver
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
    # Without a window manager the keyboard follows the pointer.
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    sleep 0.2
    press Return
    wait_game 10 || { game_output; fail "$way: still running 10 s after the box was answered"; }
    [ "$status" -ne 0 ] || { game_output; fail "$way: exit status 0"; }
    grep -q "^jogo: cannot use picture \"Arquivos//Imagens//$picture\": missing\. Start the game from the folder that holds Arquivos\.\$" \
        "$work/game.err" || { game_output; fail "$way: stderr does not name the missing picture"; }
    echo "$way: $(cat "$work/game.err") (status $status)"
done
