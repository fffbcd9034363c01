"""Two frames of the small animated radio station picture (131 x 168).

The frames differ only in the meter needle; make_art.sh turns them into a
looping GIF with one shared palette so nothing else flickers.
"""

import math
import sys

from raster import (Canvas, Circle, Ellipse, Everywhere, Line, Polygon, Ring,
                    RoundRect, Stroke, Translated, linear, radial, seven_segment)

W, H = 131, 168
DESK = 128        # top of the desk surface


def room(c):
    c.fill(Everywhere(W, H), linear(0, 0, 0, DESK, [(0, '#e9dfc9'), (1, '#cdbd9c')]))
    # Window with the antenna outside.
    frame = RoundRect(6, 4, 125, 66, 2)
    c.fill(Translated(frame, 1, 1.5), '#000000', opacity=0.25, soft=2)
    c.fill(frame, linear(0, 4, 0, 66, [(0, '#f7f4ee'), (1, '#c9c2b4')]))
    glass = RoundRect(10, 8, 121, 62, 1)
    c.fill(glass, linear(0, 8, 0, 62, [(0, '#4f8fd0'), (0.7, '#a9cfee'), (1, '#d8ebf7')]))
    for cx, cy, s in ((30, 22, 1.0), (98, 34, 0.8)):
        for dx, dy, r in ((0, 0, 5), (6, -2, 6), (12, 0, 5), (6, 2, 5)):
            c.fill(Circle(cx + dx * s, cy + dy * s, r * s), '#ffffff', opacity=0.85, clip=glass)
    hills = Polygon([(10, 62), (10, 52), (30, 47), (52, 51), (76, 45), (100, 50), (121, 47),
                     (121, 62)])
    c.fill(hills, linear(0, 45, 0, 62, [(0, '#6aa85a'), (1, '#3f7a3a')]), clip=glass)
    # Sill.
    c.fill(RoundRect(3, 63, 128, 69, 1.5), linear(0, 63, 0, 69, [(0, '#ffffff'), (1, '#bdb5a5')]))


def antenna(c):
    glass = RoundRect(10, 8, 121, 62, 1)
    mx = 66
    # Guy wires, mast, then a three-element yagi seen a little from the side.
    for gx in (26, 106):
        c.fill(Line(mx, 32, gx, 60, 0.45), '#50565e', opacity=0.8, clip=glass)
    c.fill(Line(mx, 24, mx, 63, 2.4), linear(mx - 1.2, 0, mx + 1.2, 0, [
        (0, '#e2e6ea'), (0.5, '#8e959e'), (1, '#4a5058')]), clip=glass)
    boom = [(30, 27), (104, 23)]
    c.fill(Stroke(boom, 1.6), '#3d434b', clip=glass)
    for bx, half in ((36, 15), (58, 17), (80, 14), (98, 12)):
        by = 27 - (bx - 30) * 4 / 74
        c.fill(Line(bx - half * 0.35, by + half * 0.6, bx + half * 0.35, by - half * 0.6, 1.1),
               '#2f353c', clip=glass)
    c.fill(RoundRect(mx - 2.5, 26, mx + 2.5, 30, 0.8), '#22262b', clip=glass)
    # Feed line down the mast and in through the sill to the set.
    c.fill(Stroke([(mx + 1.6, 30), (mx + 1.6, 64), (mx + 5, 68.5), (118, 70.5),
                   (122, 74), (122.5, 99)], 1.1), '#202020')


def meter(c, angle):
    x0, y0, x1, y1 = 72, 72, 116, 98
    box = RoundRect(x0, y0, x1, y1, 2.5)
    c.fill(Translated(box, 1.5, 2), '#000000', opacity=0.35, soft=2)
    c.fill(box, linear(0, y0, 0, y1, [(0, '#5b6068'), (1, '#2a2d32')]))
    face = RoundRect(x0 + 4, y0 + 3, x1 - 4, y1 - 7, 1.5)
    c.fill(face, radial((x0 + x1) / 2, y1, 30, [(0, '#fffbe8'), (1, '#f0d58e')]))
    px, py = (x0 + x1) / 2, y1 - 3
    r = 14
    arc = [(px + math.sin(math.radians(a)) * r, py - math.cos(math.radians(a)) * r)
           for a in range(-50, 51, 5)]
    c.fill(Stroke(arc[:15], 0.5), '#3a2a10', clip=face)
    c.fill(Stroke(arc[14:], 1.0), '#c0281c', clip=face)
    for a in range(-50, 51, 12):
        s, co = math.sin(math.radians(a)), math.cos(math.radians(a))
        c.fill(Line(px + s * r, py - co * r, px + s * (r + 2.2), py - co * (r + 2.2), 0.5),
               '#c0281c' if a > 20 else '#3a2a10', clip=face)
    s, co = math.sin(math.radians(angle)), math.cos(math.radians(angle))
    c.fill(Line(px, py, px + s * (r + 2.5), py - co * (r + 2.5), 1.15), '#101010', clip=face)
    c.fill(Circle(px, py + 1, 2.6), '#2a2d32', clip=face)
    c.fill(Polygon([(x0 + 4, y0 + 3), (px, y0 + 3), (x0 + 14, y1 - 7), (x0 + 4, y1 - 7)]),
           '#ffffff', opacity=0.18, clip=face)
    for kx in (x0 + 8, x1 - 8):
        c.fill(Circle(kx, y1 - 3.4, 2.2), radial(kx - 0.6, y1 - 4, 2.6, [(0, '#a0a5ad'),
                                                                        (1, '#15161a')]))


