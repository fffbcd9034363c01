"""The command pictures: 16 x 16 icons and their 32 x 32 doubles (name@2x.png).

One style for all: a one-pixel dark outline around flat shapes lit from the top, a few colours
used the same way everywhere (green for movement, red for ending or removing, blue for
information, yellow for folders). Every picture is drawn once on a 16-unit grid and rendered at
one and two pixels per unit, so the double is the same drawing, not a blown-up copy.

Usage: icons.py OUTDIR
"""

import math
import os
import sys

from raster import Canvas, Circle, Ellipse, Intersect, Line, Polygon, Ring, Rotated, RoundRect, Stroke, Union, linear

LINE = '#2e3136'
GREEN = ('#4cc05a', '#0c7a20')
GREEN_LINE = '#0a4514'
RED = ('#f07060', '#b01c14')
RED_LINE = '#5c0c08'
BLUE = ('#7fb4f0', '#1f5cb8')
BLUE_LINE = '#0e2f66'
PAPER = ('#ffffff', '#e4e8ee')
GREY = ('#f0f0f0', '#a8acb0')


def Rect(x0, y0, x1, y1):
    return RoundRect(x0, y0, x1, y1, 0)


def body(c, shape, colours, line=LINE, y0=None, y1=None):
    """A shape with a one-unit outline and a top-to-bottom gradient inside."""
    b = shape.bbox()
    top = b[1] if y0 is None else y0
    bottom = b[3] if y1 is None else y1
    c.fill(shape, line)
    c.fill(shape.grow(-1), linear(0, top, 0, bottom, [(0, colours[0]), (1, colours[1])]))


def page(x0=3, y0=1, x1=13, y1=15, ear=3):
    return Polygon([(x0, y0), (x1 - ear, y0), (x1, y0 + ear), (x1, y1), (x0, y1)])


def draw_page(c, x0=3, y0=1, x1=13, y1=15, ear=3):
    body(c, page(x0, y0, x1, y1, ear), PAPER)
    # the folded corner
    c.fill(Polygon([(x1 - ear, y0), (x1, y0 + ear), (x1 - ear, y0 + ear)]), LINE)
    c.fill(Polygon([(x1 - ear + 1, y0 + 1.4), (x1 - 1.4, y0 + ear - 1), (x1 - ear + 1, y0 + ear - 1)]), '#c8ccd4')


def text_lines(c, x0, x1, ys, colour='#8a96a8'):
    for i, y in enumerate(ys):
        end = x1 if i % 3 != 2 else x0 + (x1 - x0) * 0.6
        c.fill(Rect(x0, y, end, y + 1), colour)


def arrow_right(x0, yc, x1, shaft=2, head=3):
    """A right-pointing arrow from x0 to x1 centred on yc, its head `head` units from the tip."""
    return Polygon([(x0, yc - shaft), (x1 - head, yc - shaft), (x1 - head, yc - shaft - 2), (x1, yc),
                    (x1 - head, yc + shaft + 2), (x1 - head, yc + shaft), (x0, yc + shaft)])


def mirrored(poly, axis=8):
    return Polygon([(2 * axis - x, y) for x, y in poly.pts])


def turned(poly, deg, cx=8, cy=8):
    a = math.radians(deg)
    cs, sn = math.cos(a), math.sin(a)
    return Polygon([(cx + (x - cx) * cs - (y - cy) * sn, cy + (x - cx) * sn + (y - cy) * cs) for x, y in poly.pts])


def green_arrow(c, poly):
    body(c, poly, GREEN, GREEN_LINE)


def disc(c, colours, line):
    body(c, Circle(8, 8, 7.5), colours, line)


def magnifier(c, cx=6.5, cy=6.5, r=5.5):
    """A lens with its handle; returns the glass, for a picture inside it."""
    c.fill(Line(cx + r * 0.7, cy + r * 0.7, 14.2, 14.2, 3.4), LINE)
    c.fill(Line(cx + r * 0.75, cy + r * 0.75, 14, 14, 1.6), linear(0, 9, 0, 15, [(0, '#b07a40'), (1, '#6a4218')]))
    c.fill(Circle(cx, cy, r), LINE)
    glass = Circle(cx, cy, r - 1.5)
    c.fill(Circle(cx, cy, r - 1), '#9aa4b0')
    c.fill(glass, linear(0, cy - r, 0, cy + r, [(0, '#ffffff'), (1, '#cfe4f8')]))
    return glass


