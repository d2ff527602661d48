#!/usr/bin/env python3
"""Turns the window icon's XPM source into the files platforms want.

    icon.py png SOURCE.xpm OUT.png [SCALE]   a PNG, each pixel SCALE x SCALE (default 1)
    icon.py ico SOURCE.xpm OUT.ico           a Windows icon: 32 x 32, in 16 colours (4 bits a
                                             pixel) and in 32 bits with alpha
    icon.py icns SOURCE.xpm OUT.icns         a macOS icon: the picture at 1x to 16x, as PNGs

Only the standard library is used, so the build needs nothing beyond python3.
"""
import re
import struct
import sys
import zlib


def read_xpm(path):
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', open(path, encoding="ascii").read())
    width, height, ncolors, cpp = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for entry in strings[1 : 1 + ncolors]:
        key, rest = entry[:cpp], entry[cpp:].split()
        value = rest[rest.index("c") + 1]
        palette[key] = None if value.lower() == "none" else tuple(
            int(value[i : i + 2], 16) for i in (1, 3, 5)
        )
    rows = strings[1 + ncolors : 1 + ncolors + height]
    pixels = [[palette[row[x * cpp : (x + 1) * cpp]] for x in range(width)] for row in rows]
    return width, height, pixels


def png_bytes(width, height, pixels, scale):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    for row in pixels:
        line = bytearray([0])
        for rgb in row:
            line += bytes((*rgb, 255) if rgb else (0, 0, 0, 0)) * scale
        raw += bytes(line) * scale
    header = struct.pack(">IIBBBBB", width * scale, height * scale, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_png(path, width, height, pixels, scale):
    with open(path, "wb") as out:
        out.write(png_bytes(width, height, pixels, scale))


def write_ico(path, width, height, pixels):
    """Two images of the same picture: 16 colours for any system, 32 bits with alpha for the
    window itself, which Windows picks on a true-colour screen."""
    images = [ico_16_colours(width, height, pixels), ico_true_colour(width, height, pixels)]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for colours, bits, bmp in images:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, colours, 0, 1, bits,
                                 len(bmp), offset)
        offset += len(bmp)
    with open(path, "wb") as out:
        out.write(directory + b"".join(bmp for _, _, bmp in images))


def ico_mask(width, pixels):
    """The AND mask, bottom-up as a DIB is stored: set where the picture is transparent."""
    stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, rgb in enumerate(row):
            if rgb is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return mask


def ico_16_colours(width, height, pixels):
    colours = sorted({rgb for row in pixels for rgb in row if rgb})
    if len(colours) > 16:
        sys.exit("the icon has more than 16 colours")
    colours += [(0, 0, 0)] * (16 - len(colours))
    index = {rgb: i for i, rgb in enumerate(colours)}
    xor_stride = ((width * 4 + 31) // 32) * 4
    xor = bytearray()
    for row in reversed(pixels):  # bottom-up, as a DIB is stored
        line = bytearray(xor_stride)
        for x, rgb in enumerate(row):
            nibble = index[rgb] if rgb else 0
            line[x // 2] |= nibble << (4 if x % 2 == 0 else 0)
        xor += line
    mask = ico_mask(width, pixels)
    bmp = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(xor) + len(mask),
                      0, 0, 16, 0)
    bmp += b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in colours) + xor + mask
    return 16, 4, bmp


def ico_true_colour(width, height, pixels):
    xor = bytearray()
    for row in reversed(pixels):
        for rgb in row:
            xor += struct.pack("BBBB", rgb[2], rgb[1], rgb[0], 255) if rgb else bytes(4)
    mask = ico_mask(width, pixels)
    bmp = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(xor) + len(mask),
                      0, 0, 0, 0)
    return 0, 32, bmp + xor + mask


# The element types that hold a PNG of a 32 x 32 picture scaled up by 1 to 16 (the @2x types
# hold the same pixels as the plain type one size up, for Retina screens).
ICNS_TYPES = ((b"icp5", 1), (b"ic12", 2), (b"ic07", 4), (b"ic13", 8), (b"ic08", 8),
              (b"ic14", 16), (b"ic09", 16))


def write_icns(path, width, height, pixels):
    if (width, height) != (32, 32):
        sys.exit("the icon is not 32 x 32")
    elements = b""
    for kind, scale in ICNS_TYPES:
        png = png_bytes(width, height, pixels, scale)
        elements += kind + struct.pack(">I", 8 + len(png)) + png
    with open(path, "wb") as out:
        out.write(b"icns" + struct.pack(">I", 8 + len(elements)) + elements)


def main(argv):
    if len(argv) < 4 or argv[1] not in ("png", "ico", "icns"):
        sys.exit(__doc__)
    width, height, pixels = read_xpm(argv[2])
    if argv[1] == "png":
        write_png(argv[3], width, height, pixels, int(argv[4]) if len(argv) > 4 else 1)
    elif argv[1] == "ico":
        write_ico(argv[3], width, height, pixels)
    else:
        write_icns(argv[3], width, height, pixels)


if __name__ == "__main__":
    main(sys.argv)
