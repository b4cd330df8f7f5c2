"""Writes the icons the package installs as one C++ array, in the layout of
the window's _NET_WM_ICON property: for each icon its width, its height,
then its pixels row by row as 0xAARRGGBB.

    embed_icons.py OUTPUT PNG...

The standard library alone: the build needs nothing more than Python.
Reads 8-bit RGB or RGBA PNGs without interlacing, which is what the
picture generator writes; anything else stops the build with a message.
"""

import struct
import sys
import zlib


def read_png(path):
    """(width, height, [0xAARRGGBB, ...]) of a PNG file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at, header, idat = 8, None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path} has no IHDR")
    w, h, bits, colour, _, _, interlace = header
    if bits != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    if len(raw) != h * (stride + 1):
        raise ValueError(f"{path}: {len(raw)} bytes of pixels for {w} x {h}")
    rows, previous = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                near = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + near) & 255
            elif kind != 0:
                raise ValueError(f"{path}: row {y} has filter {kind}")
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(w):
            r, g, b = line[x * bpp : x * bpp + 3]
            a = line[x * bpp + 3] if bpp == 4 else 255
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return w, h, pixels


def main():
    out, pngs = sys.argv[1], sys.argv[2:]
    values = []
    for path in pngs:
        w, h, pixels = read_png(path)
        values += [w, h] + pixels
    lines = [
        "// Written by cmake/embed_icons.py from the installed icons; not to be edited.",
        "#pragma once",
        "#include <cstdint>",
        "const std::uint32_t kWindowIcons[] = {",
    ]
    for i in range(0, len(values), 8):
        lines.append("    " + " ".join(f"0x{v:08x}u," for v in values[i : i + 8]))
    lines.append("};")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    try:
        main()
    except (OSError, ValueError, zlib.error) as e:
        sys.exit(f"embed_icons.py: {e}")
