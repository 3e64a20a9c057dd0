#!/usr/bin/env python3
"""Stitches a series of screenshots (PNG, 8-bit RGB or RGBA) into one animated PNG, cropped to
a rectangle, with the standard library only.

    png-strip.py OUT.png X Y W H DELAY_MS FRAME.png...
"""
import struct
import sys
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def decode(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    idat = b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main():
    if len(sys.argv) < 8:
        raise SystemExit(__doc__)
    out, x, y, w, h, delay = sys.argv[1], *map(int, sys.argv[2:7])
    frames = sys.argv[7:]
    bpp = None
    parts = [b"\x89PNG\r\n\x1a\n"]
    seq = 0
    for n, path in enumerate(frames):
        fw, fh, fbpp, rows = decode(path)
        if bpp is None:
            bpp = fbpp
            parts.append(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6 if bpp == 4 else 2, 0, 0, 0)))
            parts.append(chunk(b"acTL", struct.pack(">II", len(frames), 0)))
        if (x + w > fw or y + h > fh) or fbpp != bpp:
            raise SystemExit(f"{path}: frames differ or the rectangle leaves the picture")
        data = zlib.compress(b"".join(b"\0" + r[x * bpp:(x + w) * bpp] for r in rows[y:y + h]), 9)
        parts.append(chunk(b"fcTL", struct.pack(">IIIIIHHBB", seq, w, h, 0, 0, delay, 1000, 0, 0)))
        seq += 1
        if n == 0:
            parts.append(chunk(b"IDAT", data))
        else:
            parts.append(chunk(b"fdAT", struct.pack(">I", seq) + data))
            seq += 1
    parts.append(chunk(b"IEND", b""))
    open(out, "wb").write(b"".join(parts))


if __name__ == "__main__":
    main()
