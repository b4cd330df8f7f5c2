"""The window on a desktop.  With --desktop it carries the game's title,
class and icons (those the package installs), and a close request from the
window manager ends the game within a second, with status 0, in the root
menu, the credits, the exit dialog and play.  Without it the window is the
library's plain one, a close request in play changes nothing (play goes on
from where it was) and SIGUSR1 keeps its default action.  A close request
while a refused picture's message box is up answers the box: the game ends
with the failure's status 1, not with 0."""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402
import desktop as w  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
import embed_icons  # noqa: E402  (the build's own reader of the installed icons)

XPROP = "/usr/bin/xprop"
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "icons")
ICON_SIZES = (48, 64, 128)


def close_request(s, window):
    """What a window manager sends for the close button: WM_DELETE_WINDOW in
    a WM_PROTOCOLS client message (xdotool windowclose destroys the window
    instead)."""
    w.send_message(s, window, window, "WM_PROTOCOLS", [w.atom(s, "WM_DELETE_WINDOW")])


def xprop(s, window, *names):
    p = subprocess.run(
        [XPROP, "-id", str(window), *names], env=s.env(), capture_output=True, text=True
    )
    d.check(p.returncode == 0, f"xprop: {p.stderr.strip()}")
    return p.stdout


def managed_window(s, wm_class="."):
    """The window that takes the window manager's requests: of the game's
    windows (those of wm_class), the one that lists WM_DELETE_WINDOW."""
    for wid in s.xdo("search", "--class", wm_class, check=False).split():
        if "WM_DELETE_WINDOW" in xprop(s, wid, "WM_PROTOCOLS"):
            return int(wid)
    raise d.Failure("no window lists WM_DELETE_WINDOW")


