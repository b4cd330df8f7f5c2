#!/bin/bash
# Starts the installed launcher under several locales and sees the root menu
# of the expected language each time: English under en_US, Portuguese under
# pt_BR, C and no locale at all. The screenshots stay in the build tree.
set -u
cmake=$1 build=$2
source "$(dirname "$0")/common.sh"
need_programs xdotool import
in_private_display "$@"
without_locale
work_folder install-language-window
install_game "$cmake" "$build"
mkdir -p "$work/shots"
kept_shots="$build/install-shots/language_window"

data="$prefix/share/games/rumo-a-praia"
reference_picture "$data/Arquivos/Imagens/Menuraiz.bmp" "$work/pt.png"
reference_picture "$data/en/Arquivos/Imagens/Menuraiz.bmp" "$work/en.png"

# locale (none: no locale variable) | the pictures expected
cases=("en_US.UTF-8|en" "pt_BR.UTF-8|pt" "C|pt" "none|pt")
n=0
for row in "${cases[@]}"; do
    locale=${row%%|*} want=${row#*|}
    n=$((n + 1))
    shot="$work/shots/$n-$locale-$want.png"
    environment=()
    [ "$locale" = none ] || environment=("LANG=$locale")
    start_game / env "${environment[@]}" "$prefix/games/rumo-a-praia"
    other=en
    [ "$want" = en ] && other=pt
    await_root_menu "$shot" "$work/$want.png" "$work/$other.png"
    case $seen in
        yes) ;;
        no) game_output; fail "$locale: no $want root menu on screen (last difference: $differing pixels)" ;;
        *) game_output; fail "$locale: the $other root menu on screen, not the $want one" ;;
    esac
    press_until_exit Escape 30000 || { game_output; fail "$locale: still running 30 s into Escape"; }
    [ "$status" -eq 0 ] || { game_output; fail "$locale: exit status $status"; }
    echo "$locale: the $want root menu, $shot"
done
echo "screenshots kept in $kept_shots"
