#!/usr/bin/env python3
"""Draws the programs' icons (16, 20, 24, 32 and 48 pixels square, 32-bit with
alpha: the sizes Windows asks for at 100 %, 125 %, 150 % and 200 %) and writes
them as .ico files: resources/icons/*.ico for the programs' icon resources (the
editor's picture buttons among them) and
resources/dist/NBTray.ico, NBRun.ico for the files beside the program. Also
draws the About box's logo, resources/dist/NBLogo.bmp (72x96, 24-bit).

Shapes are described in a unit square (0..1, y down) and rendered with 4x4
supersampling, so every size comes from the same drawing. Run from anywhere:
    python3 scripts/make-icons.py
"""
import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SS = 4  # supersampling per axis


# --- shapes: each is a function (x, y) -> bool in unit coordinates -------------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def ring(cx, cy, r_out, r_in, gap_from=None, gap_to=None):
    """A ring; angles (degrees, 0 = right, counter-clockwise, y up) between
    gap_from and gap_to are left out."""
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not (r_in * r_in <= d2 <= r_out * r_out):
            return False
        if gap_from is None:
            return True
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        lo, hi = gap_from % 360, gap_to % 360
        in_gap = lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
        return not in_gap
    return inside


def line(x0, y0, x1, y1, w):
    """A thick segment with round ends."""
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)
        t = min(max(t, 0.0), 1.0)
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


def polygon(*pts):
    def inside(x, y):
        n, c = len(pts), False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return inside


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# --- rendering ------------------------------------------------------------------

