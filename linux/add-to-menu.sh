#!/bin/sh
# Puts the game in the desktop's menu for this user alone: a desktop entry
# that starts this folder's game, and its icons, in the user's own XDG data
# folder. With --remove, takes out what it put there. Nothing outside that
# folder is touched and no root is needed.
set -eu
here=$(dirname "$(readlink -f "$0")")
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry=$data/applications/rumo-a-praia.desktop

# Its lines come through the game's catalog when gettext's command is there.
say() {
    if command -v gettext >/dev/null 2>&1; then
        TEXTDOMAINDIR="$here/share/locale" gettext rumo-a-praia "$1"
    else
        printf '%s' "$1"
    fi
}

icons() {
    (cd "$here/share/icons/hicolor" && find . -name rumo-a-praia.png | sed 's|^\./||' | LC_ALL=C sort)
}

# Removes a folder and its parents up to the data folder, those left empty.
prune() {
    folder=$1
    while [ "$folder" != "$data" ] && [ "${folder#"$data"/}" != "$folder" ]; do
        rmdir "$folder" 2>/dev/null || return 0
        folder=$(dirname "$folder")
    done
}

case "${1:-}" in
"")
    # The Exec key's quoting: a path with a reserved character goes in
    # double quotes with ", `, $ and \ escaped, then the string value's own
    # escape doubles each backslash; a literal % is %% everywhere.
    exec_path=$here/rumo-a-praia
    case $exec_path in
    *[][\ \	\"\'\\\>\<~\|\&\;\$\*\?\#\(\)\`]*)
        exec_path=\"$(printf '%s' "$exec_path" | sed 's/["`$\\]/\\&/g')\"
        exec_path=$(printf '%s' "$exec_path" | sed 's/\\/\\\\/g')
        ;;
    esac
    exec_path=$(printf '%s' "$exec_path" | sed 's/%/%%/g')
    mkdir -p "$data/applications"
    # awk's gsub would read & and \ in the path, so the path goes in as it is.
    RUMO_DESKTOP_EXEC=$exec_path awk '{
        out = ""
        while ((i = index($0, "@RUMO_DESKTOP_EXEC@")) > 0) {
            out = out substr($0, 1, i - 1) ENVIRON["RUMO_DESKTOP_EXEC"]
            $0 = substr($0, i + 19)
        }
        print out $0
    }' "$here/share/rumo-a-praia.desktop.in" >"$entry.new"
    mv "$entry.new" "$entry"
    icons | while IFS= read -r icon; do
        mkdir -p "$data/icons/hicolor/$(dirname "$icon")"
        cp "$here/share/icons/hicolor/$icon" "$data/icons/hicolor/$icon"
    done
    echo "$(say "Rumo à Praia is in the menu:") $entry"
    ;;
--remove)
    rm -f "$entry"
    prune "$data/applications"
    icons | while IFS= read -r icon; do
        rm -f "$data/icons/hicolor/$icon"
        prune "$data/icons/hicolor/$(dirname "$icon")"
    done
    say "Rumo à Praia is no longer in the menu."
    echo
    ;;
*)
    echo "$(say "usage:") $0 [--remove]" >&2
    exit 2
    ;;
esac
