"""16 x 16 "next" arrows: a normal dark green one and a greyed, embossed one."""

import sys

from raster import Canvas, Polygon, Translated, linear

ARROW = [(2, 6), (8, 6), (8, 2), (14, 8), (8, 14), (8, 10), (2, 10)]


def normal(path):
    c = Canvas(16, 16, 1)
    shape = Polygon(ARROW)
    c.fill(shape, linear(0, 2, 0, 14, [(0, '#2f9a3a'), (0.5, '#127a22'), (1, '#055214')]))
    c.save_png(path)


def disabled(path):
    # Classic disabled look: a white copy one pixel down-right under a grey glyph.
    c = Canvas(16, 16, 1)
    shape = Polygon(ARROW)
    c.fill(Translated(shape, 1, 1), '#ffffff')
    c.fill(shape, '#808080')
    c.save_png(path)


if __name__ == '__main__':
    normal(sys.argv[1] if len(sys.argv) > 1 else 'arrow_right.png')
    disabled(sys.argv[2] if len(sys.argv) > 2 else 'arrow_right_disabled.png')