def hexrgb(text):
    text = text.lstrip('#')
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def render(layers, size, height=None):
    """layers: list of (shape, colour). Returns rows of (r, g, b, a), top first.
    Both axes are measured in units of `size`; a picture taller than wide
    passes its `height` in pixels (y then runs beyond 1)."""
    rows = []
    for py in range(height or size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    r = g = b = a = 0.0
                    for shape, colour in layers:
                        if shape(x, y):
                            cr, cg, cb = hexrgb(colour)
                            r, g, b, a = cr, cg, cb, 1.0
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                            round(acc[2] / acc[3]), round(alpha * 255)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def ico_bytes(images):
    """images: list of (size, rows). 32-bit BMP entries with an AND mask."""
    header = struct.pack('<HHH', 0, 1, len(images))
    entries, blobs = b'', b''
    offset = 6 + 16 * len(images)
    for size, rows in images:
        mask_stride = ((size + 31) // 32) * 4
        xor = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
        mask = b''
        for row in reversed(rows):
            bits = bytearray(mask_stride)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(bits)
        info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0,
                           len(xor) + len(mask), 0, 0, 0, 0)
        blob = info + xor + mask
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs += blob
    return header + entries + blobs


def bmp_bytes(rows):
    """rows: (r, g, b, a) top first, opaque. A 24-bit bottom-up BMP file."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = b''
    for row in reversed(rows):
        line = b''.join(bytes((b, g, r)) for (r, g, b, _) in row)
        pixels += line + bytes(stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels),
                       2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


ICON_SIZES = (16, 20, 24, 32, 48)


def write_icon(path, layers):
    images = [(s, render(layers, s)) for s in ICON_SIZES]
    with open(path, 'wb') as f:
        f.write(ico_bytes(images))


# --- the drawings -----------------------------------------------------------------

BLUE, DARKBLUE, WHITE = '#2f6fd0', '#1d4f9e', '#ffffff'
ORANGE, YELLOW, DARKYELLOW = '#f39c12', '#f6c544', '#c8961e'
GREEN, RED, GREY = '#2e9e4f', '#d23c3c', '#8a8f99'


def app_icon():
    # A blue tile with three menu lines, each with an orange bullet.
    layers = [(rounded(0.03, 0.03, 0.97, 0.97, 0.2), BLUE),
              (rounded(0.03, 0.55, 0.97, 0.97, 0.2), DARKBLUE),
              (rect(0.03, 0.55, 0.97, 0.75), DARKBLUE)]
    for i, (y, length) in enumerate(((0.27, 0.78), (0.5, 0.66), (0.73, 0.72))):
        layers.append((rect(0.18, y - 0.065, 0.31, y + 0.065), ORANGE))
        layers.append((rect(0.38, y - 0.065, length, y + 0.065), WHITE))
    return layers


def run_icon():
    # A blue disc with a white "go" triangle.
    return [(disc(0.5, 0.5, 0.47), GREEN),
            (polygon((0.38, 0.26), (0.38, 0.74), (0.76, 0.5)), WHITE)]


def folder_closed():
    return [(rounded(0.06, 0.18, 0.46, 0.36, 0.05), DARKYELLOW),
            (rounded(0.06, 0.27, 0.94, 0.84, 0.06), DARKYELLOW),
            (rounded(0.09, 0.31, 0.91, 0.81, 0.04), YELLOW)]


def folder_open():
    return [(rounded(0.06, 0.18, 0.46, 0.36, 0.05), DARKYELLOW),
            (rounded(0.06, 0.27, 0.86, 0.84, 0.06), DARKYELLOW),
            (rect(0.10, 0.32, 0.82, 0.6), '#fff6d5'),
            (polygon((0.22, 0.46), (0.98, 0.46), (0.84, 0.84), (0.06, 0.84)), YELLOW)]


def generic():
    # A program window: blue title bar, white body, grey lines.
    return [(rounded(0.06, 0.12, 0.94, 0.88, 0.06), GREY),
            (rect(0.1, 0.16, 0.9, 0.84), WHITE),
            (rect(0.1, 0.16, 0.9, 0.34), BLUE),
            (rect(0.2, 0.46, 0.8, 0.54), GREY),
            (rect(0.2, 0.64, 0.62, 0.72), GREY)]


def skin():
    # A palette with four colour dots and a thumb hole.
    return [(minus(ellipse(0.5, 0.52, 0.46, 0.4), disc(0.66, 0.7, 0.09)), '#d9b77e'),
            (disc(0.3, 0.38, 0.1), RED), (disc(0.52, 0.28, 0.1), BLUE),
            (disc(0.74, 0.4, 0.1), GREEN), (disc(0.3, 0.64, 0.1), YELLOW)]


def refresh():
    # A circular arrow, open at the top right, arrow head pointing down.
    return [(ring(0.5, 0.5, 0.4, 0.24, 20, 80), GREEN),
            (polygon((0.62, 0.08), (0.98, 0.3), (0.62, 0.46)), GREEN)]


def exit_icon():
    # A power symbol on a red disc.
    return [(disc(0.5, 0.5, 0.47), RED),
            (ring(0.5, 0.54, 0.29, 0.18, 60, 120), WHITE),
            (line(0.5, 0.17, 0.5, 0.5, 0.11), WHITE)]


def about():
    # A white "i" on a blue disc.
    return [(disc(0.5, 0.5, 0.47), BLUE),
            (disc(0.5, 0.27, 0.08), WHITE),
            (rect(0.43, 0.42, 0.57, 0.8), WHITE)]


def edit():
    # A pencil lying from bottom left to top right.
    return [(polygon((0.08, 0.92), (0.14, 0.7), (0.3, 0.86)), '#4a4a4a'),
            (polygon((0.14, 0.7), (0.66, 0.18), (0.82, 0.34), (0.3, 0.86)), ORANGE),
            (polygon((0.66, 0.18), (0.74, 0.1), (0.9, 0.26), (0.82, 0.34)), '#e06c75')]


def check():
    return [(line(0.14, 0.54, 0.4, 0.8, 0.16), GREEN),
            (line(0.4, 0.8, 0.86, 0.22, 0.16), GREEN)]


def language():
    # A globe: blue disc with white meridian and parallels.
    lines = '#e8f0ff'
    return [(disc(0.5, 0.5, 0.47), BLUE),
            (ring(0.5, 0.5, 0.47, 0.4), DARKBLUE),
            (minus(ellipse(0.5, 0.5, 0.2, 0.42), ellipse(0.5, 0.5, 0.13, 0.38)), lines),
            (rect(0.07, 0.47, 0.93, 0.53), lines),
            (minus(rect(0.14, 0.27, 0.86, 0.32), minus(rect(0, 0, 1, 1), disc(0.5, 0.5, 0.42))), lines),
            (minus(rect(0.14, 0.68, 0.86, 0.73), minus(rect(0, 0, 1, 1), disc(0.5, 0.5, 0.42))), lines)]


# The command editor's picture buttons.

def arrow_up():
    return [(polygon((0.5, 0.1), (0.9, 0.52), (0.64, 0.52), (0.64, 0.9), (0.36, 0.9),
                     (0.36, 0.52), (0.1, 0.52)), BLUE)]


def arrow_down():
    return [(polygon((0.5, 0.9), (0.9, 0.48), (0.64, 0.48), (0.64, 0.1), (0.36, 0.1),
                     (0.36, 0.48), (0.1, 0.48)), BLUE)]


def plus_badge():
    # A green plus in the bottom right corner, on a white rim.
    return [(disc(0.72, 0.72, 0.27), WHITE), (disc(0.72, 0.72, 0.22), GREEN),
            (rect(0.62, 0.69, 0.82, 0.75), WHITE), (rect(0.69, 0.62, 0.75, 0.82), WHITE)]


def new_submenu():
    return folder_closed() + plus_badge()


def new_entry():
    # A page with a folded corner.
    return [(polygon((0.16, 0.06), (0.62, 0.06), (0.84, 0.28), (0.84, 0.94), (0.16, 0.94)), GREY),
            (polygon((0.2, 0.1), (0.6, 0.1), (0.8, 0.3), (0.8, 0.9), (0.2, 0.9)), WHITE),
            (polygon((0.58, 0.08), (0.84, 0.32), (0.58, 0.32)), GREY)] + plus_badge()


def delete():
    return [(line(0.2, 0.2, 0.8, 0.8, 0.17), RED), (line(0.8, 0.2, 0.2, 0.8, 0.17), RED)]


def undo():
    # A half ring from the right side round over the top, its head at the left
    # pointing down.
    return [(ring(0.54, 0.56, 0.38, 0.22, 180, 360), BLUE),
            (polygon((0.0, 0.5), (0.46, 0.5), (0.23, 0.84)), BLUE)]


def mirrored(layers):
    return [((lambda shape: lambda x, y: shape(1 - x, y))(shape), colour)
            for shape, colour in layers]


def waves(y0, y1, bands, amplitude, length):
    """Wavy horizontal bands between y0 and y1; true on every other band."""
    def inside(x, y):
        if not (y0 <= y <= y1):
            return False
        shifted = y + amplitude * math.sin(2 * math.pi * x / length)
        return int((shifted - y0) * bands / (y1 - y0)) % 2 == 0
    return inside


def logo():
    # The application's tile above a strip of water, on the box's pale blue.
    # Width is 1 unit, height 96/72 units.
    layers = [(rect(0, 0, 1, 2), '#eef0fb'),
              (rounded(0.08, 0.05, 0.92, 0.89, 0.16), BLUE),
              (rounded(0.08, 0.5, 0.92, 0.89, 0.16), DARKBLUE),
              (rect(0.08, 0.5, 0.92, 0.7), DARKBLUE)]
    for y, length in ((0.25, 0.76), (0.47, 0.64), (0.69, 0.7)):
        layers.append((rect(0.2, y - 0.06, 0.32, y + 0.06), ORANGE))
        layers.append((rect(0.38, y - 0.06, length, y + 0.06), WHITE))
    layers += [(rect(0, 0.97, 1, 1.34), '#a9c6f0'),
               (waves(0.97, 1.34, 6, 0.025, 0.5), '#4f86d6')]
    return layers


LOGO_PATH, LOGO_SIZE = 'resources/dist/NBLogo.bmp', (72, 96)

ICONS = {
    'resources/icons/Nimbar.ico': app_icon(),        # 107 and 108
    'resources/icons/FolderOpen.ico': folder_open(),  # 110
    'resources/icons/FolderClosed.ico': folder_closed(),  # 111
    'resources/icons/Skin.ico': skin(),               # 112
    'resources/icons/Refresh.ico': refresh(),         # 113
    'resources/icons/Exit.ico': exit_icon(),          # 114
    'resources/icons/About.ico': about(),             # 115
    'resources/icons/Edit.ico': edit(),               # 116
    'resources/icons/Check.ico': check(),             # 117
    'resources/icons/Generic.ico': generic(),         # 118
    'resources/icons/Language.ico': language(),       # 135
    'resources/icons/ButtonUp.ico': arrow_up(),
    'resources/icons/ButtonDown.ico': arrow_down(),
    'resources/icons/ButtonNewSubmenu.ico': new_submenu(),
    'resources/icons/ButtonNewEntry.ico': new_entry(),
    'resources/icons/ButtonDelete.ico': delete(),
    'resources/icons/ButtonUndo.ico': undo(),
    'resources/icons/ButtonRedo.ico': mirrored(undo()),
    'resources/dist/NBTray.ico': app_icon(),
    'resources/dist/NBRun.ico': run_icon(),
}

if __name__ == '__main__':
    for rel, layers in ICONS.items():
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_icon(path, layers)
        print(rel)
    with open(os.path.join(ROOT, LOGO_PATH), 'wb') as f:
        f.write(bmp_bytes(render(logo(), *LOGO_SIZE)))
    print(LOGO_PATH)
