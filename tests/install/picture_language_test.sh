#!/bin/bash
# The installed launcher's choice of data folder, for each way a locale can
# be asked for: a game binary that prints its working folder stands in for
# the game, so no window opens.
set -u
cmake=$1 build=$2
source "$(dirname "$0")/common.sh"
work_folder install-picture-language
install_game "$cmake" "$build"
data="$prefix/share/games/rumo-a-praia"
printf '#!/bin/sh\npwd -P\n' >"$prefix/lib/games/rumo-a-praia/rumo-a-praia"

# folder | environment (empty: no locale variable at all)
cases=(
    "pt|"
    "pt|LANG=C"
    "pt|LANG=POSIX"
    "pt|LANG=C.UTF-8"
    "pt|LANG=pt_BR.UTF-8"
    "pt|LANG=pt_PT.UTF-8"
    "en|LANG=en_US.UTF-8"
    "en|LANG=de_DE.UTF-8"
    "pt|LANG=en_US.UTF-8 LC_MESSAGES=pt_BR.UTF-8"
    "en|LANG=pt_BR.UTF-8 LC_MESSAGES=pt_BR.UTF-8 LC_ALL=de_DE.UTF-8"
    "pt|LANG=pt_BR.UTF-8 LC_MESSAGES= LC_ALL="
    "pt|LANGUAGE=en"
    "pt|LANG=C LANGUAGE=en"
    "pt|LANG=POSIX LANGUAGE=en_US"
    "en|LANG=C.UTF-8 LANGUAGE=en"
    "pt|LANG=en_US.UTF-8 LANGUAGE=pt_BR"
    "pt|LANG=en_US.UTF-8 LANGUAGE=fr:pt_BR:en"
    "en|LANG=pt_BR.UTF-8 LANGUAGE=::de:en_GB"
    "en|LANG=pt_BR.UTF-8 LANGUAGE=de"
    "pt|LANG=pt_BR.UTF-8 LANGUAGE="
    "pt|LANG=en_US.UTF-8 LANGUAGE=C:en"
    "en|LANG=en_US.UTF-8 LANGUAGE=*"
)
check() {
    local want=$1 env_words=$2 got expected
    # shellcheck disable=SC2086 # the environment is a list of words, unglobbed
    got=$(cd "$work/start" && set -f && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG \
        $env_words "$prefix/games/rumo-a-praia")
    case $want in
        pt) expected=$data ;;
        en) expected=$data/en ;;
    esac
    expected=$(readlink -f "$expected")
    if [ "$got" != "$expected" ]; then
        soft_fail "${env_words:-no locale}: started in $got, not $expected ($want)"
    fi
}
# Started from a folder where a wildcard in LANGUAGE would match a name.
mkdir "$work/start" && touch "$work/start/pt_BR"
for row in "${cases[@]}"; do
    check "${row%%|*}" "${row#*|}"
done

# Without the English folder, every language falls back to the Portuguese one.
rm -r "$data/en"
check pt "LANG=en_US.UTF-8"

end_checks "$failures of $((${#cases[@]} + 1)) choices wrong"

# Without its data folder the launcher says so in the player's language:
# the catalog's line through gettext's command, English without a catalog.
mv "$data" "$data.gone"
for row in "LANGUAGE=pt_BR LANG=C.UTF-8|não é possível entrar na pasta de dados do jogo" \
    "LANG=C.UTF-8|cannot enter the game's data folder"; do
    env_words=${row%%|*} words=${row#*|}
    # shellcheck disable=SC2086 # the environment is a list of words
    got=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $env_words \
        "$prefix/games/rumo-a-praia" 2>&1 >/dev/null)
    status=$?
    # The folder as the launcher found it, from its own place.
    case $status:$got in
        "1:rumo-a-praia: $words $prefix/"*/share/games/rumo-a-praia) ;;
        *) fail "${env_words}, no data folder: status $status, said: $got" ;;
    esac
done
echo "$((${#cases[@]} + 1)) environments, each started in its language's data folder;" \
    "a missing one said so in Portuguese and in English"