def cylinder(c, x0=1, x1=11, top=2, bottom=13, ry=2):
    """The log as a stack of records: a drum, lit from the left."""
    cx, rx = (x0 + x1) / 2, (x1 - x0) / 2
    drum = Union(Ellipse(cx, top + ry, rx, ry), Rect(x0, top + ry, x1, bottom - ry), Ellipse(cx, bottom - ry, rx, ry))
    c.fill(drum, LINE)
    c.fill(drum.grow(-1), linear(x0, 0, x1, 0, [(0, '#dfe8f6'), (0.55, '#9cb2d6'), (1, '#5f78a8')]))
    for y in (top + ry + 3.5, top + ry + 7):
        if y < bottom - ry:
            c.fill(Ring(Intersect(Ellipse(cx, y - 1, rx - 0.5, ry), Rect(x0, y - 1, x1, y + ry)), 0.3), '#4c6088',
                   opacity=0.7)
    c.fill(Ellipse(cx, top + ry, rx - 1, ry - 1), '#eef3fb')


# ---- the pictures -----------------------------------------------------------------------------

def icon_open(c):
    back = Polygon([(1, 2), (6, 2), (7.5, 4), (13, 4), (13, 14), (1, 14)])
    body(c, back, ('#e8b64a', '#a87412'))
    flap = Polygon([(4, 7), (16, 7), (13, 14), (1, 14)])
    body(c, flap, ('#ffe89a', '#e9ae2c'))


def icon_save(c):
    disk = Polygon([(1, 1), (13, 1), (15, 3), (15, 15), (1, 15)])
    body(c, disk, ('#5f90dc', '#1c4490'), BLUE_LINE)
    c.fill(Rect(3, 1, 13, 7), BLUE_LINE)
    c.fill(Rect(4, 2, 12, 6), '#ffffff')
    c.fill(Rect(5, 3, 11, 4), '#a9b8d0')
    c.fill(Rect(4, 9, 12, 15), BLUE_LINE)
    c.fill(Rect(5, 10, 11, 15), linear(0, 10, 0, 15, [(0, '#e8ecf0'), (1, '#a0a8b4')]))
    c.fill(Rect(8, 11, 10, 14), '#1c4490')


def icon_print(c):
    body(c, Rect(4, 1, 12, 8), PAPER)
    body(c, RoundRect(1, 6, 15, 13, 1.5), GREY)
    c.fill(Rect(3, 8, 13, 9), '#6c7076')
    c.fill(Circle(12.5, 10.5, 0.9), '#30c040')
    body(c, Rect(4, 10, 12, 15), PAPER)
    text_lines(c, 5, 11, [12])


def icon_pagesetup(c):
    draw_page(c, 2, 1, 12, 15)
    text_lines(c, 4, 10, [5, 7, 9])
    # a gear in the lower right corner
    gx, gy = 11.5, 11.5
    teeth = Union(*[Rotated(Rect(gx - 0.9, gy - 4.5, gx + 0.9, gy + 4.5), a, gx, gy) for a in (0, 45, 90, 135)])
    gear = Union(teeth, Circle(gx, gy, 3.4))
    c.fill(gear, LINE)
    c.fill(gear.grow(-1), linear(0, gy - 4, 0, gy + 4, [(0, '#c8ccd4'), (1, '#6c7480')]))
    c.fill(Circle(gx, gy, 1.6), LINE)
    c.fill(Circle(gx, gy, 0.9), '#ffffff')


def icon_qslcard(c):
    card = Rect(0, 2, 16, 14)
    body(c, card, ('#fffdf0', '#efe2b8'))
    # stamp with a perforated edge
    c.fill(Rect(10, 4, 14, 9), '#b01c14')
    c.fill(Rect(11, 5, 13, 8), '#f07060')
    # the call sign, big, and the report lines
    c.fill(Rect(2, 4, 9, 7), '#1f4aa0')
    c.fill(Rect(3, 5, 4, 6), '#ffffff')
    c.fill(Rect(5, 5, 6, 6), '#ffffff')
    c.fill(Rect(7, 5, 8, 6), '#ffffff')
    text_lines(c, 2, 14, [9, 11])


