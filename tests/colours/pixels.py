"""What a window on an X server shows, read back pixel by pixel, and measured as a user sees it.

Used by the checks that start Pelmora under a desktop's colour scheme: the Qt program under a
platform theme, pelmora.exe under Wine's system colours. python3-xlib reads the pixels; the PNG
is written with zlib alone.
"""

import struct
import time
import zlib

from Xlib import X, Xatom, display, error, protocol


class Image:
    """Rows of (red, green, blue) tuples."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        return self.rows[y][x]

    def area(self, left, top, width, height):
        """The pixels of a rectangle, clipped to the image."""
        for y in range(max(top, 0), min(top + height, self.height)):
            for x in range(max(left, 0), min(left + width, self.width)):
                yield self.rows[y][x]

    def commonest(self, left=0, top=0, width=None, height=None):
        counts = {}
        for colour in self.area(left, top, width or self.width, height or self.height):
            counts[colour] = counts.get(colour, 0) + 1
        return max(counts, key=counts.get)

    def strongest_contrast(self, background, left, top, width, height):
        """The largest contrast any pixel of the rectangle has against `background`."""
        return max((contrast(colour, background)
                    for colour in set(self.area(left, top, width, height))), default=1.0)

    def largest_light_square(self):
        """The side and top-left corner of the largest square of light pixels (luminance above
        one half). Text and thin lines make squares of a few pixels at most."""
        light = {}
        for colour in {c for row in self.rows for c in row}:
            light[colour] = luminance(colour) > 0.5
        best, corner = 0, (0, 0)
        previous = [0] * (self.width + 1)
        for y, row in enumerate(self.rows):
            current = [0] * (self.width + 1)
            for x, colour in enumerate(row):
                if light[colour]:
                    side = 1 + min(current[x], previous[x], previous[x + 1])
                    current[x + 1] = side
                    if side > best:
                        best, corner = side, (x - side + 1, y - side + 1)
            previous = current
        return best, corner

    def png(self):
        raw = b"".join(b"\0" + bytes(channel for colour in row for channel in colour)
                       for row in self.rows)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def save(self, path):
        with open(path, "wb") as out:
            out.write(self.png())


def luminance(colour):
    """Relative luminance as WCAG defines it."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def parse_colour(text):
    """'#rrggbb', '#aarrggbb' or 'R G B' as (red, green, blue)."""
    text = text.strip()
    if text.startswith("#"):
        value = text[1:][-6:]
        return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
    return tuple(int(part) for part in text.split())


# Readable text, WCAG level AA; and what a user must make out of a control's outline.
READABLE_TEXT = 4.5
VISIBLE_LINE = 3.0
LARGEST_LIGHT_SQUARE = 6


class Screen:
    """An X display's windows, found by title and read back."""

    def __init__(self, name):
        self.display = display.Display(name)
        self.root = self.display.screen().root

    def close_display(self):
        self.display.close()

    def find(self, title, window=None):
        """The viewable window with that title, anywhere below the root."""
        window = window or self.root
        try:
            children = window.query_tree().children
        except error.XError:
            return None
        for child in children:
            try:
                if (child.get_wm_name() == title and
                        child.get_attributes().map_state == X.IsViewable):
                    return child
            except error.XError:
                continue
            found = self.find(title, child)
            if found:
                return found
        return None

    def pid(self, window):
        """The process that made the window, as it says in _NET_WM_PID, or None."""
        prop = window.get_full_property(self.display.intern_atom("_NET_WM_PID"),
                                        Xatom.CARDINAL)
        return int(prop.value[0]) if prop and len(prop.value) else None

    def close(self, window):
        """Asks the window to close, as a window manager's close box does."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.display.flush()

    def image(self, window):
        """What the window shows now, its client area alone."""
        geometry = window.get_geometry()
        width, height = geometry.width, geometry.height
        data = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
        if isinstance(data, str):
            data = data.encode("latin-1")
        stride = len(data) // height
        rows = []
        for y in range(height):
            line = data[y * stride:y * stride + width * 4]
            rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, width * 4, 4)])
        return Image(width, height, rows)


class Faults:
    def __init__(self):
        self.found = []

    def check(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what, flush=True)
        if not ok:
            self.found.append(what)
        return ok


def check_readable(faults, image, background, texts, lines, when):
    """The texts in their rectangles readable against their own backgrounds, the lines visible
    against `background`, and no light patch: what a dark window must show."""
    for name, (left, top, width, height) in texts.items():
        own = image.commonest(left, top, width, height)
        found = image.strongest_contrast(own, left, top, width, height)
        faults.check(found >= READABLE_TEXT,
                     f"{when}: {name} readable, {found:.1f}:1 against #{bytes(own).hex()}")
    for name, (left, top, width, height) in lines.items():
        found = image.strongest_contrast(background, left, top, width, height)
        faults.check(found >= VISIBLE_LINE, f"{when}: {name} visible, {found:.1f}:1")
    side, (x, y) = image.largest_light_square()
    faults.check(side <= LARGEST_LIGHT_SQUARE,
                 f"{when}: no light patch (largest light square {side} pixels, at {x},{y})")


def window_parts(caption_height):
    """Where the window's texts and the frame's sides are, in pixels at 96 dots per inch (twips /
    15, the same layout on every front end): the mode option, the frame's caption (as tall as the
    front end draws it), a bit box, the value's label, two buttons and the credit line; then the
    frame's left, right and bottom sides."""
    texts = {
        '"Calculate CV Value"': (32, 24, 161, 17),
        "the frame's caption": (16, 64, 300, caption_height),
        '"Bit 7"': (32, 104, 65, 25),
        '"CV Value:"': (32, 163, 97, 25),
        '"Clear"': (408, 160, 185, 33),
        '"Exit"': (512, 232, 81, 33),
        "the credit line": (32, 248, 273, 17),
    }
    lines = {
        "the frame's left side": (14, 120, 8, 30),
        "the frame's right side": (601, 120, 8, 30),
        "the frame's bottom": (280, 210, 30, 8),
    }
    return texts, lines


def wait_for(seconds, what, predicate):
    """predicate()'s first true result, asked every 0.2 s for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(0.2)
    raise TimeoutError(f"waited {seconds} s in vain for {what}")
