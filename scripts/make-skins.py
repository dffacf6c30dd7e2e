#!/usr/bin/env python3
"""Draws the skins that ship with Nimbar and the icons the folder tests use.

Writes, below the repository root:
  resources/skin/Daylight/   a light skin: eleven bitmaps and icons/
  resources/skin/Graphite/   a grey skin: eleven bitmaps and icons/
  resources/skin/Midnight/   a dark skin: eleven bitmaps, icons/ and the light
                             texts it needs in colors.ini
  tests/launcher/menus/icons/ solid-colour icons the icon tests tell apart

Everything is drawn pixel by pixel with the standard library only, so the
output is the same on every machine. Run it again after changing a colour:
    python3 scripts/make-skins.py
"""
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROW = 22  # the row height every menu piece is drawn for
GUTTER = 28  # width of the icon column painted by the left end pieces


def hexrgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def write_bmp(path, width, height, pixel):
    """24-bit bottom-up BMP; pixel(x, y) gives (r, g, b) with y = 0 at the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - width * 3)
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def ico_image(size, pixel):
    """One 32-bit icon image; pixel(x, y) gives (r, g, b, a) with y = 0 at the top."""
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixel(x, y)
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    and_mask = b"\0" * (mask_stride * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                       len(xor) + len(and_mask), 0, 0, 0, 0)
    return info + bytes(xor) + and_mask


def write_ico_images(path, images):
    """images: list of (size, pixel) written as one icon file."""
    blobs = [(size, ico_image(size, pixel)) for size, pixel in images]
    directory = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    entries = b""
    data = b""
    for size, blob in blobs:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        data += blob
    with open(path, "wb") as f:
        f.write(directory + entries + data)


def write_ico(path, size, pixel):
    """One 32-bit image; pixel(x, y) gives (r, g, b, a) with y = 0 at the top."""
    write_ico_images(path, [(size, pixel)])


# Sizes a menu asks for at 125 %, 150 % and 200 % besides 16.
LARGER_ICON_SIZES = (20, 24, 32)


def scaled_shape(shape, size, samples=4):
    """The 16-pixel shape drawn at `size` pixels, each pixel the average of
    samples x samples points of the 16-pixel grid (shapes add 0.5 themselves)."""
    def pixel(x, y):
        r = g = b = a = 0
        for sy in range(samples):
            for sx in range(samples):
                u = (x + (sx + 0.5) / samples) * 16 / size - 0.5
                v = (y + (sy + 0.5) / samples) * 16 / size - 0.5
                pr, pg, pb, pa = shape(u, v) or CLEAR
                r += pr * pa
                g += pg * pa
                b += pb * pa
                a += pa
        if a == 0:
            return CLEAR
        return (round(r / a), round(g / a), round(b / a), round(a / (samples * samples)))
    return pixel


# --- Icon shapes ----------------------------------------------------------------
# Each shape is a function (x, y, palette) -> (r, g, b, a) or None for clear,
# evaluated at pixel centres of a 16 x 16 grid.

CLEAR = (0, 0, 0, 0)


def rgba(colour, alpha=255):
    return (*colour, alpha)


def inside_round_rect(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and left <= x <= right and top <= y <= bottom


def folder(open_flap):
    def shape(x, y, p):
        px, py = x + 0.5, y + 0.5
        if 1 <= px <= 7 and 2.5 <= py <= 4.5:
            return rgba(p["folder_dark"])
        if 1 <= px <= 15 and 4 <= py <= 14:
            if open_flap and py >= 7 and px >= 1 + (py - 7) * 0.3:
                edge = py in (7.5,) or px > 14.5 - (14 - py) * 0.0
                return rgba(p["folder_light"] if not edge else p["folder_dark"])
            border = px < 2 or px > 14 or py < 5 or py > 13
            return rgba(p["folder_dark"] if border else p["folder"])
        return CLEAR
    return shape


def document_question(x, y, p):
    px, py = x + 0.5, y + 0.5
    if not (3 <= px <= 13 and 1 <= py <= 15):
        return CLEAR
    if px > 10 and py < 4 and (px - 10) > (py - 1):
        return CLEAR
    border = px < 4 or px > 12 or py < 2 or py > 14
    # a question mark: arc and dot
    d = math.hypot(px - 8, py - 6.5)
    mark = (1.4 <= d <= 2.6 and not (py > 6.5 and px < 8)) or (7.2 <= px <= 8.8 and 8 <= py <= 10.5) \
        or (7.2 <= px <= 8.8 and 11.8 <= py <= 13)
    if mark:
        return rgba(p["accent"])
    return rgba(p["outline"] if border else p["paper"])


def pencil(x, y, p):
    px, py = x + 0.5, y + 0.5
    u = (px + py) / math.sqrt(2)  # along the pencil
    v = (px - py) / math.sqrt(2)  # across
    if abs(v) <= 1.9 and 4 <= u <= 19.5:
        if u < 6.5:
            return rgba(p["outline"])
        if u > 17.5:
            return rgba(p["accent2"])
        return rgba(p["accent"] if abs(v) < 1.0 else p["outline"])
    return CLEAR


def circular_arrow(x, y, p):
    px, py = x + 0.5, y + 0.5
    d = math.hypot(px - 8, py - 8)
    angle = math.degrees(math.atan2(py - 8, px - 8)) % 360
    if 4 <= d <= 6.2 and not (300 <= angle <= 360):
        return rgba(p["accent"])
    # arrow head at the gap's end
    if 11 <= px <= 15.5 and 2 <= py <= 8 and (px - 11) + (8 - py) <= 5.5 and px - 11 >= (8 - py) - 4:
        return rgba(p["accent"])
    return CLEAR


def palette(x, y, p):
    px, py = x + 0.5, y + 0.5
    if math.hypot(px - 8, py - 8.5) > 7:
        return CLEAR
    if math.hypot(px - 10.5, py - 11) < 2.2:
        return CLEAR
    for (cx, cy), key in (((5, 6), "accent"), ((8.5, 4.5), "accent2"), ((11.5, 6.5), "folder"),
                          ((5, 10), "side")):
        if math.hypot(px - cx, py - cy) < 1.5:
            return rgba(p[key])
    return rgba(p["paper"] if math.hypot(px - 8, py - 8.5) < 6 else p["outline"])


def globe(x, y, p):
    px, py = x + 0.5, y + 0.5
    d = math.hypot(px - 8, py - 8)
    if d > 7:
        return CLEAR
    if d > 6 or abs(px - 8) < 0.6 or abs(py - 8) < 0.6 or abs(math.hypot((px - 8) * 2.2, py - 8) - 6.5) < 0.8:
        return rgba(p["outline"])
    return rgba(p["accent"])


def mouse(x, y, p):
    px, py = x + 0.5, y + 0.5
    if not inside_round_rect(px, py, 4, 1, 12, 15, 3.8):
        return CLEAR
    if 7.4 <= px <= 8.6 and py < 7:
        return rgba(p["outline"])
    if py < 7 and 4 <= px <= 8:
        return rgba(p["accent"])
    if not inside_round_rect(px, py, 5, 2, 11, 14, 2.8):
        return rgba(p["outline"])
    return rgba(p["paper"])


def power(x, y, p):
    px, py = x + 0.5, y + 0.5
    d = math.hypot(px - 8, py - 8.5)
    angle = math.degrees(math.atan2(py - 8.5, px - 8)) % 360
    if 5 <= d <= 6.6 and not (240 <= angle <= 300):
        return rgba(p["accent2"])
    if 7.1 <= px <= 8.9 and 1 <= py <= 8:
        return rgba(p["accent2"])
    return CLEAR


def play(x, y, p):
    px, py = x + 0.5, y + 0.5
    if 3 <= px <= 14 and abs(py - 8) <= (14 - px) * 0.6:
        edge = abs(py - 8) > (14 - px) * 0.6 - 1.2 or px < 4
        return rgba(p["outline"] if edge else p["accent"])
    return CLEAR


def info(x, y, p):
    px, py = x + 0.5, y + 0.5
    d = math.hypot(px - 8, py - 8)
    if d > 7:
        return CLEAR
    if (7.1 <= px <= 8.9 and 6.5 <= py <= 12) or math.hypot(px - 8, py - 4.2) < 1.1:
        return rgba(p["paper"])
    return rgba(p["accent"] if d < 6.2 else p["outline"])


def cross(x, y, p):
    px, py = x + 0.5, y + 0.5
    if not inside_round_rect(px, py, 1, 1, 15, 15, 3):
        return CLEAR
    if abs(px - py) < 1.3 or abs(px + py - 16) < 1.3:
        if 4 <= px <= 12 and 4 <= py <= 12:
            return rgba(p["paper"])
    return rgba(p["accent2"])


ICONS = {
    "open.ico": folder(True),
    "close.ico": folder(False),
    "unknown.ico": document_question,
    "edit.ico": pencil,
    "refresh.ico": circular_arrow,
    "skin.ico": palette,
    "language.ico": globe,
    "mclick.ico": mouse,
    "autostart.ico": power,
    "run.ico": play,
    "about.ico": info,
    "exit.ico": cross,
}

# --- Skins ----------------------------------------------------------------------

SKINS = {
    # Light: white items with a pale icon column, a soft blue selection.
    "Daylight": {
        "bk_top": hexrgb("#ffffff"), "bk_bottom": hexrgb("#f3f6fa"),
        "gutter": hexrgb("#e6edf6"), "gutter_line": hexrgb("#c9d5e5"),
        "edge": hexrgb("#d3dbe6"),
        "sel_top": hexrgb("#dcebff"), "sel_bottom": hexrgb("#b7d3f7"), "sel_frame": hexrgb("#5b8fd6"),
        "sep_line": hexrgb("#c2ccd9"),
        "side_top": hexrgb("#4f8ad8"), "side_bottom": hexrgb("#2b5fa8"),
        "title_top": hexrgb("#9fc0ea"), "title_bottom": hexrgb("#7ba4dc"),
        "icons": {
            "folder": hexrgb("#f2c450"), "folder_light": hexrgb("#fbe08e"), "folder_dark": hexrgb("#c7952a"),
            "paper": hexrgb("#ffffff"), "outline": hexrgb("#4a5566"), "accent": hexrgb("#2f74d0"),
            "accent2": hexrgb("#d0453b"), "side": hexrgb("#3aa35b"),
        },
    },
    # Dark: graphite items (dark enough to look dark, light enough for the
    # menus' black text), a charcoal icon column and an amber selection.
    "Graphite": {
        "bk_top": hexrgb("#a9aeb6"), "bk_bottom": hexrgb("#9ca1aa"),
        "gutter": hexrgb("#3b3f46"), "gutter_line": hexrgb("#23262b"),
        "edge": hexrgb("#3b3f46"),
        "sel_top": hexrgb("#f2be5c"), "sel_bottom": hexrgb("#d99a2b"), "sel_frame": hexrgb("#8a5a0c"),
        "sep_line": hexrgb("#50545c"),
        "side_top": hexrgb("#e39b2f"), "side_bottom": hexrgb("#a8650f"),
        "title_top": hexrgb("#80868f"), "title_bottom": hexrgb("#6c727b"),
        "icons": {
            "folder": hexrgb("#e0a63a"), "folder_light": hexrgb("#f3cc7a"), "folder_dark": hexrgb("#8f6218"),
            "paper": hexrgb("#e8eaee"), "outline": hexrgb("#1f2226"), "accent": hexrgb("#e39b2f"),
            "accent2": hexrgb("#c2453b"), "side": hexrgb("#5fb07a"),
        },
    },
    # Dark: near-black items with light texts, a blue selection; the texts'
    # colours go to colors.ini, as the menus' own are dark.
    "Midnight": {
        "bk_top": hexrgb("#2a2d34"), "bk_bottom": hexrgb("#24272d"),
        "gutter": hexrgb("#1c1e23"), "gutter_line": hexrgb("#3a3e47"),
        "edge": hexrgb("#3a3e47"),
        "sel_top": hexrgb("#2f5591"), "sel_bottom": hexrgb("#24457a"), "sel_frame": hexrgb("#6a9de6"),
        "sep_line": hexrgb("#4a4f5a"),
        "side_top": hexrgb("#3d6fc0"), "side_bottom": hexrgb("#1f3f78"),
        "title_top": hexrgb("#3b404b"), "title_bottom": hexrgb("#31353f"),
        "icons": {
            "folder": hexrgb("#e3b04b"), "folder_light": hexrgb("#f4d48c"), "folder_dark": hexrgb("#9c7020"),
            "paper": hexrgb("#e9edf3"), "outline": hexrgb("#aab4c3"), "accent": hexrgb("#6a9de6"),
            "accent2": hexrgb("#e0665c"), "side": hexrgb("#63c184"),
        },
        "colors": {
            "text": "#eef0f4", "selectedtext": "#ffffff", "grayedtext": "#9299a6",
            "titletext": "#ffffff", "background": "#2a2d34", "grayedbackground": "#2a2d34",
            "titlebackground": "#3b404b", "selectedbackground": "#2f5591",
            "selectionframe": "#6a9de6", "separatorline": "#4a4f5a",
        },
    },
}


def vertical(top, bottom, height):
    return lambda x, y: mix(top, bottom, y / max(height - 1, 1))


def write_colors(path, colors):
    """The skin's colours as the launcher reads a settings file: UTF-16 LE with
    its byte order mark, a "colors" section of "name = #rrggbb" lines."""
    lines = ["[colors]"] + ["%s = %s" % (key, value) for key, value in colors.items()]
    text = "\r\n".join(lines) + "\r\n"
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))


def make_skin(folder_path, s):
    os.makedirs(os.path.join(folder_path, "icons"), exist_ok=True)
    bmp = lambda name, w, h, f: write_bmp(os.path.join(folder_path, name), w, h, f)
    back = vertical(s["bk_top"], s["bk_bottom"], ROW)

    bk_middle = 4
    bmp("bk.bmp", bk_middle, ROW, back)
    bmp("bkLeft.bmp", GUTTER, ROW,
        lambda x, y: s["gutter_line"] if x == GUTTER - 1 else s["gutter"])
    bmp("bkRight.bmp", 2, ROW, lambda x, y: s["edge"] if x == 1 else back(x, y))

    sel = vertical(s["sel_top"], s["sel_bottom"], ROW)
    framed = lambda x, y: s["sel_frame"] if y in (0, ROW - 1) else sel(x, y)
    bmp("selbk.bmp", 4, ROW, framed)
    # Rounded ends: the corner pixels show the background the frame sits on.
    def sel_end(flip):
        def f(x, y):
            xx = 2 - x if flip else x
            if (y in (0, ROW - 1)) and xx == 0:
                return back(x, y)
            if xx == 0 or y in (0, ROW - 1):
                return s["sel_frame"]
            return sel(x, y)
        return f
    bmp("selbkLeft.bmp", 3, ROW, sel_end(False))
    bmp("selbkRight.bmp", 3, ROW, sel_end(True))

    sep_h = 5
    line = lambda x, y: s["sep_line"] if y == 2 else s["bk_top"]
    bmp("sep.bmp", 4, sep_h, line)
    bmp("sepLeft.bmp", GUTTER, sep_h,
        lambda x, y: s["gutter_line"] if x == GUTTER - 1 else s["gutter"])
    bmp("sepRight.bmp", 2, sep_h, lambda x, y: s["edge"] if x == 1 else line(x, y))

    bmp("side.bmp", 6, ROW, lambda x, y: mix(s["side_top"], s["side_bottom"], y / (ROW - 1))
        if x < 5 else s["gutter_line"])
    bmp("tital.bmp", 4, ROW, vertical(s["title_top"], s["title_bottom"], ROW))

    if "colors" in s:
        write_colors(os.path.join(folder_path, "colors.ini"), s["colors"])

    for name, shape in ICONS.items():
        drawn = lambda x, y, shape=shape: shape(x, y, s["icons"])
        # 16 pixels as drawn on its grid; the larger sizes from the same shape,
        # so that menus on larger scales load them instead of enlarging 16.
        write_ico_images(os.path.join(folder_path, "icons", name),
                         [(16, drawn)] + [(n, scaled_shape(drawn, n)) for n in LARGER_ICON_SIZES])


# --- Test icons -----------------------------------------------------------------
# Solid squares in distinct colours, so a test can tell by one pixel which icon
# a lookup returned.
TEST_ICONS = {
    "red.ico": (220, 30, 30),
    "green.ico": (30, 200, 30),
    "blue.ico": (30, 30, 220),
}


def make_test_icons(folder_path):
    os.makedirs(folder_path, exist_ok=True)
    for name, colour in TEST_ICONS.items():
        write_ico(os.path.join(folder_path, name), 16, lambda x, y, c=colour: rgba(c))


def main():
    for name, style in SKINS.items():
        make_skin(os.path.join(ROOT, "resources", "skin", name), style)
    make_test_icons(os.path.join(ROOT, "tests", "launcher", "menus", "icons"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
