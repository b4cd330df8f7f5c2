#!/bin/sh
# The translation catalogs' upkeep:
#   catalogs.sh template OUT.pot  writes the template of every text that
#                                 po/POTFILES.in names
#   catalogs.sh update            brings po/rumo-a-praia.pot, po/*.po and the
#                                 manual page's po/man/* in step with the sources;
#                                 new or changed texts come out untranslated
#                                 or fuzzy, for a translator to finish
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(rumo-a-praia VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

template() {
    xgettext --directory="$root" --files-from="$root/po/POTFILES.in" --output="$1" \
        --from-code=UTF-8 --keyword=_ --keyword=N_ --add-comments=TRANSLATORS: \
        --add-location=file --package-name=rumo-a-praia --package-version="$version" \
        --copyright-holder="Rumo à Praia maintainers" \
        --msgid-bugs-address=maintainers@rumo-a-praia.invalid
    # The launchers are shell, which xgettext does not tell from their names.
    # Only say's words: its own gettext call would give the domain's name.
    xgettext --directory="$root" --output="$1" --join-existing --language=Shell \
        --from-code=UTF-8 --keyword= --keyword=say --add-comments=TRANSLATORS: \
        --add-location=file --package-name=rumo-a-praia --package-version="$version" \
        --copyright-holder="Rumo à Praia maintainers" \
        --msgid-bugs-address=maintainers@rumo-a-praia.invalid data/rumo-a-praia-launcher.in \
        linux/add-to-menu.sh
}

# A template's text without its creation date.
undated() { grep -v '^"POT-Creation-Date: ' "$1"; }

case "${1:-}" in
template)
    [ $# -eq 2 ] || { echo "usage: catalogs.sh template OUT.pot" >&2; exit 2; }
    template "$2"
    ;;
update)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    template "$work/new.pot"
    pot="$root/po/rumo-a-praia.pot"
    # Only a change of content makes a new template, not a new day.
    undated "$work/new.pot" >"$work/new.undated"
    if [ ! -f "$pot" ] || ! undated "$pot" | cmp -s - "$work/new.undated"; then
        cp "$work/new.pot" "$pot"
    fi
    grep -v '^#' "$root/po/LINGUAS" | while read -r lang; do
        msgmerge --quiet --update --backup=none --add-location=file "$root/po/$lang.po" "$pot"
    done
    (cd "$root" && po4a --no-translations --force --package-version "$version" po/man/po4a.cfg)
    # Texts gone from the sources go from the catalogs too.
    for catalog in "$root"/po/*.po "$root"/po/man/*.po; do
        msgattrib --no-obsolete --output-file="$catalog" "$catalog"
    done
    ;;
*)
    echo "usage: catalogs.sh template OUT.pot | update" >&2
    exit 2
    ;;
esac
