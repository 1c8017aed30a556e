#!/usr/bin/env python3
"""Decodes a PNG file with nothing but zlib and writes its pixels as 8-bit RGB bytes.

A second reader of the program's PNG files beside libpng: it checks every chunk's CRC, and reads
grey, RGB and palette pictures of bit depth 1, 2, 4 and 8, non-interlaced, with any filter.
Usage: png_pixels.py IN.png OUT.rgb; prints "WIDTH HEIGHT" and exits 1 on a bad file.
"""
import struct
import sys
import zlib


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG signature")
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in " + kind.decode("latin-1"))
        yield kind, body
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(data):
    header, palette, packed = None, None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            packed += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if interlace != 0:
        raise ValueError("interlaced pictures are not read")
    samples = {0: 1, 2: 3, 3: 1}[colour]
    bits = depth * samples
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(packed)
    if len(raw) != height * (stride + 1):
        raise ValueError("wrong amount of picture data")
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            line[i] = (line[i] + [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]) & 0xFF
        previous = line
        for x in range(width):
            if depth == 8:
                value = line[x * samples:(x + 1) * samples]
            else:
                bit = x * depth
                value = [(line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)]
            if colour == 3:
                out += bytes(palette[value[0]])
            elif colour == 0:
                out += bytes([value[0] * 255 // ((1 << depth) - 1)] * 3)
            else:
                out += bytes(value)
    return width, height, bytes(out)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        width, height, rgb = decode(data)
    except (ValueError, KeyError, IndexError, TypeError, struct.error, zlib.error) as e:
        print("bad PNG: %s" % e)
        return 1
    with open(sys.argv[2], "wb") as f:
        f.write(rgb)
    print(width, height)
    return 0


if __name__ == "__main__":
    sys.exit(main())
