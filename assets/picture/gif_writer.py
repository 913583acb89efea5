"""A small GIF89a writer that lays out the blocks exactly as asked.

Image libraries decide for themselves which extensions, colour tables and
rectangles they write; the banner needs one global table, one looping
extension and a control block before every frame, so the container and its
LZW compression are written here.
"""

import struct

TRAILER = b"\x3b"


def lzw_compress(indices, min_code_size=8):
    """Variable-length LZW as GIF uses it, packed least significant bit first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    bits = 0

    def emit(code, size):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    def fresh():
        return {}, end + 1, min_code_size + 1

    table, next_code, code_size = fresh()
    emit(clear, code_size)
    if not indices:
        emit(end, code_size)
    else:
        prefix = indices[0]
        for value in indices[1:]:
            key = (prefix << 8) | value
            known = table.get(key)
            if known is not None:
                prefix = known
                continue
            emit(prefix, code_size)
            if next_code < 4096:
                table[key] = next_code
                next_code += 1
                if next_code > (1 << code_size) and code_size < 12:
                    code_size += 1
            else:
                emit(clear, code_size)
                table, next_code, code_size = fresh()
            prefix = value
        emit(prefix, code_size)
        emit(end, code_size)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    chunks = [data[i:i + 255] for i in range(0, len(data), 255)]
    return b"".join(bytes([len(c)]) + c for c in chunks) + b"\x00"


def header(width, height, palette):
    """Signature, logical screen descriptor and a 256-entry global colour table."""
    assert len(palette) == 768
    packed = 0x80 | (7 << 4) | 7
    return b"GIF89a" + struct.pack("<HHBBB", width, height, packed, 0, 0) + bytes(palette)


def looping_extension(loops=0):
    return b"\x21\xff\x0bNETSCAPE2.0" + b"\x03\x01" + struct.pack("<H", loops) + b"\x00"


def graphic_control(delay, disposal, transparent_index):
    packed = (disposal << 2) | 1
    return b"\x21\xf9\x04" + struct.pack("<BHB", packed, delay, transparent_index) + b"\x00"


def image_block(left, top, width, height, indices):
    assert len(indices) == width * height
    descriptor = b"\x2c" + struct.pack("<HHHHB", left, top, width, height, 0)
    return descriptor + b"\x08" + sub_blocks(lzw_compress(indices))
