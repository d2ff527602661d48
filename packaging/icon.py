#!/usr/bin/env python3
"""Turns the window icon's XPM source into the files platforms want.

    icon.py png SOURCE.xpm OUT.png [SCALE]   a PNG, each pixel SCALE x SCALE (default 1)
    icon.py ico SOURCE.xpm OUT.ico           a Windows icon: 32 x 32, in 16 colours (4 bits a
                                             pixel) and in 32 bits with alpha
    icon.py icns SOURCE.xpm OUT.icns         a macOS icon: the picture at 1x to 16x, as PNGs
    icon.py wizard SOURCE.xpm OUT.bmp        the installer's welcome picture, 164 x 314
    icon.py maskable SOURCE.xpm OUT.png      an installed web app's icon, 512 x 512, that a
                                             phone may cut to any shape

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


# The side picture of an NSIS Modern UI welcome and finish page: the icon four times as big near
# the top of a pale field, a 24-bit bitmap as NSIS wants it.
WIZARD_SIZE = (164, 314)
WIZARD_BACKGROUND = (0xE8, 0xEC, 0xF4)


def write_wizard(path, width, height, pixels, scale=4, top=24):
    field_width, field_height = WIZARD_SIZE
    left = (field_width - width * scale) // 2
    stride = (field_width * 3 + 3) // 4 * 4
    data = bytearray()
    for y in reversed(range(field_height)):  # bottom-up
        line = bytearray()
        for x in range(field_width):
            iy, ix = (y - top) // scale, (x - left) // scale
            inside = 0 <= iy < height and 0 <= ix < width
            r, g, b = (pixels[iy][ix] if inside else None) or WIZARD_BACKGROUND
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, field_width, field_height, 1, 24, 0, len(data),
                         2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 14 + 40))
        out.write(header + data)


# A maskable icon: the picture eight times as big in the middle of a full square of the site's
# background. A phone may cut the square to a circle of 80 % of its width; the picture's corners
# lie inside that circle.
MASKABLE_SIZE = 512
MASKABLE_SCALE = 8
MASKABLE_BACKGROUND = (0xDC, 0xDC, 0xDC)


def write_maskable(path, width, height, pixels):
    offset = (MASKABLE_SIZE - width * MASKABLE_SCALE) // 2 // MASKABLE_SCALE
    if offset * 2 + width != MASKABLE_SIZE // MASKABLE_SCALE:
        sys.exit("the icon does not centre in the maskable square")
    side = MASKABLE_SIZE // MASKABLE_SCALE
    field = [[MASKABLE_BACKGROUND] * side for _ in range(side)]
    for y, row in enumerate(pixels):
        for x, rgb in enumerate(row):
            if rgb:
                field[offset + y][offset + x] = rgb
    write_png(path, side, side, field, MASKABLE_SCALE)


def main(argv):
    if len(argv) < 4 or argv[1] not in ("png", "ico", "icns", "wizard", "maskable"):
        sys.exit(__doc__)
    width, height, pixels = read_xpm(argv[2])
    if argv[1] == "png":
        write_png(argv[3], width, height, pixels, int(argv[4]) if len(argv) > 4 else 1)
    elif argv[1] == "ico":
        write_ico(argv[3], width, height, pixels)
    elif argv[1] == "wizard":
        write_wizard(argv[3], width, height, pixels)
    elif argv[1] == "maskable":
        write_maskable(argv[3], width, height, pixels)
    else:
        write_icns(argv[3], width, height, pixels)


if __name__ == "__main__":
    main(sys.argv)
