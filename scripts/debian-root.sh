#!/bin/sh
# Makes, or reuses, a minimal Debian root holding the packages asked for, and
# prints its folder:
#   debian-root.sh SUITE PACKAGE...
# The roots live in the user's cache, ${XDG_CACHE_HOME:-~/.cache}/rumo-a-praia/
# roots, one a suite and package list, made once (debootstrap, then apt in
# the root) and kept across runs and clones; every step says what it does on
# stderr, and a new root how long it took. Its mirror is the one apt on this
# machine uses for Debian, read from apt's own sources. Needs root (chroot).
set -eu
[ $# -ge 1 ] || {
    echo "usage: $0 SUITE [PACKAGE...]" >&2
    exit 2
}
suite=$1
shift
[ "$(id -u)" -eq 0 ] || {
    echo "debian-root: a Debian root needs root (debootstrap, chroot)" >&2
    exit 1
}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/rumo-a-praia/roots
# The name changes with what the root is made of, so a new package list
# makes a new root beside the old one.
key=$(printf '%s\n' "$suite" "$@" | sha256sum | cut -c1-12)
dir=$cache/$suite-$key
if [ -f "$dir/.rumo-ready" ]; then
    echo "debian-root: $suite root (cached): $dir" >&2
    echo "$dir"
    exit 0
fi

# Debian's mirror as apt knows it: the first source that serves the host's
# own suite, in deb822 files or one-line lists.
mirror() {
    host=$(sed -n "s/^VERSION_CODENAME=//p" /etc/os-release | tr -d "\"")
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v suite="$host" '
            function stanza() {
                if (!found && uri != "" && deb && served) { print uri; found = 1 }
                uri = ""; deb = 0; served = 0
            }
            /^[[:space:]]*$/ { stanza(); next }
            tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
            tolower($1) == "uris:" { uri = $2 }
            tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) served = 1 }
            END { stanza() }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk -v suite="$host" '$1 == "deb" {
            sub(/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?/, ""); split($0, f)
            if (f[2] == suite) print f[1] }' "$f"
    done
}

mkdir -p "$cache"
exec 9>"$dir.lock"
flock 9
# Another run may have made it while this one waited.
if [ -f "$dir/.rumo-ready" ]; then
    echo "debian-root: $suite root (cached): $dir" >&2
    echo "$dir"
    exit 0
fi
url=$(mirror | head -n 1)
[ -n "$url" ] || {
    echo "debian-root: apt's sources name no Debian mirror for this machine's suite" >&2
    exit 1
}
start=$(date +%s)
echo "debian-root: making a $suite root in $dir (once; reused from then on)" >&2
rm -rf "$dir"
new=$dir.new
rm -rf "$new"
log=$cache/$suite-$key.log
if ! debootstrap --variant=minbase "$suite" "$new" "$url" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "debian-root: debootstrap failed; its log: $log" >&2
    exit 1
fi
if [ $# -gt 0 ] && ! chroot "$new" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive sh -c 'apt-get -q install -y --no-install-recommends "$@" && apt-get clean' \
    sh "$@" >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "debian-root: the packages did not install; the log: $log" >&2
    exit 1
fi
touch "$new/.rumo-ready"
mv "$new" "$dir"
echo "debian-root: the $suite root took $(($(date +%s) - start)) s" >&2
echo "$dir"
