# shellcheck shell=sh
# Sourced by scripts/windows.sh and scripts/linux-tarball.sh: the library's
# source, Debian's allegro4.4 orig tarball, fetched through apt and checked
# against the sha256 below.
#   fetch_allegro TREE   puts it at TREE/source/$allegro_orig

allegro_orig=allegro4.4_4.4.3.1.orig.tar.gz
allegro_orig_sha256=ec19dbc9a021244582b4819b3583ee594b50141f9fcf6944a4ed8069cbf8d4d4

# The system's own sources, as deb-src, in a list of the tree's own, so the
# system's lists and cache stay untouched.
fetch_allegro() {
    file=$1/source/$allegro_orig
    if [ -f "$file" ] && echo "$allegro_orig_sha256  $file" | sha256sum -c --status; then return 0; fi
    apt=$1/apt
    rm -rf "$apt"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$1/source"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f"
    done >"$apt/sources.list.d/source.sources"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^deb[[:space:]]/deb-src /p' "$f"
    done >"$apt/sources.list.d/source.list"
    set -- -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources.list.d" \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
    apt-get -q "$@" update >"$apt/update.log" 2>&1 || {
        cat "$apt/update.log" >&2
        exit 1
    }
    uri=$(apt-get -q "$@" source --print-uris allegro4.4 | awk -v f="$allegro_orig" '$2 == f { print $1 }' | tr -d "'")
    [ -n "$uri" ] || {
        echo "apt knows no $allegro_orig among allegro4.4's source files" >&2
        exit 1
    }
    /usr/lib/apt/apt-helper -q -o APT::Sandbox::User=root download-file "$uri" "$file.part" "SHA256:$allegro_orig_sha256"
    echo "$allegro_orig_sha256  $file.part" | sha256sum -c --status || {
        echo "$allegro_orig does not have the sha256 $allegro_orig_sha256" >&2
        exit 1
    }
    mv "$file.part" "$file"
}