def icon_values(s, window):
    """_NET_WM_ICON as numbers, or None when the window has none."""
    out = xprop(s, window, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
    if "not found" in out or "=" not in out:
        return None
    return [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]


def installed_icons():
    values = []
    for size in ICON_SIZES:
        w, h, pixels = embed_icons.read_png(
            os.path.join(ICONS, f"{size}x{size}", "apps", "rumo-a-praia.png")
        )
        values += [w, h, *pixels]
    return values


def output_length(s):
    s.output.flush()
    return os.path.getsize(s.output.name)


def output_since(s, length):
    """What the games wrote after `length` bytes: the session keeps one file
    for all of them."""
    s.output.flush()
    with open(s.output.name, "rb") as f:
        f.seek(length)
        return f.read().decode(errors="replace").strip()


def check_properties(s, window, desktop):
    props = xprop(s, window, "WM_NAME", "WM_CLASS")
    icons = icon_values(s, window)
    d.log("properties:", props.strip().replace("\n", "; "), "icon values:", len(icons or []))
    if desktop:
        # xprop writes the title's Latin-1 à in octal outside a UTF-8 locale.
        d.check('WM_NAME(STRING) = "Rumo \\340 Praia"' in props, f"title: {props}")
        d.check('WM_CLASS(STRING) = "rumo-a-praia", "rumo-a-praia"' in props, f"class: {props}")
        d.check(icons == installed_icons(), "_NET_WM_ICON is not the installed icons")
    else:
        d.check('WM_NAME(STRING) = "rumo-a-praia"' in props, f"title: {props}")
        d.check('WM_CLASS(STRING) = "allegro", "Allegro"' in props, f"class: {props}")
        d.check(icons is None, f"an icon without --desktop: {len(icons or [])} values")


def wait_box(s, what, deadline):
    while not s.xdo("search", "--name", "^xmessage$", check=False).split():
        d.check(s.game.poll() is None, f"the game ended first: {s.game_output()}")
        d.check(time.monotonic() < deadline, f"no message box for {what}")
        time.sleep(0.05)


def main():
    args = d.arguments(__doc__)
    pics = d.load_pictures(args.pictures)
    menus = d.Menus(pics)
    ov = d.Overlays(pics)

    # Each step waits for the pointer where it is put: the library may take
    # it for anywhere until it sees it move. Option 1 is also the one the
    # menu starts on, so the pointer is seen over option 2 first.
    def credits(s):
        s.pointer_seen("option 2 under the pointer", 400, 360, lambda sh: menus.root(sh) == 2)
        s.click_until("the credits", menus.credits)

    def root_menu(s):
        s.pointer_seen("option 2 under the pointer", 400, 360, lambda sh: menus.root(sh) == 2)
        s.pointer_seen("option 1 under the pointer", 400, 300, lambda sh: menus.root(sh) == 1)

    def play(s):
        root_menu(s)
        s.click_until("screen 1", lambda sh: ov.screen_overlay(sh) == "barrier")
        s.move(*d.NEUTRAL)

    def exit_dialog(s):
        play(s)
        s.press_until("the exit dialog", ("Escape",), lambda sh: menus.dialog(sh) == 2)

    p1, p2 = d.player_frames(pics["Objeto1b"]), d.player_frames(pics["Objeto2b"])
    start1, start2 = (250, 250), (450, 250)

    def play_goes_on(sh):
        """Screen 1 still, player 2 where it started, player 1 gone up from its start."""
        return (
            ov.screen_overlay(sh) == "barrier"
            and d.match(sh, p2["down"], *start2) >= 0.98
            and d.locate(sh, p1["up"], [start1[0]], range(91, start1[1]))
        )

    with d.Session(args.game, args.pictures, args.shots) as s:
        # Without --desktop: the plain window, and a close request in play
        # changes nothing. A key sent after the request is seen only once the
        # request has been handled, so play that goes on from where it was
        # then has let it pass.
        s.start_game()
        s.wait_window()
        play(s)
        s.wait_for(
            "both players at their start",
            lambda sh: d.match(sh, p1["down"], *start1) >= 0.98
            and d.match(sh, p2["down"], *start2) >= 0.98,
        )
        window = managed_window(s)
        check_properties(s, window, desktop=False)
        close_request(s, window)
        shot, _ = s.press_until("player 1 moving up after a close request", ("Up",), play_goes_on)
        s.keep(shot, "plain-after-close-request")
        s.game.send_signal(signal.SIGTERM)
        rc = s.wait_exit()
        d.check(rc == 128 + signal.SIGTERM, f"exit status {rc} after SIGTERM")
        # Nor is SIGUSR1, the close request's way to the end, anything but
        # its default action there.
        s.start_game()
        s.wait_window()
        s.game.send_signal(signal.SIGUSR1)
        rc = s.wait_exit()
        d.check(rc == -signal.SIGUSR1, f"exit status {rc} after SIGUSR1 without --desktop")

        # A picture refused with the window open: a close request while its
        # box is up answers the box, and the game ends with status 1.
        broken = os.path.join(s.home, "broken")
        images = os.path.join(s.pictures, "Arquivos", "Imagens")
        os.makedirs(os.path.join(broken, "Arquivos", "Imagens"))
        for name in os.listdir(images):
            if name != "Praia1.bmp":
                os.symlink(
                    os.path.join(images, name), os.path.join(broken, "Arquivos", "Imagens", name)
                )
        pictures, s.pictures = s.pictures, broken
        try:
            s.start_game("--desktop")
            wait_box(s, "the missing Praia1.bmp", time.monotonic() + 30)
            close_request(s, managed_window(s, "^rumo-a-praia$"))
            rc = s.wait_exit()
            d.check(rc == 1, f"exit status {rc} after a close request over the picture's box")
        finally:
            s.pictures = pictures

        for where, reach in (
            ("root menu", root_menu),
            ("credits", credits),
            ("exit dialog", exit_dialog),
            ("play", play),
        ):
            d.log("close request in the", where)
            mark = output_length(s)
            s.start_game("--desktop")
            s.wait_window()
            reach(s)
            s.keep(s.shot(), "before-close-" + where.replace(" ", "-"))
            window = managed_window(s)
            if where == "root menu":
                check_properties(s, window, desktop=True)
            close_request(s, window)
            sent = time.monotonic()
            try:
                rc = s.game.wait(1)
            except subprocess.TimeoutExpired:
                raise d.Failure(
                    f"the game was still there 1 s after a close request in the {where}"
                )
            d.log(f"ended {time.monotonic() - sent:.3f} s after the request, status {rc}")
            d.check(rc == 0, f"exit status {rc} after a close request in the {where}")
            said = output_since(s, mark)
            d.check(not said, f"output after a close request in the {where}: {said}")


d.run(main)
