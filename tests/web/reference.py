"""The Linux game's screens that the page must draw to the pixel: the root
menu, the credits and the exit dialog in Portuguese, and the root menu in
English, each saved as raw 800 x 600 RGB (NAME.rgb) in the folder given.
Runs in the private Xvfb that tests/tools/with-xvfb starts."""

import argparse
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402

# Inside the exit dialog's "Sim" zone, which no zone of the root menu
# overlaps, and inside the root menu's "Créditos" zone.
YES_ZONE = (170, 480)
CREDITS_ZONE = (400, 360)


def english_folder(root, work):
    """A folder whose Arquivos/Imagens holds the English menus and the
    Portuguese set's seven pictures without words, as the install has it."""
    root = os.path.abspath(root)
    folder = os.path.join(work, "en")
    pictures = os.path.join(folder, "Arquivos", "Imagens")
    os.makedirs(pictures)
    for name in os.listdir(os.path.join(root, "Arquivos", "Imagens")):
        english = os.path.join(root, "data", "en", "Arquivos", "Imagens", name)
        source = (
            english if os.path.exists(english) else os.path.join(root, "Arquivos", "Imagens", name)
        )
        os.symlink(source, os.path.join(pictures, name))
    return folder


def shoot(game, pictures, shots, out, english=False):
    pics = d.load_pictures(pictures)
    menus = d.Menus(pics)
    with d.Session(game, pictures, shots) as s:
        s.start_game()
        s.wait_window()
        found = {}
        found["root"], _ = s.pointer_seen(
            "the root menu", *d.NEUTRAL, lambda sh: menus.root(sh) == 1
        )
        if not english:
            s.press_until("screen 1", ("Return",), lambda sh: menus.root(sh) is None)
            found["dialog"], _ = s.press_until(
                "the exit dialog", ("Escape",), lambda sh: menus.dialog(sh) == 2
            )
            s.move(*YES_ZONE)
            s.click_until("the root menu after Sim", lambda sh: menus.root(sh) is not None)
            s.move(*CREDITS_ZONE)
            found["credits"], _ = s.click_until("the credits", menus.credits)
        for name, shot in found.items():
            name += "-en" if english else ""
            s.keep(shot, name)
            with open(os.path.join(out, name + ".rgb"), "wb") as f:
                f.write(shot.rgb)


def write_sprites(pictures, out):
    """What the browser test needs to tell one screen from another: the
    menus as they leave the screen, raw, and the cursor's and the boats'
    opaque pixels, as [x, y, r, g, b]."""
    pics = d.load_pictures(pictures)
    for name in ("Menuraiz", "Menusair", "Menucreditos"):
        with open(os.path.join(out, name + ".rgb"), "wb") as f:
            f.write(d.menu_screen(pics[name]))
    sprites = {"cursor": d.cursor_sprite(pics["Objeto1b"])}
    for player, sheet in (("p1", "Objeto1b"), ("p2", "Objeto2b")):
        for way, sprite in d.player_frames(pics[sheet]).items():
            sprites[f"{player}_{way}"] = sprite
    table = {
        name: {"w": s.w, "h": s.h, "pixels": [[i, j, *c] for i, j, c in s.pixels]}
        for name, s in sprites.items()
    }
    with open(os.path.join(out, "sprites.json"), "w") as f:
        json.dump(table, f)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--game", required=True)
    ap.add_argument("--root", required=True, help="the source tree, for the pictures")
    ap.add_argument("--shots", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    shoot(args.game, args.root, args.shots, args.out)
    write_sprites(args.root, args.out)
    with tempfile.TemporaryDirectory(prefix="web-reference-") as work:
        shoot(args.game, english_folder(args.root, work), args.shots, args.out, english=True)


if __name__ == "__main__":
    main()
