#!/bin/sh
# What tests/tools/game_run.sh gives every shell test beside the game's run:
# soft checks that go on and fail at the end, a skip for a missing tool, and
# the locale CTest starts a test in, for a script run by hand as well.
set -u
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tools/game_run.sh
. "$tools/game_run.sh"
work_folder harness-shell-library

# A script of the library's calls, run with the developer's locale, as by hand.
run() {
    # shellcheck disable=SC2016 # the script's own words, expanded when it runs
    printf 'tools=%s\n. "$tools/game_run.sh"\n%s\n' "$tools" "$1" >"$work/script.sh"
    env LANGUAGE=pt_BR LC_ALL=pt_BR.UTF-8 LC_MESSAGES=pt_BR.UTF-8 LOCPATH=/nowhere LANG=pt_BR.UTF-8 \
        sh "$work/script.sh" >"$work/out" 2>&1
}

# script | status | what its output holds (grep -E, one pattern a ; part) | what it never holds
while IFS='|' read -r script status holds never; do
    run "$script"
    got=$?
    [ "$got" -eq "$status" ] || soft_fail "$script: status $got, expected $status: $(cat "$work/out")"
    echo "$holds" | tr ';' '\n' | while IFS= read -r pattern; do
        grep -Eq -- "$pattern" "$work/out" || echo "$pattern"
    done >"$work/missing"
    [ -s "$work/missing" ] && soft_fail "$script: output lacks $(tr '\n' ' ' <"$work/missing"): $(cat "$work/out")"
    [ -n "$never" ] && grep -Eq -- "$never" "$work/out" && soft_fail "$script: output holds $never: $(cat "$work/out")"
done <<'EOF_CASES'
soft_fail one; soft_fail two; echo went on; end_checks|1|^FAIL: one$;^FAIL: two$;^went on$;^FAIL: 2 checks failed$|
soft_fail one; end_checks "the runs broke"|1|^FAIL: the runs broke$|
end_checks; echo passed|0|^passed$|FAIL
need_programs sh no-such-program-here; echo ran|77|^SKIP: no-such-program-here is missing|^ran$
echo "LANG=$LANG LANGUAGE=${LANGUAGE-unset} LC_ALL=${LC_ALL-unset} LC_MESSAGES=${LC_MESSAGES-unset} LOCPATH=${LOCPATH-unset}"|0|^LANG=C\.UTF-8 LANGUAGE=unset LC_ALL=unset LC_MESSAGES=unset LOCPATH=unset$|
EOF_CASES
# Not end_checks: a broken one would pass this test too.
[ "$failures" -eq 0 ]