def knob(c, cx, cy, r):
    c.fill(Circle(cx + 0.6, cy + 0.9, r), '#000000', opacity=0.5, soft=1.2)
    c.fill(Circle(cx, cy, r), radial(cx - r * 0.4, cy - r * 0.4, r * 1.6, [
        (0, '#aab0b8'), (0.4, '#4a4f56'), (1, '#0e0f11')]))
    c.fill(Line(cx, cy, cx - r * 0.4, cy - r * 0.6, 0.5), '#e0e3e7')


def transceiver(c):
    x0, y0, x1, y1 = 36, 98, 127, 134
    case = RoundRect(x0, y0, x1, y1, 3)
    c.fill(Translated(case, 2, 2.5), '#000000', opacity=0.4, soft=3)
    c.fill(case, linear(0, y0, 0, y1, [(0, '#686d75'), (0.1, '#3e4248'), (1, '#1b1d21')]))
    fp = RoundRect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, 2)
    c.fill(fp, linear(0, y0, 0, y1, [(0, '#2d3035'), (1, '#16171a')]))
    disp = RoundRect(x0 + 6, y0 + 6, x0 + 58, y0 + 20, 1.2)
    c.fill(disp.grow(0.8), '#07080a')
    c.fill(disp, linear(0, y0 + 6, 0, y0 + 20, [(0, '#0b2a28'), (1, '#041514')]))
    lit, unlit, dots = seven_segment('14.205.0', x0 + 8.5, y0 + 8.5, 9, slant=0.1, width=4.4)
    for s in unlit:
        c.fill(s, '#6ef9e8', opacity=0.08)
    for s in lit + dots:
        c.fill(s, '#3fe6d4', opacity=0.4, soft=1.6)
    for s in lit + dots:
        c.fill(s, '#b8fff6')
    for i in range(5):
        bx = x0 + 7 + i * 10.5
        c.fill(RoundRect(bx, y0 + 24, bx + 8, y0 + 27, 0.8), linear(0, y0 + 24, 0, y0 + 27, [
            (0, '#7a8089'), (1, '#23252a')]))
    for kx in (x0 + 11, x0 + 23, x0 + 35):
        knob(c, kx, y1 - 6.5, 3.6)
    # Main tuning knob.
    c.fill(Circle(x1 - 17 + 0.8, y0 + 18 + 1.2, 10.5), '#000000', opacity=0.5, soft=2)
    c.fill(Circle(x1 - 17, y0 + 18, 10.5), '#0c0d0f')
    c.fill(Circle(x1 - 17, y0 + 18, 8.4), radial(x1 - 20, y0 + 14.5, 12, [
        (0, '#a3a9b1'), (0.4, '#494e55'), (1, '#101114')]))
    c.fill(Circle(x1 - 20.5, y0 + 21, 1.8), '#15161a')
    c.fill(Ring(case, 0.3), '#9aa0a8', opacity=0.4)


def handheld(c):
    x0, y0, x1, y1 = 7, 100, 25, 140
    c.fill(Line(12, 101, 11, 72, 2.0), linear(10, 0, 13, 0, [(0, '#3a3d42'), (1, '#0c0d0f')]))
    c.fill(Circle(11, 71.5, 1.4), '#15161a')
    c.fill(RoundRect(9.5, 96, 14.5, 102, 1), '#222428')
    body = RoundRect(x0, y0, x1, y1, 3)
    c.fill(Translated(body, 1.5, 2), '#000000', opacity=0.4, soft=2.5)
    c.fill(body, linear(x0, 0, x1, 0, [(0, '#5b6068'), (0.3, '#33363c'), (1, '#15161a')]))
    c.fill(RoundRect(x0 + 3, y0 + 4, x1 - 3, y0 + 10, 1), '#e8a03a')
    c.fill(RoundRect(x0 + 4, y0 + 6, x0 + 11, y0 + 8, 0.3), '#5a3a10', opacity=0.8)
    for j in range(3):
        for i in range(3):
            bx, by = x0 + 3.4 + i * 4, y0 + 13 + j * 3.6
            c.fill(RoundRect(bx, by, bx + 3, by + 2.4, 0.6), '#8b9099')
    for j in range(5):
        c.fill(Line(x0 + 4, y0 + 26 + j * 2.2, x1 - 4, y0 + 26 + j * 2.2, 0.8), '#0b0b0c')
    c.fill(Circle(x1 - 5.5, y0 - 1.5, 2.0), radial(x1 - 6, y0 - 2, 2.4, [(0, '#9aa0a8'),
                                                                         (1, '#1a1b1f')]))


