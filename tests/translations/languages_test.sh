#!/bin/bash
# The installed game answers in the player's language: --help, a usage error
# and a picture message, on stderr and in its message box alike, come in
# Portuguese for a locale that asks for Portuguese and in English for any
# other, for C, for none and when LANGUAGE names English before Portuguese;
# with its catalogs gone, not a folder or cut short, in English whatever the
# locale. The game runs from an empty folder, so that its first picture is
# missing; a stand-in xmessage records the box, whose lines fit 80 columns.
# Usage: languages_test.sh CMAKE BUILD LOCALES VERSION
set -u
cmake=$1 build=$2 locales=$3 version=$4
# shellcheck source-path=SCRIPTDIR source=../install/common.sh
source "$(dirname "$0")/../install/common.sh"
in_private_display "$@"
work_folder translations-languages
install_game "$cmake" "$build"

# The install as it is, and copies whose catalogs went wrong.
mv "$prefix" "$work/installed"
for variant in removed "not a folder" "cut short"; do
    cp -a "$work/installed" "$work/$variant"
    catalogs="$work/$variant/share/locale"
    case $variant in
    removed) rm -rf "$catalogs" ;;
    "not a folder") rm -rf "$catalogs" && echo "not a folder" >"$catalogs" ;;
    "cut short")
        for mo in "$catalogs"/*/LC_MESSAGES/rumo-a-praia.mo; do
            head -c 200 "$mo" >"$work/mo" && mv "$work/mo" "$mo"
        done
        ;;
    esac
done

mkdir -p "$work/bin" "$work/empty folder"
cat >"$work/bin/xmessage" <<'STUB'
#!/bin/sh
# The text is the last argument; 101 is the OK button.
for text; do :; done
printf '%s' "$text" >"$XMESSAGE_RECORD"
exit 101
STUB
chmod +x "$work/bin/xmessage"

# What each language says: --help's first line, the usage error for
# "--fps abc", the message for a missing picture (grep -E).
declare -A help error picture
help[pt]='^uso: rumo-a-praia \[--fps N\]'
error[pt]='^rumo-a-praia: --fps aceita um número inteiro de 1 a 1000, não "abc"; uso: rumo-a-praia \[--fps N\]'
picture[pt]='^rumo-a-praia: não é possível usar a imagem "Arquivos//Imagens//[^"]*": arquivo não encontrado\. O jogo procurou /'
help[en]='^usage: rumo-a-praia \[--fps N\]'
error[en]='^rumo-a-praia: --fps takes a whole number from 1 to 1000, not "abc"; usage: rumo-a-praia \[--fps N\]'
picture[en]='^rumo-a-praia: cannot use picture "Arquivos//Imagens//[^"]*": missing\. The game looked for /'

# catalogs | environment | language
while IFS='|' read -r catalogs environment language; do
    case="${environment:-no locale} (catalogs $catalogs)"
    # The game of the case's install with only the case's environment.
    # shellcheck disable=SC2206 # the case's assignments are separate words
    run=(env -i DISPLAY="$DISPLAY" PATH="$work/bin:$PATH" LOCPATH="$locales"
        XMESSAGE_RECORD="$work/box" $environment "$work/$catalogs/lib/games/rumo-a-praia/rumo-a-praia")

    "${run[@]}" --help >"$work/out" 2>"$work/err"
    head -n 1 "$work/out" | grep -Eq "${help[$language]}" ||
        soft_fail "$case: --help is not in $language: $(head -n 1 "$work/out") $(cat "$work/err")"
    "${run[@]}" --version >"$work/out" 2>&1
    [ "$(cat "$work/out")" = "rumo-a-praia $version" ] || soft_fail "$case: --version: $(cat "$work/out")"
    "${run[@]}" --fps abc >/dev/null 2>"$work/err"
    grep -Eq "${error[$language]}" "$work/err" || soft_fail "$case: usage error not in $language: $(cat "$work/err")"

    rm -f "$work/box"
    start_game "$work/empty folder" "${run[@]}"
    if ! wait_game 60000; then
        soft_fail "$case: still running 60 s after its start, with no picture to show"
        end_game 5000
    elif [ "$status" -ne 1 ]; then
        soft_fail "$case: status $status after the picture message, expected 1"
    fi
    cp "$work/game.err" "$work/err"
    grep -Eq "${picture[$language]}" "$work/err" ||
        soft_fail "$case: picture message not in $language: $(cat "$work/err")"
    # The box shows Latin-1, which the library writes for it, one character
    # a byte: the words of the stderr line, in lines of at most 80.
    box=$(iconv -f ISO-8859-1 -t UTF-8 "$work/box" 2>/dev/null)
    [ "$(sed 's/^rumo-a-praia: //' "$work/err" | tr -d ' \n')" = "$(printf '%s' "$box" | tr -d ' \n')" ] ||
        soft_fail "$case: the message box says otherwise: $box"
    LC_ALL=C awk 'length($0) > 80 { exit 1 }' "$work/box" ||
        soft_fail "$case: the message box has a line longer than 80 characters: $box"
    echo "$case: $language"
done <<EOF_CASES
installed|LANGUAGE=pt_BR LANG=en_US.UTF-8|pt
installed|LANG=pt_BR.UTF-8|pt
installed|LC_ALL=pt_PT.UTF-8|pt
installed|LC_MESSAGES=pt_BR.UTF-8 LANG=de_DE.UTF-8|pt
installed|LANGUAGE= LC_ALL= LC_MESSAGES= LANG=pt_BR.UTF-8|pt
installed|LANG=en_US.UTF-8|en
installed|LANG=de_DE.UTF-8|en
installed|LANGUAGE=de LANG=pt_BR.UTF-8|en
installed|LC_ALL=en_US.UTF-8 LANG=pt_BR.UTF-8|en
installed|LANG=C|en
installed|LANGUAGE=pt_BR|en
installed|LANGUAGE=en:pt_BR LANG=pt_BR.UTF-8|en
installed|LANGUAGE=en_GB:pt LANG=C.UTF-8|en
installed|LANGUAGE=de:pt_BR LANG=en_US.UTF-8|pt
installed||en
removed|LANG=pt_BR.UTF-8|en
not a folder|LANG=pt_BR.UTF-8|en
cut short|LANGUAGE=pt_BR LC_ALL=pt_BR.UTF-8|en
EOF_CASES
end_checks
echo "every case in its language"
