#!/bin/sh
# The real game with no display to open: status 1 and the documented line on
# stderr, in the player's language, which says which display was tried and
# what to do; nothing on stdout, no word of the library's, never a crash.
# Usage: no_display.sh GAME DATA_DIR LOCALES
set -u
game=$1
cd "$2" || exit 1
locales=$3
# DISPLAY | LANG | the whole line, as documented
while IFS='|' read -r display locale says; do
    case="DISPLAY='$display' LANG=$locale"
    if [ -z "$display" ]; then
        set -- env -u DISPLAY
    else
        set -- env DISPLAY="$display"
    fi
    both=$("$@" LOCPATH="$locales" LANG="$locale" "$game" 2>&1)
    err=$("$@" LOCPATH="$locales" LANG="$locale" "$game" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 1 ]; then
        echo "$case: exit status $status, expected 1" >&2
        exit 1
    fi
    # Whatever reaches the terminal, from either stream.
    if printf '%s\n' "$both" | grep -qi allegro; then
        echo "$case: the output names the library: $both" >&2
        exit 1
    fi
    if [ "$err" != "$says" ] || [ "$both" != "$says" ]; then
        echo "$case: unexpected output: $both" >&2
        exit 1
    fi
done <<EOF_CASES
|C.UTF-8|rumo-a-praia: cannot open the game's window: DISPLAY is not set, so there is no X display to open it on. Start the game from a graphical desktop session, or set DISPLAY to the X display to use (DISPLAY=:0, for one).
:59.9|C.UTF-8|rumo-a-praia: cannot open the game's window on the X display ":59.9" (the value of DISPLAY). Check that this X server is running and lets this user in, or set DISPLAY to another display.
|pt_BR.UTF-8|rumo-a-praia: não é possível abrir a janela do jogo: DISPLAY não está definida, então não há display X onde abri-la. Inicie o jogo a partir de uma sessão gráfica da área de trabalho ou defina DISPLAY como o display X a usar (DISPLAY=:0, por exemplo).
:59.9|pt_BR.UTF-8|rumo-a-praia: não é possível abrir a janela do jogo no display X ":59.9" (o valor de DISPLAY). Verifique se esse servidor X está rodando e aceita este usuário, ou defina DISPLAY como outro display.
EOF_CASES
echo "no display: status 1 with the display tried and what to do on stderr, in English and Portuguese"