def desk_mic(c):
    bx, by = 30, 154
    c.fill(Ellipse(bx + 1, by + 3, 14, 3.5), '#000000', opacity=0.4, soft=2)
    c.fill(Ellipse(bx, by + 1, 13, 3.8), '#15161a')
    c.fill(Ellipse(bx, by, 13, 3.8), linear(0, by - 4, 0, by + 4, [(0, '#8b9099'),
                                                                    (1, '#2b2e33')]))
    c.fill(Line(bx, by - 1, bx, 132, 2.4), linear(bx - 1.2, 0, bx + 1.2, 0, [
        (0, '#e2e6ea'), (1, '#5a6068')]))
    c.fill(RoundRect(bx - 4, 131, bx + 4, 135, 1), '#2a2d32')
    head = RoundRect(bx - 6.5, 110, bx + 6.5, 133, 6.5)
    c.fill(Translated(head, 1.5, 1.5), '#000000', opacity=0.35, soft=2)
    c.fill(head, linear(bx - 6.5, 0, bx + 6.5, 0, [(0, '#6a7078'), (0.35, '#c9ced5'),
                                                   (1, '#3c4047')]))
    for j in range(8):
        c.fill(Line(bx - 5.5, 113 + j * 2.2, bx + 5.5, 113 + j * 2.2, 0.7), '#24272c',
               opacity=0.7, clip=head)
    c.fill(RoundRect(bx - 6.8, 122, bx + 6.8, 124.4, 0.8), '#1e2024')
    # Cord to the set.
    c.fill(Stroke([(bx + 10, by + 1), (bx + 18, by + 2), (bx + 24, by - 6), (40, 133)], 0.9),
           '#151515')


def morse_key(c):
    # Base, pivot, lever and knob of a straight key, seen from the front left.
    base = RoundRect(60, 148, 122, 158, 2.5)
    c.fill(Translated(base, 1.5, 2.5), '#000000', opacity=0.45, soft=2.5)
    c.fill(RoundRect(60, 151, 122, 158, 2.5), '#1c1208')
    c.fill(RoundRect(60, 148, 122, 155, 2.5), linear(0, 148, 0, 155, [(0, '#8a5a30'),
                                                                     (1, '#4a2c12')]))
    brass = [(0, '#fff4c0'), (0.4, '#d4a840'), (1, '#6e5010')]
    for px in (70, 76):
        c.fill(RoundRect(px - 1.3, 140, px + 1.3, 150, 0.6), linear(px - 1.3, 0, px + 1.3, 0, brass))
    c.fill(Line(66, 143.5, 112, 144.8, 2.2), linear(0, 142.4, 0, 146, brass))
    c.fill(Circle(73, 143.6, 2.0), radial(72.4, 143, 2.4, [(0, '#fff4c0'), (1, '#7a5a18')]))
    c.fill(RoundRect(92, 146, 96, 150, 0.6), linear(92, 0, 96, 0, brass))
    c.fill(Line(94, 141, 94, 144, 1.0), '#b0b4ba')
    knob_ = Ellipse(112, 141.2, 7.5, 3.2)
    c.fill(RoundRect(104.5, 141, 119.5, 145, 1.5), '#0d0d0f')
    c.fill(knob_, linear(0, 138, 0, 144.5, [(0, '#5a5e66'), (1, '#0e0f11')]))
    c.fill(RoundRect(110.8, 144, 113.2, 146.5, 0.4), linear(110.8, 0, 113.2, 0, brass))


def desk(c):
    c.fill(RoundRect(0, DESK, W, H, 0), linear(0, DESK, 0, 160, [(0, '#a9753f'), (1, '#c98d4e')]))
    for k, y in enumerate((134, 141, 149)):
        c.fill(Line(0, y, W, y + (k - 1) * 0.6, 0.35), '#7a4e24', opacity=0.35)
    c.fill(RoundRect(0, 160, W, H, 0), linear(0, 160, 0, H, [(0, '#6e4520'), (1, '#4a2c12')]))
    c.fill(Line(0, 160, W, 160, 0.8), '#e0b070', opacity=0.7)
    c.fill(Line(0, DESK, W, DESK, 0.8), '#5a3a1a', opacity=0.6)


def frame(angle, path, scale=3):
    c = Canvas(W, H, scale, background='#e9dfc9')
    room(c)
    antenna(c)
    desk(c)
    handheld(c)
    transceiver(c)
    meter(c, angle)
    desk_mic(c)
    morse_key(c)
    c.fill(Ring(RoundRect(0, 0, W, H, 0), 0.6), '#5a4a30', opacity=0.8)
    c.save_png(path, alpha=False)


if __name__ == '__main__':
    frame(-28, sys.argv[1] if len(sys.argv) > 1 else 'station0.png')
    frame(26, sys.argv[2] if len(sys.argv) > 2 else 'station1.png')
