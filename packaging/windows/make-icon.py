#!/usr/bin/env python3
# make-icon.py OUT.ico PNG...: packs the program's PNG icons into one Windows
# icon file (each image kept as PNG, which Windows Vista and later read) for
# the installer and the Start-menu shortcut.
import os
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("make-icon: not a PNG file")
    return struct.unpack(">II", data[16:24])


def main(out, pngs):
    images = [open(path, "rb").read() for path in pngs]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for data in images:
        width, height = png_size(data)
        # 0 stands for 256 in an icon directory
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out + ".new", "wb") as f:
        f.write(header + entries + b"".join(images))
    os.replace(out + ".new", out)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit("usage: make-icon.py OUT.ico PNG...")
    main(sys.argv[1], sys.argv[2:])