def icon_callbook(c):
    body(c, Rect(3, 2, 16, 16), PAPER)  # the pages, seen under the cover
    body(c, RoundRect(0, 0, 15, 15, 1), ('#d84a3a', '#7c1a12'), RED_LINE)
    c.fill(Rect(2, 1, 3, 14), '#5c0c08', opacity=0.6)
    # a title label: the callbook of Polish (SP) stations
    body(c, Rect(3, 2, 14, 11), ('#fffdf0', '#efe2b8'), RED_LINE)
    letters(c, 'SP', 5, 4, '#7c1a12')
    text_lines(c, 5, 13, [12], '#efb8a8')


def icon_person(c):
    shoulders = Intersect(RoundRect(2, 9, 14, 20, 5), Rect(0, 0, 16, 15))
    body(c, shoulders, BLUE, BLUE_LINE)
    head = Circle(8, 5.5, 4)
    body(c, head, ('#fde2c0', '#e0a878'), '#6a3e1a')
    c.fill(Intersect(Circle(8, 5.5, 3), Rect(4, 1, 12, 3.6)), '#6a3e1a')


def icon_help(c):
    disc(c, BLUE, BLUE_LINE)
    c.fill(Stroke([(5.6, 6.2), (6.0, 4.6), (8.0, 3.8), (10.0, 4.6), (10.4, 6.2), (9.6, 7.5), (8.0, 8.5), (8.0, 10)],
                  2), '#ffffff')
    c.fill(Circle(8, 12.4, 1.25), '#ffffff')


def icon_info(c):
    disc(c, BLUE, BLUE_LINE)
    c.fill(Circle(8, 4.6, 1.35), '#ffffff')
    c.fill(Rect(7, 7, 9, 12), '#ffffff')
    c.fill(Rect(6, 7, 9, 8), '#ffffff')
    c.fill(Rect(6, 11.5, 10, 12.5), '#ffffff')


def icon_close(c):
    disc(c, RED, RED_LINE)
    c.fill(Line(5.2, 5.2, 10.8, 10.8, 2), '#ffffff')
    c.fill(Line(10.8, 5.2, 5.2, 10.8, 2), '#ffffff')


def icon_find(c):
    glass = magnifier(c)
    c.fill(Intersect(Circle(5, 5, 2.2), glass), '#ffffff')


def icon_showall(c):
    body(c, Rect(1, 1, 15, 15), PAPER)
    c.fill(Rect(2, 2, 14, 5), linear(0, 2, 0, 5, [(0, '#7fb4f0'), (1, '#1f5cb8')]))
    for y in (6, 9, 12):
        c.fill(Rect(3, y, 5, y + 2), '#1f5cb8')
        c.fill(Rect(6, y + 0.5, 13, y + 1.5), '#8a96a8')


def icon_delete(c):
    can = Polygon([(3, 5), (13, 5), (12, 15), (4, 15)])
    body(c, can, GREY)
    for x in (6.5, 8.5, 10.5):
        c.fill(Line(x - 0.2 * (x - 8.5), 7, x - 0.1 * (x - 8.5), 13, 1), '#6c7076')
    body(c, Rect(5.5, 1, 10.5, 4), GREY)
    body(c, RoundRect(1, 3, 15, 6, 1), GREY)
    # a red cross: what goes in does not come back
    c.fill(Line(9.5, 8.5, 14.5, 13.5, 3.2), RED_LINE)
    c.fill(Line(14.5, 8.5, 9.5, 13.5, 3.2), RED_LINE)
    c.fill(Line(9.5, 8.5, 14.5, 13.5, 1.4), '#e0402c')
    c.fill(Line(14.5, 8.5, 9.5, 13.5, 1.4), '#e0402c')


def icon_station(c):
    c.fill(Line(12.5, 5, 14.5, 0.5, 1.2), LINE)  # the antenna
    set_ = RoundRect(0, 4, 16, 14, 1.5)
    body(c, set_, ('#6a6e74', '#2a2c30'), '#141516')
    c.fill(Rect(2, 6, 9, 10), '#141516')
    c.fill(Rect(2.5, 6.5, 8.5, 9.5), '#7cf08a')
    c.fill(Rect(3.5, 7.5, 7.5, 8.5), '#1c7a28', opacity=0.7)
    c.fill(Circle(12, 9, 2.6), '#141516')
    c.fill(Circle(12, 9, 2), linear(0, 7, 0, 11, [(0, '#ffffff'), (1, '#9aa0a8')]))
    c.fill(Line(12, 9, 12, 7.4, 0.7), '#2a2c30')
    for x in (2, 5, 8):
        c.fill(Rect(x, 11, x + 2, 12), '#c8ccd4')


