#!/bin/sh
# Draws the pictures (both languages) and icons afresh and compares them
# byte for byte with the committed ones, with the generator run by PYTHON
# (one with Pillow). Usage: match_generator.sh REPO_ROOT PYTHON
set -eu
root=$1
python=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$python" "$root/tools/make_pictures.py" "$tmp/Imagens" --english "$tmp/en" --icons "$tmp/icons"
status=0
diff -r "$tmp/Imagens" "$root/Arquivos/Imagens" || status=1
diff -r "$tmp/en" "$root/data/en/Arquivos/Imagens" || status=1
diff -r "$tmp/icons" "$root/data/icons" || status=1
[ "$status" -eq 0 ] ||
    echo "stale pictures: run tools/make_pictures.py Arquivos/Imagens" \
        "--english data/en/Arquivos/Imagens --icons data/icons in the repository root" >&2
exit "$status"
