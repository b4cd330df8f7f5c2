# shellcheck shell=sh
# Sourced by scripts/windows.sh, scripts/web.sh and scripts/linux-tarball.sh,
# which set $script to the name their messages start with: the libraries the
# builds make from source, Debian's orig tarballs, each checked against its
# sha256 here, how they are fetched and unpacked, and how a build step fails.
#   fetch_allegro TREE   puts it at TREE/source/$allegro_orig
#   fetch_sdl TREE       puts it at TREE/source/$sdl_orig
#   fetch_orig TREE SOURCE-PACKAGE FILE SHA256   puts FILE at TREE/source/FILE
#   unpack_orig FILE FOLDER [PATCH...]   FILE's tree in FOLDER, made anew,
#                                        with the patches applied
#   step_failed WHAT LOG   the end of LOG and "WHAT failed" on stderr, and
#                          status 1

allegro_orig=allegro4.4_4.4.3.1.orig.tar.gz
allegro_orig_sha256=ec19dbc9a021244582b4819b3583ee594b50141f9fcf6944a4ed8069cbf8d4d4
sdl_orig=libsdl2_2.26.5+dfsg.orig.tar.gz
sdl_orig_sha256=b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3

unpack_orig() {
    orig_folder=$2
    rm -rf "$orig_folder"
    mkdir -p "$orig_folder"
    tar -xzf "$1" -C "$orig_folder" --strip-components=1
    shift 2
    for orig_patch; do
        patch -s -p1 -d "$orig_folder" <"$orig_patch"
    done
}

step_failed() {
    tail -n 30 "$2" >&2
    echo "${script:?}: $1 failed; its log: $2" >&2
    exit 1
}

fetch_allegro() { fetch_orig "$1" allegro4.4 "$allegro_orig" "$allegro_orig_sha256"; }
fetch_sdl() { fetch_orig "$1" libsdl2 "$sdl_orig" "$sdl_orig_sha256"; }

# Through apt: the system's own sources, as deb-src, in a list of the tree's
# own, so the system's lists and cache stay untouched. Its variables are
# orig_*, so that a script's own are safe.
fetch_orig() {
    orig_tree=$1 orig_package=$2 orig_name=$3 orig_sha256=$4
    orig_file=$orig_tree/source/$orig_name
    if [ -f "$orig_file" ] && echo "$orig_sha256  $orig_file" | sha256sum -c --status; then
        return 0
    fi
    orig_apt=$orig_tree/apt
    rm -rf "$orig_apt"
    mkdir -p "$orig_apt/sources.list.d" "$orig_apt/lists/partial" "$orig_apt/cache/archives/partial" "$orig_tree/source"
    for orig_list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$orig_list" ] && sed 's/^Types:.*/Types: deb-src/' "$orig_list"
    done >"$orig_apt/sources.list.d/source.sources"
    for orig_list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$orig_list" ] && sed -n 's/^deb[[:space:]]/deb-src /p' "$orig_list"
    done >"$orig_apt/sources.list.d/source.list"
    set -- -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$orig_apt/sources.list.d" \
        -o Dir::State::Lists="$orig_apt/lists" -o Dir::Cache="$orig_apt/cache"
    apt-get -q "$@" update >"$orig_apt/update.log" 2>&1 || {
        cat "$orig_apt/update.log" >&2
        exit 1
    }
    orig_uri=$(apt-get -q "$@" source --print-uris "$orig_package" | awk -v f="$orig_name" '$2 == f { print $1 }' | tr -d "'")
    [ -n "$orig_uri" ] || {
        echo "apt knows no $orig_name among $orig_package's source files" >&2
        exit 1
    }
    /usr/lib/apt/apt-helper -q -o APT::Sandbox::User=root download-file "$orig_uri" "$orig_file.part" "SHA256:$orig_sha256"
    echo "$orig_sha256  $orig_file.part" | sha256sum -c --status || {
        echo "$orig_name does not have the sha256 $orig_sha256" >&2
        exit 1
    }
    mv "$orig_file.part" "$orig_file"
}