ARROW_NEXT = Polygon([(5, 2.5), (11.5, 8), (5, 13.5)])
ARROW_LAST = Polygon([(3, 2.5), (9.5, 8), (3, 13.5)])
BAR_LAST = Rect(10, 2.5, 13, 13.5)


def icon_next(c):
    green_arrow(c, ARROW_NEXT)


def icon_prior(c):
    green_arrow(c, mirrored(ARROW_NEXT))


def icon_last(c):
    green_arrow(c, ARROW_LAST)
    green_arrow(c, BAR_LAST)


def icon_first(c):
    green_arrow(c, mirrored(ARROW_LAST))
    green_arrow(c, Rect(3, 2.5, 6, 13.5))


def icon_zoompage(c):
    glass = magnifier(c)
    c.fill(Intersect(Rect(4, 3, 9, 10), glass), LINE)
    c.fill(Intersect(Rect(5, 4, 8, 9), glass), '#ffffff')


def icon_zoomwidth(c):
    glass = magnifier(c)
    c.fill(Intersect(Rect(3, 4, 4, 9), glass), LINE)
    c.fill(Intersect(Rect(9, 4, 10, 9), glass), LINE)
    c.fill(Rect(5, 6, 8, 7), '#1f5cb8')
    c.fill(Polygon([(4.5, 6.5), (6, 5), (6, 8)]), '#1f5cb8')
    c.fill(Polygon([(8.5, 6.5), (7, 5), (7, 8)]), '#1f5cb8')


def icon_zoom100(c):
    magnifier(c)
    for x in (4, 8):
        c.fill(Rect(x, 4, x + 1, 9), '#1f5cb8')
        c.fill(Rect(x - 1, 4, x, 5), '#1f5cb8')
    c.fill(Rect(6, 5, 7, 6), '#1f5cb8')
    c.fill(Rect(6, 7, 7, 8), '#1f5cb8')


# A three by five letter set, enough for the labels.
LETTERS = {
    'P': ['###', '#.#', '###', '#..', '#..'],
    'D': ['##.', '#.#', '#.#', '#.#', '##.'],
    'F': ['###', '#..', '##.', '#..', '#..'],
    'S': ['###', '#..', '###', '..#', '###'],
}


def letters(c, text, x, y, colour):
    for ch in text:
        for row, bits in enumerate(LETTERS[ch]):
            for col, bit in enumerate(bits):
                if bit == '#':
                    c.fill(Rect(x + col, y + row, x + col + 1, y + row + 1), colour)
        x += 4


def icon_pdf(c):
    draw_page(c, 3, 1, 14, 15)
    text_lines(c, 5, 12, [5])
    band = RoundRect(1, 7, 15, 14, 1)
    body(c, band, RED, RED_LINE)
    letters(c, 'PDF', 2, 8, '#ffffff')


def icon_backup(c):
    cylinder(c)
    # into safe keeping: a green arrow going down
    green_arrow(c, turned(arrow_right(6, 10.5, 16, 1.5, 4), 90, 11.5, 10.5))


def icon_restore(c):
    cylinder(c)
    # back out of the copy: the same arrow going up
    green_arrow(c, turned(arrow_right(6, 10.5, 16, 1.5, 4), -90, 11.5, 10.5))


def icon_import(c):
    draw_page(c, 5, 1, 15, 15)
    text_lines(c, 7, 13, [5, 7, 9, 11])
    green_arrow(c, arrow_right(0, 9, 10, 1.5, 4))


def icon_export(c):
    draw_page(c, 1, 1, 11, 15)
    text_lines(c, 3, 9, [5, 7, 9, 11])
    green_arrow(c, arrow_right(6, 9, 16, 1.5, 4))


ICONS = {name[5:]: f for name, f in globals().items() if name.startswith('icon_')}


def render(outdir, names=None):
    for name in names or sorted(ICONS):
        for scale, suffix in ((1, ''), (2, '@2x')):
            c = Canvas(16, 16, scale)
            ICONS[name](c)
            c.save_png(os.path.join(outdir, name + suffix + '.png'))


if __name__ == '__main__':
    render(sys.argv[1] if len(sys.argv) > 1 else '.', sys.argv[2:])
