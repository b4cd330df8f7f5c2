#!/bin/bash
# The installed launcher hands the game every argument as it was given and
# ends with the game's status, with a display set and without one: a
# stand-in game records what it gets, so no window opens.
set -u
cmake=$1 build=$2
source "$(dirname "$0")/common.sh"
work_folder install-launcher-arguments
install_game "$cmake" "$build"
cat >"$prefix/lib/games/rumo-a-praia/rumo-a-praia" <<'EOF_STAND_IN'
#!/bin/sh
# The display it was started with, then one argument a line, in brackets.
{
    echo "DISPLAY=${DISPLAY-unset}"
    for arg; do printf '[%s]\n' "$arg"; done
} >"$RECORD"
exit 7
EOF_STAND_IN

# DISPLAY (empty: unset) | the arguments, as a shell reads them
while IFS='|' read -r display args; do
    eval "set -- $args"
    rm -f "$work/record"
    if [ -n "$display" ]; then
        RECORD=$work/record DISPLAY=$display "$prefix/games/rumo-a-praia" "$@"
    else
        RECORD=$work/record env -u DISPLAY "$prefix/games/rumo-a-praia" "$@"
    fi
    status=$?
    expected=$(
        echo "DISPLAY=${display:-unset}"
        for arg; do printf '[%s]\n' "$arg"; done
    )
    got=$(cat "$work/record" 2>/dev/null)
    if [ "$status" -ne 7 ] || [ "$got" != "$expected" ]; then
        soft_fail "DISPLAY=${display:-unset}, $args: status $status (expected 7), the game got:" \
            "$(tr '\n' ' ' <<<"$got")expected $(tr '\n' ' ' <<<"$expected")"
    fi
done <<'EOF_CASES'
:99|--fps 200
|--fps 200
:99|
|--version
:99|'two words' '' '*' --fps=5 -h
|'two words' '' '*' --fps=5 -h
EOF_CASES
end_checks "$failures launches lost or changed the game's arguments or status"
echo "every argument reached the game as given, with a display and without; its status came back"
